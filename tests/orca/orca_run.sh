#!/usr/bin/env bash
# What a blind learner hears: the program under the real screen reader,
# Orca, driven by the keyboard alone, in a private session (Xvfb, openbox,
# its own session bus, the accessibility bus, speech-dispatcher writing each
# utterance to a file). Prints, step by step, what Orca spoke for
#   - a 3-question grammar run: menu, count, seconds, the two dialogs, each
#     question, the uncertain notice, the change notice, Finished, the
#     results, All Questions stepped through, Main Menu;
#   - a 2-question antonym run with View Errors;
#   - a 1-question grammar run left to run out of time;
#   - My Progress after those runs: each page, its chart, tables and buttons.
# Takes about three minutes, so it is not part of `scripts/dev test`.
#   tests/orca/orca_run.sh [BUILD_DIR] [TRANSCRIPT]
# BUILD_DIR defaults to build; the transcript is also written to TRANSCRIPT
# (default BUILD_DIR/orca-transcript.txt). Installs its packages (the
# orca_pkgs of scripts/packages.sh) when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

if [ "${1:-}" != --inner ]; then
  build=$(realpath "${1:-$root/build}")
  transcript=$(realpath -m "${2:-$build/orca-transcript.txt}")
  [ -x "$build/bin/lexiquant" ] || { echo "$0: no $build/bin/lexiquant; build first (scripts/dev test)" >&2; exit 2; }
  . "$root/scripts/packages.sh"
  missing=()
  for p in "${orca_pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
  chmod 700 "$work/runtime"
  # Nothing of the learner's own session is used or touched: a home, XDG
  # folders and a session bus of this run's own.
  env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
    GSETTINGS_BACKEND=memory LQ_WORK="$work" \
    dbus-run-session -- bash "$0" --inner "$build" "$transcript"
  exit
fi

