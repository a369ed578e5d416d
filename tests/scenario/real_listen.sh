#!/usr/bin/env bash
# Listen in the grammar or the vocabulary review (tests/scenario/listenplay),
# on an X server, with a PulseAudio null sink whose monitor is recorded:
# through Flite, or through a speech-dispatcher server under a desktop
# language it has no voice for. Each stretch that listenplay names must be
# heard, or be silent after the voice was stopped, and listenplay must end
# by itself. The stretches are told in listenplay's clock, and found in the
# recording by the onset of the tone listenplay plays first: a recording
# begun late, or a server slow to start a stream, moves them all alike.
# real_listen.sh LISTENPLAY flite|speechd grammar|vocabulary
set -euo pipefail
play=$1 engine=$2 screen=$3
for tool in pulseaudio pactl parecord pacat sox xvfb-run; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ "$engine" = speechd ]; then
  command -v speech-dispatcher >/dev/null || { echo "SKIP: speech-dispatcher is not installed"; exit 77; }
  ls /usr/lib/*/qt6/plugins/texttospeech/libqtexttospeech_speechd.so >/dev/null 2>&1 ||
    { echo "SKIP: Qt's plugin for speech-dispatcher is not installed"; exit 77; }
  [ -e /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
    { echo "SKIP: speech-dispatcher's espeak-ng module is not installed"; exit 77; }
fi

# In a sanitizer build, whole stacks: a leak inside speech-dispatcher's
# client library is known (.ci/lsan.supp) only by its frames, which the fast
# unwinder loses. And libc's own strstr: that library reads the voice list
# (thousands of lines) with it, each call checked over the whole rest of the
# list, which takes minutes.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0:intercept_strstr=0"
. "$(dirname "$0")/../services/nullsink.sh"

start_null_sink
# Silence played all along at a short latency: an idle null sink wakes up
# only every two seconds, and a recording would begin that much late, its
# clock behind the wall clock that listenplay's stretches are told in.
pacat --playback --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 /dev/zero &
also+=("$!")
sleep 2.5

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# run ENGINE SCREEN [NAME=VALUE...]: one review, recorded, then checked.
run() {
  local engine=$1 screen=$2
  shift 2
  local out=$rt/$engine-$screen.out wav=$rt/$engine-$screen.wav status=0
  parecord --latency-msec=20 -d ci_null.monitor --file-format=wav "$wav" &
  rec=$!
  sleep 0.3
  env "$@" timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$play" "$screen" >"$out" 2>"$out.err" || status=$?
  sleep 0.3
  kill -INT "$rec"
  wait "$rec" || true
  rec=
  echo "== $engine, $screen review (exit $status; recorded $(sox "$wav" -n stat 2>&1 | awk '/Length/ { print $3 }') s)"
  if [ "$status" -ne 0 ]; then
    grep -v '^window ' "$out" || true
    tail -n 30 "$out.err"
    fail "listenplay $screen ended with $status"
    return
  fi
  local got
  got=$(awk '$1 == "engine" { print $2 }' "$out")
  [ "$got" = "$engine" ] || fail "$screen review: the voice is '$got', not $engine"
  # The first sound in the recording is the marker, at half the full scale;
  # the cues are at 0.003, a voice above 0.1.
  local marker onset
  marker=$(awk '$1 == "marker" { print $2 }' "$out")
  onset=$(sox "$wav" -t dat - trim 0 20 remix 1 2>/dev/null |
    awk '$1 !~ /^;/ && ($2 > 0.3 || $2 < -0.3) { print $1 * 1000; exit }' || true)
  if [ -z "$marker" ] || [ -z "$onset" ]; then
    fail "$screen review: the marker was not heard"
    return
  fi
  echo "marker at $onset ms of the recording"
  local name from to want peak
  while read -r _ name from to want; do
    peak=$(sox "$wav" -n trim "$(awk -v a="$from" -v m="$marker" -v o="$onset" 'BEGIN { printf "%.3f", (o + a - m) / 1000 }')" \
      "$(awk -v a="$from" -v b="$to" 'BEGIN { printf "%.3f", (b - a) / 1000 }')" stat 2>&1 |
      awk '/Maximum amplitude/ { print $3 }')
    printf '%-20s %-6s peak %s\n' "$name" "$want" "${peak:-none}"
    if [ "$want" = heard ]; then
      awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.1) }' || fail "$screen review, $name: nothing was heard"
    else
      awk -v p="${peak:-1}" 'BEGIN { exit !(p < 0.02) }' || fail "$screen review, $name: the voice went on"
    fi
  done < <(grep '^window ' "$out")
}

if [ "$engine" = flite ]; then
  # No speech-dispatcher server to reach.
  run flite "$screen" SPEECHD_ADDRESS="unix_socket:$rt/no-server"
else
  mkdir -p "$rt/speechd-log"
  speech-dispatcher --run-single --timeout 0 -L "$rt/speechd-log" >"$rt/speechd.out" 2>&1 &
  also+=("$!")
  for _ in $(seq 100); do
    [ -S "$rt/speech-dispatcher/speechd.sock" ] && break
    sleep 0.1
  done
  [ -S "$rt/speech-dispatcher/speechd.sock" ] || { cat "$rt/speechd.out"; echo "FAIL: speech-dispatcher did not start"; exit 1; }
  # A learner's desktop in Khmer: speech-dispatcher has no voice for it, and
  # must still read English.
  run speechd "$screen" LANG=km_KH.UTF-8
fi

[ "$failed" -eq 0 ] || exit 1
echo "PASS"
