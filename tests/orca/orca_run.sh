#!/usr/bin/env bash
# What a blind learner hears, checked: the program under the real screen
# reader, Orca, driven by the keyboard alone, in a private session (Xvfb,
# openbox, its own session bus, the accessibility bus, speech-dispatcher
# writing each utterance to a file). Each step's keys are sent, what Orca
# spoke is kept, and the step's expected phrases (extended regular
# expressions) must come in it in their order. Anywhere, a line "label."
# (Qt's reading of a focused label) or a lone number (a box's value said
# alone) fails it. Goes through
#   - a 3-question grammar run: each question with its number, the two
#     notices, a changed answer heard again, the time left, the results,
#     the summary of all questions;
#   - a 2-question antonym run and a 1-question synonym run: the word with
#     its five candidates, the review's place and meanings;
#   - a 2-question grammar run left to run out of time: the ten-second
#     warning, "Time is up!", T after it;
#   - a T.O.E.F.L. test ended after its first section: the report's rows;
#   - My Progress: its totals and a table's cells with their headers.
# Takes about four and a half minutes.
#   tests/orca/orca_run.sh [BUILD_DIR] [TRANSCRIPT]
# BUILD_DIR defaults to build; the transcript is also written to TRANSCRIPT
# (default BUILD_DIR/orca-transcript.txt). Exits 1 when a step is not heard
# as expected or the program's window does not show, 2 when the session
# (Xvfb, speech-dispatcher, Orca) cannot be set up, 3 when its packages (the
# orca_pkgs of scripts/packages.sh) are missing and cannot be installed; with
# LEXIQUANT_ORCA_KEEP set, the session's folder (Orca's debug log, the
# program's output) is kept and named.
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
    if ! { "${as_root[@]}" apt-get update -qq &&
           "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
             "${missing[@]}"; }; then
      echo "$0: cannot install ${missing[*]}" >&2
      exit 3
    fi
  fi
  work=$(mktemp -d)
  if [ -n "${LEXIQUANT_ORCA_KEEP:-}" ]; then
    trap 'echo "(session kept: $work)"' EXIT
  else
    trap 'rm -rf "$work"' EXIT
  fi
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
fail() { echo "$0: $*" >&2; exit 2; }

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

