#!/usr/bin/env bash
# The screenshots in this folder: the real program on an X server of 1280 x
# 800, driven by xdotool clicks at the places the 640 x 480 design takes on
# the screen and by the keys a learner uses, with a home, a journal and a
# session bus of its own. The journal holds a month of runs first (a test
# among them, written by the build's month_journal), so that My Progress
# shows them with the three runs made here; a sound server of its own with a
# null sink, so that the review has its Listen buttons.
#   data/screenshots/make-screenshots.sh BUILD_DIR
# Needs a build with the tests, xvfb, xdotool, pulseaudio and imagemagick (import);
# optipng, when there, makes the files smaller. Look at each picture before
# committing it.
set -euo pipefail
build=$(realpath "$1")
out=$(cd "$(dirname "$0")" && pwd)
banks=$(cd "$out/../banks" && pwd)
if [ -z "${LEXIQUANT_SHOTS_INSIDE:-}" ]; then
  exec env -u DISPLAY LEXIQUANT_SHOTS_INSIDE=1 xvfb-run -a -s "-screen 0 1280x800x24" \
    dbus-run-session -- bash "$0" "$@"
fi
for tool in xdotool import pulseaudio pactl; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done
work=$(mktemp -d); chmod 700 "$work"
mkdir "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export QT_QPA_PLATFORM=xcb PULSE_RUNTIME_PATH=$work/pulse
unset LEXIQUANT_JOURNAL
pid= pa=
cleanup() {
  for p in $pid $pa; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  -L module-native-protocol-unix -L "module-null-sink sink_name=shots_null" >"$work/pa.log" 2>&1 & pa=$!
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
pactl set-default-sink shots_null

read -r sw sh < <(xdotool getdisplaygeometry)
scale=$(awk -v w="$sw" -v h="$sh" 'BEGIN { s = w / 640; if (h / 480 < s) s = h / 480; print s }')
click() { # design x, design y
  xdotool mousemove "$(awk -v s="$scale" -v w="$sw" -v d="$1" 'BEGIN { printf "%d", (w - 640 * s) / 2 + d * s }')" \
    "$(awk -v s="$scale" -v h="$sh" -v d="$2" 'BEGIN { printf "%d", (h - 480 * s) / 2 + d * s }')" click 1
  sleep 0.6
}
key() { xdotool key "$@"; sleep 0.6; }
await() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null; }
shot() { # name
  xdotool mousemove "$sw" "$sh" # no hover on a button
  sleep 1.5
  import -window root "$out/$1.png"
  echo "$out/$1.png"
}
# From the menu: the section, the count, 20 seconds a question, OK twice.
launch() { # design x, y of the section; extra click (or ""); count; the screen's caption
  click "$1" "$2"
  [ -z "$3" ] || click $3
  xdotool type --delay 60 "$4"; sleep 0.3; key Return
  click 422 350
  await "Time Allotted"; key Return
  await "Information"; key Return
  await "$5"
  sleep 1
}
answer() { # keys, one a question; then the notice of the change phase
  local k
  for k in "$@"; do key "$k"; done
  sleep 0.5
  key Return
}

"$build/bin/month_journal" "$banks" >/dev/null
"$build/bin/lexiquant" >"$work/app.log" 2>&1 & pid=$!
sleep 6
click 3 477 # the welcome, to the menu
sleep 2
shot menu

launch 72 104 "" 5 "Grammar and Reading Test"
shot grammar
answer c i c c i
click 320 453 # Finished
click 514 107 # Main Menu

launch 72 147 "432 312" 5 "Antonyms"
shot vocabulary
answer a b c d e
click 320 426 # Finished
click 506 187 # View Errors
shot review
click 320 426 # Main Menu

launch 72 147 "432 346" 5 "Synonyms"
answer e d c b a
click 320 426
click 506 141 # Main Menu

click 180 432 # My Progress
await "My Progress"
shot progress
if command -v optipng >/dev/null; then
  optipng -quiet -o5 -strip all "$out"/*.png
fi
