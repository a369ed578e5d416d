#!/usr/bin/env bash
# Listen in the grammar and the vocabulary review (tests/scenario/listenplay),
# on an X server, with a PulseAudio null sink whose monitor is recorded:
# through Flite, and, where speech-dispatcher is installed, through its
# server under a desktop language it has no voice for. Each stretch that
# listenplay names must be heard, or be silent after the voice was stopped,
# and listenplay must end by itself.
# real_listen.sh LISTENPLAY
set -euo pipefail
play=$1
for tool in pulseaudio pactl parecord sox xvfb-run; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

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
  local out=$rt/$engine-$screen.out wav=$rt/$engine-$screen.wav status=0 start
  start=$(date +%s%3N)
  parecord --latency-msec=20 -d ci_null.monitor --file-format=wav "$wav" &
  rec=$!
  sleep 0.3
  env "$@" timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$play" "$screen" >"$out" 2>"$out.err" || status=$?
  sleep 0.3
  kill -INT "$rec"
  wait "$rec" || true
  rec=
  echo "== $engine, $screen review (exit $status; recorded $(sox "$wav" -n stat 2>&1 | awk '/Length/ { print $3 }') s from $start)"
  if [ "$status" -ne 0 ]; then
    grep -v '^window ' "$out" || true
    tail -n 30 "$out.err"
    fail "listenplay $screen ended with $status"
    return
  fi
  local got
  got=$(awk '$1 == "engine" { print $2 }' "$out")
  [ "$got" = "$engine" ] || fail "$screen review: the voice is '$got', not $engine"
  local name from to want peak
  while read -r _ name from to want; do
    peak=$(sox "$wav" -n trim "$(awk -v a="$from" -v s="$start" 'BEGIN { printf "%.3f", (a - s) / 1000 }')" \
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

# Flite: no speech-dispatcher server can be reached.
for screen in grammar vocabulary; do
  run flite "$screen" SPEECHD_ADDRESS="unix_socket:$rt/no-server"
done

plugin=$(ls /usr/lib/*/qt6/plugins/texttospeech/libqtexttospeech_speechd.so 2>/dev/null | head -n 1 || true)
if command -v speech-dispatcher >/dev/null && [ -n "$plugin" ] &&
   ls /usr/lib/speech-dispatcher-modules/sd_espeak-ng >/dev/null 2>&1; then
  mkdir -p "$rt/speechd-log"
  speech-dispatcher --run-single --timeout 0 -L "$rt/speechd-log" >"$rt/speechd.out" 2>&1 &
  also+=("$!")
  for _ in $(seq 100); do
    [ -S "$rt/speech-dispatcher/speechd.sock" ] && break
    sleep 0.1
  done
  # A learner's desktop in Khmer: speech-dispatcher has no voice for it, and
  # must still read English.
  for screen in grammar vocabulary; do
    run speechd "$screen" LANG=km_KH.UTF-8
  done
else
  echo "speech-dispatcher, its espeak-ng module or Qt's plugin for it is not installed: Flite only"
fi

[ "$failed" -eq 0 ] || exit 1
echo "PASS"
