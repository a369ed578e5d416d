#!/usr/bin/env bash
# Every word of the shipped antonym and synonym banks (the word and the
# answer columns) read aloud through the system's speech (Flite: no
# speech-dispatcher server to reach) word after word into a PulseAudio null
# sink, whose monitor is recorded; each word must be heard whole, in its
# order, as long as Flite's wave of it (tests/services/heardwords). Real
# time: the words are shared among several sound servers (eight unless told),
# each with its own speakwords; about five minutes.
# real_allwords.sh SPEAKWORDS HEARDWORDS BANK_FOLDER [SHARDS]
set -euo pipefail
speak=$1 heard=$2 banks=$3 shards=${4:-8}
for tool in pulseaudio pactl parecord pacat xvfb-run; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# One shard: its words, its sound server, its recording.
if [ "${LEXIQUANT_SHARD:-}" ]; then
  . "$(dirname "$0")/nullsink.sh"
  export SPEECHD_ADDRESS="unix_socket:$rt/no-server"
  start_null_sink
  echo "$pa" >"$LEXIQUANT_PA_FILE" # the caller sees it gone
  # Silence all along at a short latency: an idle null sink plays two seconds
  # late, and what it still held would run into the next word.
  pacat --playback --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 /dev/zero &
  also+=("$!")
  sleep 1
  parecord --latency-msec=20 -d ci_null.monitor --file-format=wav "$rt/rec.wav" &
  rec=$!
  sleep 0.3
  status=0
  timeout 1800 xvfb-run -a -s "-screen 0 640x480x24" "$speak" "$LEXIQUANT_WORDS" "$LEXIQUANT_FIRST" "$LEXIQUANT_COUNT" \
    >"$rt/said" 2>"$rt/said.err" || status=$?
  # The last word's stretch, and the server's buffers.
  sleep 1
  kill -INT "$rec"
  wait "$rec" || true
  rec=
  if [ "$status" -ne 0 ]; then
    cat "$rt/said" "$rt/said.err"
    echo "FAIL: speakwords ended with $status"
    exit 1
  fi
  # LEXIQUANT_ALLWORDS_KEEP=FOLDER keeps each shard's recording and lines.
  [ -n "${LEXIQUANT_ALLWORDS_KEEP:-}" ] && cp "$rt/rec.wav" "$LEXIQUANT_ALLWORDS_KEEP/shard$LEXIQUANT_SHARD.wav" &&
    cp "$rt/said" "$LEXIQUANT_ALLWORDS_KEEP/shard$LEXIQUANT_SHARD.said"
  grep -q '^engine flite$' "$rt/said" || { head -n 1 "$rt/said"; echo "FAIL: not Flite"; exit 1; }
  # Not exec: the sound server and the silence go with this shell's exit.
  "$heard" "$rt/rec.wav" <"$rt/said"
  exit
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for bank in ant syn; do
  [ -r "$banks/$bank.csv" ] || { echo "FAIL: no $banks/$bank.csv"; exit 1; }
  # The first two columns, after the header; the banks quote none of them.
  awk -F, 'NR > 1 { print $1; print $2 }' "$banks/$bank.csv"
done | sed 's/^ *//; s/ *$//' | grep . | LC_ALL=C sort -u >"$work/words"
total=$(wc -l <"$work/words")
echo "$total words, $shards sound servers"
[ "$total" -gt 1000 ] || { echo "FAIL: too few words in the banks"; exit 1; }

start=$(date +%s)
each=$(((total + shards - 1) / shards))
pids=()
for ((i = 0; i < shards; i++)); do
  LEXIQUANT_SHARD=$i LEXIQUANT_PA_FILE=$work/pa$i LEXIQUANT_WORDS=$work/words LEXIQUANT_FIRST=$((i * each)) LEXIQUANT_COUNT=$each \
    "$0" "$speak" "$heard" "$banks" >"$work/shard$i" 2>&1 &
  pids+=("$!")
done
failed=0
for ((i = 0; i < shards; i++)); do
  wait "${pids[$i]}" || failed=1
done
cat "$work"/shard* | grep -v '^heard ' || true
heardCount=$(cat "$work"/shard* | grep -c '^heard ' || true)
echo "heard $heardCount of $total words in $(($(date +%s) - start)) s"
[ "$heardCount" -eq "$total" ] || failed=1
for f in "$work"/pa*; do
  if [ -s "$f" ] && kill -0 "$(cat "$f")" 2>/dev/null; then
    echo "FAIL: a shard left its sound server running"
    kill "$(cat "$f")" 2>/dev/null || true
    failed=1
  fi
done
[ "$failed" -eq 0 ] || { echo "FAIL"; exit 1; }
echo "PASS"
