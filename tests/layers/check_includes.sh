#!/usr/bin/env bash
# Includes point one way: screens -> practice -> services -> platform; the
# test runner in exam/ is a screen. The launch of a run (launch/) lies
# between the screens that ask for runs (menu/, exam/) and the practice
# screens it makes. A file that includes upward, or a practice screen that
# includes the other, fails.
set -u
src=${1:?usage: check_includes.sh SRC_DIR}
status=0

forbid() { # forbid LAYER_DIR PATTERN...
  local dir=$1
  [ -d "$src/$dir" ] || return 0
  shift
  local pat
  for pat in "$@"; do
    while IFS= read -r hit; do
      echo "upward include: $hit"
      status=1
    done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$pat/" "$src/$dir" --include='*.h' --include='*.cpp' |
             sed "s|^$src/||")
  done
}

screens='(shell|menu|grammar|vocabulary|exam|progress|launch)'
forbid platform "(services|practice|$screens)"
forbid services "(practice|$screens)"
forbid practice "$screens"
forbid grammar '(vocabulary|launch)'
forbid vocabulary '(grammar|launch)'
forbid launch '(shell|menu|exam|progress)'
# The practice screens reach the progress screen through the registry.
forbid grammar progress
forbid vocabulary progress
exit $status
