#!/usr/bin/env bash
# Whole-process figures: start-up to the title window's first frame against a
# bare Qt window, the memory then, and the CPU an idle menu uses (bench/idle.sh
# gives wake-ups and CPU at the menu and during runs, on an X server).
#   bench/measure.sh BUILD_DIR [RUNS]
# Set QT_QPA_PLATFORM (offscreen by default) or run under xvfb-run for X11.
set -euo pipefail
build=$1
runs=${2:-20}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
rt=$(mktemp -d); chmod 700 "$rt"; export XDG_RUNTIME_DIR=$rt
trap 'rm -rf "$rt"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# One start: µs from process start to the first paint beginning and to that
# frame done, the resident kB then, and µs from the application object to
# the frame done.
one_start() {
  local start out
  start=$(date +%s%N)
  out=$("$1" 2>/dev/null | tr '\n' ' ')
  set -- $out
  echo $((($1 - start) / 1000)) $((($2 - start) / 1000)) "$3" $((($2 - $4) / 1000))
}
"$build/bin/bench_first_paint_bare" >/dev/null 2>&1 # warm the file cache
"$build/bin/bench_first_paint" >/dev/null 2>&1
# The three in turn, round after round, so that the machine's load falls on
# each alike.
samples=$(mktemp -p "$rt")
for _ in $(seq "$runs"); do
  for kind in bare text title; do
    case $kind in
      bare) bin=bench_first_paint_bare ;;
      text) bin=bench_first_paint_text ;;
      title) bin=bench_first_paint ;;
    esac
    echo "$kind $(one_start "$build/bin/$bin")" >>"$samples"
  done
done
col() { awk -v k="$1" -v c="$2" '$1 == k { print $c }' "$samples" | median; }
echo "first frame after process start ($QT_QPA_PLATFORM, medians of $runs rounds; load $(cut -d' ' -f1-3 /proc/loadavg)):"
printf "  %-34s %9s %9s %9s %14s\n" "" "begins us" "done us" "RSS kB" "app->done us"
for kind in bare text title; do
  case $kind in
    bare) label="bare Qt window" ;;
    text) label="bare window with a line of text" ;;
    title) label="title window" ;;
  esac
  printf "  %-34s %9s %9s %9s %14s\n" "$label" "$(col $kind 2)" "$(col $kind 3)" "$(col $kind 4)" "$(col $kind 5)"
done
awk -v b="$(col bare 3)" -v t="$(col text 3)" -v o="$(col title 3)" -v bm="$(col bare 4)" -v om="$(col title 4)" \
  'BEGIN { printf "  title / bare: first frame %.2fx, memory %.2fx; title / text: first frame %.2fx\n", o / b, om / bm, o / t }'
# Each round's own ratio, whose median the load disturbs least.
awk '{ v[$1] = $3 } $1 == "title" { print v["title"] / v["bare"] }' "$samples" | median |
  awk '{ printf "  median of the rounds ratios, title / bare: %.2fx\n", $1 }'

# Idle: the menu is up 10 s after start; then count CPU time over 10 s.
"$build/bin/lexiquant" & pid=$!
sleep 12
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
kill "$pid"; wait "$pid" 2>/dev/null || true
hz=$(getconf CLK_TCK)
echo "idle menu: $(( (after - before) * 1000 / hz )) ms of CPU in 10 s"
