# Sourced by the real-sound tests: a private runtime folder, taken down on
# exit with the sound server, the recorder and any process a test adds to
# `also`, and a PulseAudio null sink ci_null whose monitor records what was
# played.
rt=$(mktemp -d)
chmod 700 "$rt"
export XDG_RUNTIME_DIR=$rt PULSE_RUNTIME_PATH=$rt/pulse HOME=$rt
pa= rec=
also=()
cleanup() {
  [ -n "$rec" ] && kill "$rec" 2>/dev/null || true
  for p in "${also[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$pa" ] && kill "$pa" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$rt"
}
trap cleanup EXIT

start_null_sink() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L module-native-protocol-unix -L "module-null-sink sink_name=ci_null" >"$rt/pa.log" 2>&1 &
  pa=$!
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  pactl info >/dev/null 2>&1 || { cat "$rt/pa.log"; echo "FAIL: the sound server did not start"; exit 1; }
  pactl set-default-sink ci_null
}
