#!/bin/sh
# Runs one test with a home and XDG folders of its own, made for it and
# removed after it. The test fails when it left anything in that home outside
# ~/Documents (where a learner saves what they name, and where the save
# dialog opens): what a program keeps belongs in the XDG folders, and a file
# in the home itself (a ~/.dbus made by a bus started on the fly, say) would
# be left in a learner's.
#   own-home.sh COMMAND [ARG...]
set -u
base=$(mktemp -d -t lexiquant-test.XXXXXX) || exit 1
mkdir "$base/home" "$base/home/Documents" "$base/config" "$base/data" "$base/cache" "$base/state"
HOME=$base/home XDG_CONFIG_HOME=$base/config XDG_DATA_HOME=$base/data \
  XDG_CACHE_HOME=$base/cache XDG_STATE_HOME=$base/state "$@"
status=$?
left=$(cd "$base/home" && find . -mindepth 1 ! -path ./Documents ! -path './Documents/*' | sed 's|^\./|~/|' | sort | head -n 20)
chmod -R u+rwx "$base" 2>/dev/null
rm -rf "$base"
if [ -n "$left" ]; then
  printf 'The test wrote into its home:\n%s\n' "$left" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