build=$2
transcript=$3
work=$LQ_WORK
capture=$work/spoken.txt
: >"$capture"
pids=()
# Ends what this run started, by its ids, the last started first; whatever
# does not end within two seconds is killed.
cleanup() {
  local i pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
fail() { echo "$0: $*" >&2; exit 1; }

# The display, and a window manager that gives each new window the focus.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)

# The accessibility bus and its registry.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
sleep 1
/usr/libexec/at-spi2-registryd >>"$work/atspi.log" 2>&1 &
pids+=($!)

# Speech to a file.
speechd=$work/config/speech-dispatcher
mkdir -p "$speechd/modules"
cp "$root/tests/orca/speechd/speechd.conf" "$speechd/"
sed "s|@CAPTURE@|$capture|" "$root/tests/orca/speechd/modules/capture.conf" >"$speechd/modules/capture.conf"
speech-dispatcher --run-single --timeout 0 -C "$speechd" -L "$work" >"$work/speechd.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do spd-say -w "speech check" >/dev/null 2>&1 && break; sleep 0.2; done
grep -q "speech check" "$capture" || fail "speech-dispatcher does not write to the capture file (see $work/speechd.log)"
: >"$capture"

lines() { wc -l <"$capture"; }
# Waits until Orca has said nothing new for 1.5 s (at most 20 s).
settle() {
  local last quiet=0 t=0 n
  last=$(lines)
  while [ $quiet -lt 15 ] && [ $t -lt 200 ]; do
    sleep 0.1
    t=$((t + 1))
    n=$(lines)
    if [ "$n" != "$last" ]; then last=$n quiet=0; else quiet=$((quiet + 1)); fi
  done
}
spoken_since() { tail -n +$(($1 + 1)) "$capture" | cut -d' ' -f2-; }
say_step() { # label, first line of its speech
  echo "== $1"
  spoken_since "$2" | sed 's/^/   /'
}
# One step: the keys, one after another, then what was spoken.
step() { # label key...
  local label=$1 from
  shift
  from=$(lines)
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.2
  done
  settle
  say_step "$label" "$from"
}
# Tab until the focus reaches what Orca calls `name` (at most 10 Tabs).
tab_to() { # label name
  local label=$1 name=$2 from i
  from=$(lines)
  for i in $(seq 10); do
    local before
    before=$(lines)
    xdotool key Tab
    settle
    spoken_since "$before" | grep -qF "$name" && break
  done
  say_step "$label" "$from"
}
# Nothing pressed for a while, then what was spoken.
wait_step() { # label seconds
  local from
  from=$(lines)
  sleep "$2"
  settle
  say_step "$1" "$from"
}
await_window() { # title
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null || fail "no window \"$1\""
}

orca -u "$work/orca-prefs" --debug-file="$work/orca-debug.txt" >"$work/orca.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -qi "screen reader on" "$capture" && break; sleep 0.2; done
grep -qi "screen reader on" "$capture" || fail "Orca did not start (see $work/orca.log)"
settle
: >"$capture"

{
  echo "# What Orca spoke, step by step (keys sent with xdotool)"
  from=$(lines)
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/bin/lexiquant" >"$work/app.log" 2>&1 &
  pids+=($!)
  await_window "Lexiquant: main menu"
  settle
  say_step "start-up: title, welcome, main menu" "$from"

  echo
  echo "# A 3-question grammar run"
  step "Space: Grammar/Reading Section" space
  step "3 and Return: the count" 3 Return
  step "Down, Down: 20 Seconds" Down Down
  step "Space: 20 Seconds" space
  step "Return: OK to the time allotted" Return
  step "Return: OK to the instructions" Return
  step "U: question 1 uncertain" u
  step "C: question 2 correct" c
  step "I: question 3 incorrect" i
  step "Return: OK to the uncertain notice" Return
  step "C: question 1 decided" c
  step "Return: OK to the change notice" Return
  step "Down: next question" Down
  step "Down: next question" Down
  step "Up: previous question" Up
  tab_to "Tab to Incorrect" Incorrect
  step "Space: Incorrect" space
  step "T: time left" t
  tab_to "Tab to Finished" Finished
  step "Space: Finished" space
  tab_to "Tab to All Questions" "All Questions"
  step "Space: All Questions" space
  step "Down: next question" Down
  step "Down: next question" Down
  step "Down: round to the first" Down
  tab_to "Tab to Main Menu" "Main Menu"
  step "Space: Main Menu" space

  echo
  echo "# A 2-question antonym run"
  step "Down: Vocabulary Section" Down
  step "Space: Vocabulary Section" space
  step "Space: Antonyms" space
  step "2 and Return: the count" 2 Return
  step "Down, Down: 20 Seconds" Down Down
  step "Space: 20 Seconds" space
  step "Return: OK to the time allotted" Return
  step "Return: OK to the instructions" Return
  step "A: question 1" a
  step "B: question 2" b
  step "Return: OK to the change notice" Return
  step "Down: next question" Down
  tab_to "Tab to Finished" Finished
  step "Space: Finished" space
  tab_to "Tab to View Errors" "View Errors"
  step "Space: View Errors" space
  step "Down: next error" Down
  tab_to "Tab to Main Menu" "Main Menu"
  step "Space: Main Menu" space

  echo
  echo "# A 1-question grammar run that runs out of time"
  step "Space: Grammar/Reading Section" space
  step "1 and Return: the count" 1 Return
  step "Space: 10 Seconds" space
  step "Return: OK to the time allotted" Return
  step "Return: OK to the instructions" Return
  wait_step "Ten seconds without a key" 10
  step "T: no clock any more" t
  tab_to "Tab to Main Menu" "Main Menu"
  step "Space: Main Menu" space

  echo
  echo "# My Progress, after those three runs"
  tab_to "Tab to My Progress" "My Progress"
  step "Space: My Progress" space
  step "Tab: the chart of the scores" Tab
  step "Tab: the table of runs" Tab
  step "Down: the next run" Down
  step "Shift+Tab twice: back to the pages" shift+Tab shift+Tab
  step "Right: the Grammar page" Right
  step "Tab: the chart of error types" Tab
  step "Down: the top bar" Down
  step "Down: the next bar" Down
  step "Up: back to the top bar" Up
  step "Tab: the table of error types" Tab
  step "Return: that type's explanation" Return
  step "Return: OK" Return
  step "Shift+Tab twice: back to the pages" shift+Tab shift+Tab
  step "Right: the Vocabulary page" Right
  step "Tab: the words missed" Tab
  step "Shift+Tab: back to the pages" shift+Tab
  step "Right: the Mistakes page" Right
  step "Tab: the missed questions" Tab
  step "Tab: Save as CSV" Tab
  step "Tab: practise the grammar mistakes" Tab
  step "Tab: practise the antonym mistakes" Tab
  tab_to "Tab to Main Menu" "Main Menu"
  step "Space: Main Menu" space
} | tee "$transcript"
echo "(transcript: $transcript)"
