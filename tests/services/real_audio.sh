#!/usr/bin/env bash
# Plays a cue into a PulseAudio null sink and records it back from the sink's
# monitor: the cue must be heard, and a missing cue must stay silent.
# real_audio.sh CUEPLAY DATA_DIR
set -euo pipefail
cueplay=$1
datadir=$2
for tool in pulseaudio pactl parecord sox; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

. "$(dirname "$0")/nullsink.sh"

start_null_sink

# peak CUE MS: plays CUE while recording, prints the recording's peak
peak() {
  parecord -d ci_null.monitor --file-format=wav "$rt/rec.wav" &
  rec=$!
  sleep 0.5
  QT_QPA_PLATFORM=offscreen "$cueplay" "$datadir" "$1" "$2" | tee -a "$rt/calls.log" >&2
  sleep 0.5
  kill -INT "$rec"
  wait "$rec" || true
  rec=
  sox "$rt/rec.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}

heard=$(peak welcome.wav 4500)
silent=$(peak no-such-cue.wav 1500)
echo "peak with the cue: $heard; peak with a missing cue: $silent"
awk -v h="$heard" -v s="$silent" 'BEGIN { exit !(h > 0.2 && s < 0.01) }' || { echo "FAIL"; exit 1; }
grep -q '^open=1' "$rt/calls.log" || { echo "FAIL: the cue did not open"; exit 1; }
echo "PASS"
