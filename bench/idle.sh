#!/usr/bin/env bash
# What the program costs while the learner reads: wake-ups per second
# (voluntary context switches, every thread, from /proc/PID/task/*/status) and
# CPU per second: at the idle menu, while the number of questions waits to be
# typed (once the caret's ten seconds of blinking are over), during a grammar
# run, back at the menu, and during an antonym run; each run of 50 questions
# at 20 seconds. A real window on an X server,
# driven by xdotool clicks at the places the 640 x 480 design takes on the
# screen.
#   bench/idle.sh BUILD_DIR [SECONDS]
# Starts itself under xvfb-run (1920 x 1080) when no X display is set, and
# on a session bus of its own. The runs it takes go to a journal of its own,
# deleted at the end: the learner's journal is never touched.
# A clock tick is one wake-up of the main thread, plus a round trip to the X
# server inside it: Qt's X11 backing store waits for the server before it
# repaints a region it last sent through shared memory, which costs one more
# switch on the main thread and one on Qt's X reader thread
# (QT_XCB_NO_MITSHM=1 in the environment shows the tick alone).
set -euo pipefail
build=$1
secs=${2:-20}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
# Without a bus, libdbus would start one and write ~/.dbus (with dbus-x11).
if [ -z "${LEXIQUANT_IDLE_BUS:-}" ]; then
  exec env LEXIQUANT_IDLE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
for tool in xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (bash scripts/dev test installs it)" >&2; exit 2; }
done
export QT_QPA_PLATFORM=xcb
rt=$(mktemp -d); chmod 700 "$rt"; export XDG_RUNTIME_DIR=$rt
export XDG_DATA_HOME=$rt/data
unset LEXIQUANT_JOURNAL
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true # its status is the SIGTERM just sent
  fi
  rm -rf "$rt"
}
trap cleanup EXIT

# The screens scale the design uniformly to the screen, centred.
read -r sw sh < <(xdotool getdisplaygeometry)
scale=$(awk -v w="$sw" -v h="$sh" 'BEGIN { s = w / 640; if (h / 480 < s) s = h / 480; print s }')
click() { # design x, design y
  local x y
  x=$(awk -v s="$scale" -v w="$sw" -v d="$1" 'BEGIN { printf "%d", (w - 640 * s) / 2 + d * s }')
  y=$(awk -v s="$scale" -v h="$sh" -v d="$2" 'BEGIN { printf "%d", (h - 480 * s) / 2 + d * s }')
  xdotool mousemove "$x" "$y" click 1
  sleep 0.5
}
key() { xdotool key "$@"; sleep 0.5; }
type_text() { xdotool type --delay 50 "$1"; sleep 0.3; }
# Waits for a window with this exact title to be shown.
await() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null; }

# One line per thread: its id, voluntary switches and CPU ns (schedstat).
threads_now() {
  local t
  for t in /proc/"$pid"/task/*; do
    [ -r "$t/schedstat" ] || continue
    echo "${t##*/} $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null) $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null)"
  done
}
measure() { # label
  sleep 2 # let what the last click started settle
  local before after threads
  before=$(threads_now)
  sleep "$secs"
  after=$(threads_now)
  threads=$(echo "$after" | wc -l)
  # A thread alive at both ends counts its difference, one started meanwhile
  # all it did; one that ended meanwhile (Qt's idle pool threads end after
  # 30 s) is left out, its last few switches with it.
  read -r s m c < <(awk -v main="$pid" 'NR == FNR { s0[$1] = $2; c0[$1] = $3; next }
      { ds = $2 - s0[$1]; dc = $3 - c0[$1]; s += ds; c += dc; if ($1 == main) m = ds }
      END { printf "%d %d %d\n", s, m, c }' <(echo "$before") <(echo "$after"))
  awk -v l="$1" -v s="$s" -v m="$m" -v c="$c" -v d="$secs" -v n="$threads" \
    'BEGIN { printf "  %-12s %6.2f wake-ups/s (main thread %5.2f; %2d threads)  CPU %7.1f us/s = %.4f %% of a core\n",
                    l, s / d, m / d, n, c / 1e3 / d, c / 1e7 / d }'
}

"$build/bin/lexiquant" & pid=$!
sleep 7                       # the title window's five seconds, then the welcome
click 3 477                   # a click on the welcome goes to the menu
sleep 2
echo "load $(cut -d' ' -f1-3 /proc/loadavg); ${sw}x${sh}, ${secs} s each:"
measure "idle menu"

# Grammar: 50 questions, 20 seconds each; OK to the time and the instructions.
click 72 104                  # Grammar/Reading Section
sleep 10                      # the caret of the number of questions blinks, then rests
measure "count entry"
type_text 50; key Return
click 422 350                 # 20 Seconds
await "Time Allotted"; key Return
await "Information"; key Return
await "Grammar and Reading Test"
measure "grammar run"
click 320 453                 # Finished
click 514 107                 # Main Menu
measure "menu again"

click 72 147                  # Vocabulary Section
click 432 312                 # Antonyms
type_text 50; key Return
click 422 350
await "Time Allotted"; key Return
await "Information"; key Return
await "Antonyms"
measure "antonym run"
