#!/usr/bin/env bash
# Reads a word aloud through the system's speech (Flite, no speech-dispatcher
# server to reach) into a PulseAudio null sink, on an X server, and records
# it back from the sink's monitor: the word must be heard. With no sound
# server the speech must find no voice, and say nothing. A text the voice has
# no sound for is not played as silence but reported as a failure, and so is
# the sound server going away while a sentence is read.
# real_speech.sh SPEAKPLAY
set -euo pipefail
speakplay=$1
for tool in pulseaudio pactl parecord sox xvfb-run; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# In a sanitizer build, whole stacks: a leak inside speech-dispatcher's
# client library is known (.ci/lsan.supp) only by its frames, which the fast
# unwinder loses.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
. "$(dirname "$0")/nullsink.sh"
# Flite whether or not speech-dispatcher is installed: no server to reach.
export SPEECHD_ADDRESS="unix_socket:$rt/no-server"

say() { xvfb-run -a -s "-screen 0 1024x768x24" "$speakplay" "$1" "$2"; }

# No sound server yet: no voice, nothing said, no message.
none=$(say "silence" 500)
echo "without a sound server: $none"
case "$none" in *available=0*) ;; *) echo "FAIL: a voice without a sound device"; exit 1 ;; esac
case "$none" in *"trouble no-voice"*) ;; *) echo "FAIL: no voice, and not told"; exit 1 ;; esac

start_null_sink

parecord -d ci_null.monitor --file-format=wav "$rt/rec.wav" &
rec=$!
sleep 0.5
out=$(say "a main word" 4000)
sleep 0.5
kill -INT "$rec"
wait "$rec" || true
rec=
peak=$(sox "$rt/rec.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
echo "with a sound server: $out; peak of the recording: $peak"
case "$out" in *available=1*) ;; *) echo "FAIL: no voice"; exit 1 ;; esac
awk -v p="$peak" 'BEGIN { exit !(p > 0.05) }' || { echo "FAIL: nothing was heard"; exit 1; }
case "$out" in *trouble*) echo "FAIL: a word heard, and trouble told"; exit 1 ;; esac

# Marks and another script: nothing to hear, and the learner told so.
for text in "?!" "日本語"; do
  out=$(say "$text" 1500)
  echo "$text: $out"
  case "$out" in *"trouble failed"*) ;; *) echo "FAIL: '$text' was not told as a failure"; exit 1 ;; esac
done

# The sound server gone while a sentence is read: told, and no crash.
say "This sentence is long enough to be cut off by the sound server going away." 4000 >"$rt/gone" 2>"$rt/gone.err" &
sayer=$!
for _ in $(seq 100); do
  grep -q '^available=1' "$rt/gone" 2>/dev/null && break
  sleep 0.1
done
sleep 0.8
kill "$pa"
wait "$pa" 2>/dev/null || true
pa=
status=0
wait "$sayer" || status=$?
echo "the server gone: $(tr '\n' ' ' <"$rt/gone")(exit $status)"
[ "$status" -eq 0 ] || { cat "$rt/gone.err"; echo "FAIL: speakplay ended with $status"; exit 1; }
grep -q '^trouble failed' "$rt/gone" || { echo "FAIL: the lost sound server was not told"; exit 1; }
echo "PASS"
