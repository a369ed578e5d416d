#!/usr/bin/env bash
# Makes the twelve spoken cue files from the words below.
#
#   make-cues.sh [DIR]          synthesise every cue into DIR, then measure them
#   make-cues.sh --check [DIR]  only measure the cue files already in DIR
#
# DIR defaults to the folder this script lives in. Run by hand after changing
# the words; the build only copies the committed files. Needs festival with
# the festvox-us-slt-hts voice (flite's slt voice is the fallback) and sox.
set -euo pipefail

# The file names are fixed: the program plays them by name.
NAMES=(welcome choose question ant_syn seconds graminfo antexp synexp
       earlyfin notime check exit)

# Some words are respelled so that the voice says them right: its
# letter-to-sound rules say "ON-tuh-NIM" for antonym, and a lone letter A
# comes out as the article "uh".
declare -A WORDS=(
  [welcome]="Hello, and welcome! Let's practice your English together."
  [choose]="Please choose the section you would like to practice."
  [question]="How many questions would you like? Type a number from one to fifty."
  [ant_syn]="Would you like to practice anntenims, or synonyms?"
  [seconds]="How many seconds would you like for each question?"
  [graminfo]="If you see a grammatical error, click the red cross. If the sentence is correct, click the green check. If you are not sure, click the question mark."
  [antexp]="Find the anntenim, the word with the opposite meaning, and click its letter, ay to E. If you are not sure, click the question mark."
  [synexp]="Find the synonym, the word with the same meaning, and click its letter, ay to E. If you are not sure, click the question mark."
  [earlyfin]="Well done, you finished before the time ran out! Let's see how you did."
  [notime]="Time is up! Let's see how you did."
  [check]="All questions are answered. You may check and change them, then press Finished."
  [exit]="Goodbye, and good luck with your studies!"
)

# Instructions are read while the learner looks at a dialog and may run
# longer; every other cue is cut off by the next step and must stay short.
declare -A MAX_SECONDS=([graminfo]=10.5 [antexp]=10.5 [synexp]=10.5)
DEFAULT_MAX_SECONDS=6.0
MIN_SECONDS=1.0

RATE=22050       # plenty for speech, half the size of 44.1 kHz
PAD=0.06         # seconds of silence kept at each end
PEAK_DB=-1       # normalised peak, dBFS
# A slightly slower pace than the voice's default suits learners.
SPEED=0.9

check_only=false
if [[ ${1:-} == --check ]]; then
  check_only=true
  shift
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-$here}
mkdir -p "$out"
out=$(cd "$out" && pwd)

need() {
  command -v "$1" >/dev/null 2>&1 || {
    echo "make-cues: '$1' not found (install the Debian package $2)" >&2
    exit 1
  }
}

synth_festival() { # text wav
  printf '%s\n' "$1" | text2wave \
    -eval '(voice_cmu_us_slt_arctic_hts)' \
    -eval "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" $SPEED))))" \
    -o "$2" >/dev/null 2>&1
}

synth_flite() { # text wav
  flite -voice slt --setf duration_stretch="$(awk -v s="$SPEED" 'BEGIN { print 1 / s }')" \
    -t "$1" -o "$2" >/dev/null 2>&1
}

# Festival is the voice of choice; flite only stands in when festival or its
# voice cannot produce a sample at all.
pick_engine() {
  local probe=$1/probe.wav
  if command -v text2wave >/dev/null 2>&1 && synth_festival "Hello." "$probe" &&
     [[ -s $probe ]] && [[ $(soxi -s "$probe" 2>/dev/null || echo 0) -gt 0 ]]; then
    echo festival
  elif command -v flite >/dev/null 2>&1 && synth_flite "Hello." "$probe" &&
       [[ -s $probe ]]; then
    echo "make-cues: festival's slt voice does not work, falling back to flite" >&2
    echo flite
  else
    echo "make-cues: neither festival (festival, festvox-us-slt-hts) nor flite works" >&2
    exit 1
  fi
}