failures=()
heard=""   # the last step's speech, its lines joined by " | "
keys=()    # the last step's keys
# Prints the step and keeps what was said for `expect`; a "label." or a lone
# number (not a digit key's own echo) fails at once.
say_step() { # label, first line of its speech
  local label=$1 line k echo
  echo "== $1"
  heard=""
  while IFS= read -r line; do
    echo "   $line"
    heard+="$line | "
    if [[ $line == "label." || $line == *" label." ]]; then
      failures+=("$label: \"label.\" in \"$line\"")
    elif [[ $line =~ ^[0-9]+\.?$ ]]; then
      echo=false
      for k in "${keys[@]}"; do [ "$k" = "${line%.}" ] && echo=true; done
      $echo || failures+=("$label: a lone number \"$line\"")
    fi
  done < <(spoken_since "$2")
}
# The last step's speech holds each pattern, in this order.
expect() { # pattern...
  local rest=$heard p
  for p in "$@"; do
    if [[ $rest =~ $p ]]; then
      rest=${rest#*"${BASH_REMATCH[0]}"}
    else
      failures+=("$label_now: expected /$p/ (in order), heard: $heard")
      echo "   !! not heard: /$p/"
      return 0
    fi
  done
}
label_now=""
# One step: the keys, one after another, then what was spoken.
step() { # label key...
  local from
  label_now=$1
  shift
  keys=("$@")
  from=$(lines)
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.2
  done
  settle
  say_step "$label_now" "$from"
}
# Tab (or Shift+Tab) until Orca says what matches `pattern` (at most 12 keys).
tab_to() { # label pattern [key]
  local from i before key=${3:-Tab}
  label_now=$1
  keys=("$key")
  from=$(lines)
  for i in $(seq 12); do
    before=$(lines)
    xdotool key "$key"
    settle
    [[ $(spoken_since "$before" | tr '\n' ' ') =~ $2 ]] && break
  done
  say_step "$label_now" "$from"
}
# Nothing pressed for a while, then what was spoken.
wait_step() { # label seconds
  local from
  label_now=$1
  keys=()
  from=$(lines)
  sleep "$2"
  settle
  say_step "$1" "$from"
}
await_window() { # title
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null ||
    { echo "$0: no window \"$1\" (see $work/app.log)" >&2; exit 1; }
}

await_screens() { # count
  local _
  for _ in $(seq 150); do
    [ "$(xdotool search --onlyvisible --name '^Lexiquant$' 2>/dev/null | wc -l)" -ge "$1" ] && return 0
    sleep 0.2
  done
  echo "$0: fewer than $1 windows \"Lexiquant\" (see $work/app.log)" >&2
  exit 1
}

orca -u "$work/orca-prefs" --debug-file="$work/orca-debug.txt" >"$work/orca.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -qi "screen reader on" "$capture" && break; sleep 0.2; done
grep -qi "screen reader on" "$capture" || fail "Orca did not start (see $work/orca.log)"
settle
: >"$capture"

Q='Question ([0-9]+) of ([0-9]+)'
FIVE=': A [^,]+, B [^,]+, C [^,]+, D [^,]+, E [^.|]+\.'
RESULTS='Results: [0-9]+ correct, [0-9]+ incorrect, [0-9]+ percent'
session() {
  echo "# What Orca spoke, step by step (keys sent with xdotool)"
  label_now="start-up"
  keys=()
  from=$(lines)
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/bin/lexiquant" >"$work/app.log" 2>&1 &
  pids+=($!)
  # The title window, the welcome and the menu are all captioned "Lexiquant":
  # the menu is up when the third is.
  await_screens 3
  settle
  say_step "start-up: title, welcome, main menu" "$from"
  expect 'main menu frame' 'Grammar/Reading Section'

  echo
  echo "# A 3-question grammar run"
  step "Space: Grammar/Reading Section" space
  expect 'Number of questions'
  step "3 and Return: the count" 3 Return
  step "Down, Down: 20 Seconds" Down Down
  step "Space: 20 Seconds" space
  expect 'will be: 1 minute 0 seconds'
  step "Return: OK to the time allotted" Return
  expect 'You will be shown 3 sentences'
  step "Return: OK to the instructions" Return
  expect 'Grammar and Reading Test frame' 'Question 1 of 3: '
  step "U: question 1 uncertain" u
  expect 'Question 2 of 3: '
  step "C: question 2 correct" c
  expect 'Question 3 of 3: '
  step "I: question 3 incorrect" i
  expect 'answer with a question mark'
  step "Return: OK to the uncertain notice" Return
  expect 'Question 1 of 3: '
  step "C: question 1 decided" c
  expect 'You may change any of the answers'
  step "Return: OK to the change notice" Return
  expect 'Question 1 of 3: .*Your answer: Correct\.'
  step "Down: next question" Down
  expect 'Question 2 of 3: .*Your answer: Correct\.'
  tab_to "Tab to Incorrect" 'Incorrect'
  step "Space: Incorrect" space
  expect 'selected'
  tab_to "Shift+Tab back to the question" 'Question 2 of 3' shift+Tab
  expect 'Question 2 of 3: .*Your answer: Incorrect\.'
  step "T: time left" t
  expect '[0-9]+ minutes? [0-9]+ seconds? left'
  tab_to "Tab to Finished" 'Finished'
  step "Space: Finished" space
  expect "$RESULTS"
  tab_to "Tab to All Questions" 'All Questions'
  step "Space: All Questions" space
  expect 'Question 1 of 3: .*Your answer: Correct\. Correct answer: (Correct|Incorrect)'
  step "Down: next question" Down
  expect 'Question 2 of 3: .*Your answer: Incorrect\. Correct answer: '
  tab_to "Tab to Results" 'Results push button'
  tab_to "Tab to Main Menu" 'Main Menu'
  step "Space: Main Menu" space
  expect 'main menu frame'

  echo
  echo "# A 2-question antonym run"
  step "Down: Vocabulary Section" Down
  step "Space: Vocabulary Section" space
  expect 'Antonyms'
  step "Space: Antonyms" space
  step "2 and Return: the count" 2 Return
  step "Down, Down: 20 Seconds" Down Down
  step "Space: 20 Seconds" space
  step "Return: OK to the time allotted" Return
  step "Return: OK to the instructions" Return
  expect 'Antonyms frame' "Question 1 of 2\. [^:|]+$FIVE"
  step "A: question 1" a
  expect "Question 2 of 2\. [^:|]+$FIVE"
  tab_to "Tab: the five letters, Uncertain, then Finished" 'Finished'
  expect 'A: ' 'B: ' 'C: ' 'D: ' 'E: ' 'Uncertain' 'Finished'
  step "Space: Finished, question 2 unanswered" space
  expect "$RESULTS"
  tab_to "Tab to View Errors" 'View Errors'
  step "Space: View Errors" space
  expect '1 of [0-9]+\. Word: [^.]+\. Correct answer: [^.]+\. Your answer: ' '\((adjective|verb|noun|adverb)\): '
  tab_to "Tab to Main Menu" 'Main Menu'
  step "Space: Main Menu" space

  echo
  echo "# A 1-question synonym run"
  step "Down: Vocabulary Section" Down
  step "Space: Vocabulary Section" space
  step "Down: Synonyms" Down
  expect 'Synonyms'
  step "Space: Synonyms" space
  expect 'Number of questions'
  step "1 and Return: the count" 1 Return
  step "Down, Down: 20 Seconds" Down Down
  step "Space: 20 Seconds" space
  step "Return: OK to the time allotted" Return
  step "Return: OK to the instructions" Return
  expect 'Synonyms frame' "Question 1 of 1\. [^:|]+$FIVE"
  tab_to "Tab to Finished" 'Finished'
  step "Space: Finished" space
  expect "$RESULTS"
  tab_to "Tab to Main Menu" 'Main Menu'
  step "Space: Main Menu" space

  echo
  echo "# A 2-question grammar run that runs out of time"
  step "Space: Grammar/Reading Section" space
  step "2 and Return: the count" 2 Return
  step "Space: 10 Seconds" space
  step "Return: OK to the time allotted" Return
  step "Return: OK to the instructions" Return
  expect 'Question 1 of 2: '
  wait_step "Twenty seconds without a key" 21
  expect '10 seconds left' "Time is up! $RESULTS"
  step "T: the time is up" t
  expect 'Time is up'
  tab_to "Tab to Main Menu" 'Main Menu'
  step "Space: Main Menu" space

  echo
  echo "# A T.O.E.F.L. test, ended after its first section"
  step "Down, Down: T.O.E.F.L. Test" Down Down
  expect 'T\.O\.E\.F\.L\. Test'
  step "Space: T.O.E.F.L. Test" space
  expect 'You will begin the T\.O\.E\.F\.L\. test'
  step "Return: OK to the test" Return
  expect 'Section 1 of 3: Grammar and Reading'
  step "Return: OK to the section" Return
  step "Return: OK to the time allotted" Return
  step "Return: OK to the instructions" Return
  expect 'Question 1 of 40: '
  step "C: question 1" c
  tab_to "Tab to Finished" 'Finished'
  step "Space: Finished: the report" space
  expect 'Test Report frame' 'Next: Section 2 of 3: Antonyms'
  step "Tab: the first row" Tab
  expect 'Grammar and Reading: 40 questions, [0-9]+ correct, [0-9]+ incorrect, [0-9]+ percent, [0-9]+ minutes? [0-9]+ seconds? used'
  step "Tab: its Review" Tab
  expect 'Review Grammar and Reading'
  step "Tab: the second row" Tab
  expect 'Antonyms: not taken'
  tab_to "Tab to the whole test" 'Whole test'
  expect 'Whole test: 40 questions, .* used' 'Percentages of correct answers only'
  tab_to "Tab to End test" 'End test'
  step "Space: End test" space
  expect 'End the test now'
  tab_to "Shift+Tab to OK" 'OK push button' shift+Tab
  step "Space: OK" space
  expect 'The test was ended after 1 of its 3 sections'
  tab_to "Tab to Main Menu" 'Main Menu'
  step "Space: Main Menu" space

  echo
  echo "# My Progress, after those runs"
  tab_to "Tab to My Progress" 'My Progress'
  step "Space: My Progress" space
  expect 'My Progress frame' 'Runs this week: [0-9]+'
  step "Tab: the pages" Tab
  expect 'Scores'
  step "Tab: the chart of the scores" Tab
  expect 'Chart of the scores over time'
  step "Tab: the table of runs" Tab
  expect 'Runs' 'Date: [0-9-]+ [0-9:]+'
  step "Down: the next run" Down
  expect 'Date: [0-9-]+ [0-9:]+.*Section: (Grammar|Antonyms|Synonyms).*Score \(%\): [0-9]+'
  step "Right: the next cell" Right
  expect 'Section: '
  step "Shift+Tab three times: back past the pages" shift+Tab shift+Tab shift+Tab
  expect 'Scores' 'Runs this week: '
  step "Tab, Right: the Grammar page" Tab Right
  expect 'Grammar'
  step "Tab: the chart of error types" Tab
  expect 'Chart of the weakest error types'
  step "Down: the top bar" Down
  expect 'bar 1 of [0-9]+'
  step "Tab: the table of error types" Tab
  expect 'Error type: '
  tab_to "Tab to Main Menu" 'Main Menu'
  step "Space: Main Menu" space
  expect 'main menu frame'
}
# Not in a pipeline: the checks' verdict stays in this shell.
session > >(tee "$transcript")
wait $!
echo "(transcript: $transcript)"
if [ ${#failures[@]} -gt 0 ]; then
  echo "Orca check FAILED: ${#failures[@]} fault(s):"
  printf '  - %s\n' "${failures[@]}"
  exit 1
fi
echo "Orca check passed: every step heard as expected."
