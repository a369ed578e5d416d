#!/usr/bin/env bash
# Renders assets/icon.svg into the PNG sizes of the hicolor theme.
#
#   make-icons.sh [DIR]   writes DIR/NxN/apps/io.github.lexiquant.Lexiquant.png (DIR defaults to
#                         the hicolor folder beside this script)
#
# Run by hand after changing the icon and commit the PNGs with it; the build
# only installs them. Menus that cannot draw SVG, and software centres, look
# for 48x48 and up. Needs rsvg-convert (Debian's librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
svg=$here/../../assets/icon.svg
out=${1:-$here/hicolor}
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$out/${size}x$size/apps"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$out/${size}x$size/apps/io.github.lexiquant.Lexiquant.png"
done