generate() {
  local engine name
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  engine=$(pick_engine "$tmp")
  for name in "${NAMES[@]}"; do
    "synth_$engine" "${WORDS[$name]}" "$tmp/$name.raw.wav"
    # Trim from both ends, resample, normalise, then pad. -R and -D keep the
    # output byte-identical from run to run (no random dither); wavpcm forces
    # the plain PCM header.
    sox -R -D -V1 "$tmp/$name.raw.wav" -t wavpcm -b 16 -e signed-integer -c 1 \
      "$out/$name.wav" \
      silence 1 0.01 -48d reverse silence 1 0.01 -48d reverse \
      rate -v "$RATE" norm "$PEAK_DB" pad "$PAD" "$PAD"
  done
}

# Prints lead, tail and longest inner silence in seconds: 10 ms windows whose
# RMS is below -45 dBFS count as silent.
silences() { # wav
  sox -V1 "$1" -t dat - | awk -v win="$(soxi -r "$1")" '
    /^;/ { next }
    {
      n++; s += $2 * $2
      if (n == int(win / 100)) { w++; q[w] = (s / n < 10 ^ (-45 / 10)); n = 0; s = 0 }
    }
    END {
      first = 0; for (i = 1; i <= w && q[i]; i++) first++
      last = 0;  for (i = w; i >= 1 && q[i]; i--) last++
      run = 0; best = 0
      for (i = first + 1; i <= w - last; i++) {
        if (q[i]) { run++; if (run > best) best = run } else run = 0
      }
      printf "%.2f %.2f %.2f\n", first / 100, last / 100, best / 100
    }'
}

# Reads the RIFF header fields the player relies on.
header() { # wav -> "RIFF WAVE fmt-size format channels rate bits data-tag"
  local h
  h=$(od -An -v -tx1 -N44 "$1" | tr -d ' \n')
  le() { # hex-offset byte-count
    local i v=0
    for ((i = $2 - 1; i >= 0; i--)); do
      v=$((v * 256 + 16#${h:$((($1 + i) * 2)):2}))
    done
    echo "$v"
  }
  printf '%s %s %s %s %s %s %s %s\n' \
    "$(head -c4 "$1")" "$(tail -c+9 "$1" | head -c4)" "$(le 16 4)" "$(le 20 2)" \
    "$(le 22 2)" "$(le 24 4)" "$(le 34 2)" "$(tail -c+37 "$1" | head -c4)"
}

check() {
  local name f bad=0 dur peak rms lead tail inner max hdr size
  printf '%-13s %6s %7s %7s %8s %5s %5s %5s\n' \
    file seconds peak rms bytes lead tail inner
  for name in "${NAMES[@]}"; do
    f=$out/$name.wav
    if [[ ! -f $f ]]; then
      echo "$name.wav: missing"; bad=1; continue
    fi
    dur=$(soxi -D "$f")
    peak=$(sox -V1 "$f" -n stat 2>&1 | awk '/^Maximum amplitude/ { mx = $3 }
      /^Minimum amplitude/ { mn = -$3 } END { print (mx > mn ? mx : mn) }')
    rms=$(sox -V1 "$f" -n stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }')
    read -r lead tail inner < <(silences "$f")
    size=$(stat -c %s "$f")
    printf '%-13s %6.2f %7.4f %7.4f %8d %5.2f %5.2f %5.2f\n' \
      "$name.wav" "$dur" "$peak" "$rms" "$size" "$lead" "$tail" "$inner"

    hdr=$(header "$f")
    [[ $hdr == "RIFF WAVE 16 1 1 $RATE 16 data" ]] ||
      { echo "  bad header: $hdr"; bad=1; }
    max=${MAX_SECONDS[$name]:-$DEFAULT_MAX_SECONDS}
    awk -v d="$dur" -v lo="$MIN_SECONDS" -v hi="$max" 'BEGIN { exit !(d >= lo && d <= hi) }' ||
      { echo "  duration outside $MIN_SECONDS..$max s"; bad=1; }
    awk -v p="$peak" 'BEGIN { exit !(p < 0.99) }' ||
      { echo "  clipped or too loud"; bad=1; }
    awk -v l="$lead" -v t="$tail" 'BEGIN { exit !(l <= 0.10 && t <= 0.10) }' ||
      { echo "  silence at an end over 100 ms"; bad=1; }
    awk -v i="$inner" 'BEGIN { exit !(i <= 0.75) }' ||
      { echo "  pause inside over 750 ms"; bad=1; }
  done
  return "$bad"
}

need sox sox
need soxi sox
if ! $check_only; then
  generate
fi
check
