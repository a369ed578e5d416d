#!/bin/sh
# The home of whoever runs the suite, which no test may touch (each has one
# of its own, see own-home.sh), before the first test and after the last:
# the names at its top and every name of the program's four levels down.
# Deeper, other programs (a browser, an editor) write while a suite runs.
#   real-home.sh before|after LISTING   (the home: $HOME, as ctest was given it)
set -u
list() {
  (cd "$HOME" && find . -mindepth 1 -maxdepth 4 \( ! -path './*/*' -o -iname '*lexiquant*' \) -print 2>/dev/null | sort)
}
case "$1" in
  before) list >"$2" ;;
  after)
    list >"$2.after"
    if ! diff "$2" "$2.after" >"$2.diff"; then
      echo "The suite changed the home $HOME (< before, > after):" >&2
      cat "$2.diff" >&2
      exit 1
    fi
    echo "the home $HOME is as it was" ;;
  *) echo "usage: real-home.sh before|after LISTING" >&2; exit 2 ;;
esac
