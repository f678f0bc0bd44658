#!/usr/bin/env bash
# Loads the built LV2 in jalv (lilv's reference host) under a JACK server with the
# dummy driver, loops jack_iodelay's test signal through it and checks that the
# signal comes back.
set -euo pipefail

# JACK keeps its server registry and sockets in /dev/shm. Run in a private mount
# namespace with a fresh /dev/shm, so the test leaves nothing behind and never
# meets another server's leftovers.
if [ -z "${FB12_JACK_SANDBOX:-}" ] && command -v unshare > /dev/null \
   && unshare --mount --propagation private true 2> /dev/null; then
  exec unshare --mount --propagation private env FB12_JACK_SANDBOX=1 \
    bash -c 'mount -t tmpfs fb12-jack /dev/shm && exec bash "$0" "$@"' "$0" "$@"
fi

LV2_DIR="$1"
URI="$2"

work=$(mktemp -d)
server="fb12test"
export JACK_NO_AUDIO_RESERVATION=1 JACK_DEFAULT_SERVER="$server"
export LV2_PATH="$LV2_DIR" FB12_COMMON_DOCUMENTS="$work/docs" HOME="$work"
pids=()
cleanup() {
  exec 3>&- 2>/dev/null || true
  # Clients first, the server last, each waited for so JACK can unregister.
  for (( i=${#pids[@]}-1; i>=0; i-- )); do
    kill "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

jackd --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do jack_lsp > /dev/null 2>&1 && break; sleep 0.1; done

# jalv reads commands from stdin: give it a pipe that stays open but idle.
mkfifo "$work/stdin"
jalv -x -n fb12 "$URI" < "$work/stdin" > "$work/jalv.log" 2>&1 &
pids+=($!)
exec 3> "$work/stdin"
for _ in $(seq 100); do jack_lsp 2>/dev/null | grep -q "fb12:audio_out_1" && break; sleep 0.1; done
if ! jack_lsp | grep -q "fb12:audio_in_1"; then
  echo "jalv did not load $URI"; cat "$work/jalv.log"; exit 1
fi

stdbuf -oL jack_iodelay > "$work/iodelay.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do jack_lsp | grep -q "jack_delay:out" && break; sleep 0.1; done
jack_connect jack_delay:out fb12:audio_in_1
jack_connect fb12:audio_out_1 jack_delay:in
sleep 3

if grep -q "total roundtrip latency" "$work/iodelay.log"; then
  echo "jalv passes audio: $(grep 'total roundtrip latency' "$work/iodelay.log" | tail -1)"
  exit 0
fi
echo "no signal came back through the plug-in"
cat "$work/iodelay.log" | tail -5
exit 1
