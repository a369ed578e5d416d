#!/usr/bin/env bash
# Whole-process figures: start-up to the title window's first paint against a
# bare Qt window, and the CPU an idle menu uses.
#   bench/measure.sh BUILD_DIR [RUNS]
# Set QT_QPA_PLATFORM (offscreen by default) or run under xvfb-run for X11.
set -euo pipefail
build=$1
runs=${2:-20}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
rt=$(mktemp -d); chmod 700 "$rt"; export XDG_RUNTIME_DIR=$rt
trap 'rm -rf "$rt"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

first_paint() {
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    painted=$("$1" | head -n1)
    echo $(((painted - start) / 1000))
  done | median
}
"$build/bin/bench_first_paint_bare" >/dev/null # warm the file cache
"$build/bin/bench_first_paint" >/dev/null
bare=$(first_paint "$build/bin/bench_first_paint_bare")
text=$(first_paint "$build/bin/bench_first_paint_text")
ours=$(first_paint "$build/bin/bench_first_paint")
echo "first paint after process start ($QT_QPA_PLATFORM, median of $runs):"
echo "  bare Qt window ${bare} us; bare window with a line of text ${text} us; title window ${ours} us"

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
