#!/bin/sh
# The AppStream metainfo: valid as appstreamcli sees it (a warning fails as an
# error does), every command the package installs among its provided
# binaries, and no address that leads nowhere.
#   check_metainfo.sh METAINFO COMMAND...
set -u
metainfo=$1
shift
status=0
if ! appstreamcli validate --no-net "$metainfo"; then
  echo "appstreamcli reports a warning or an error" >&2
  status=1
fi
for command in "$@"; do
  grep -q "<binary>$command</binary>" "$metainfo" || { echo "not among the provided binaries: $command" >&2; status=1; }
done
if grep -nE '://[^/<"]*\.invalid' "$metainfo" >&2; then
  echo "an address on a placeholder host (.invalid): publish it somewhere, or leave it out" >&2
  status=1
fi
[ "$status" -ne 0 ] || echo "the metainfo is valid and names $*"
exit "$status"
