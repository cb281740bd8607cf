#!/usr/bin/env bash
# Runs `padcraft-cli identify` RUNS times (200 by default) against the virtual module over a
# private JACK server while CPU hogs keep the cores busy, and counts the answers.
# Usage: bench/identify-under-load.sh [RUNS]   (after scripts/test.sh or scripts/build.sh)
# HOGS (2), PERIOD (256 frames) and JACKD_NICE (unset: the server at normal priority) vary it.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200}
export JACK_DEFAULT_SERVER="padcraft-identify-bench-$$" JACK_NO_START_SERVER=1 PADCRAFT_MIDI_API=jack
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# As the tests and scripts/run.sh run it.
${JACKD_NICE:+nice -n $JACKD_NICE} jackd -n "$JACK_DEFAULT_SERVER" --sync --no-realtime -t 2000 -d dummy -r 48000 -p ${PERIOD:-256} \
  >"$work/jackd.log" 2>&1 &
pids+=($!)
sleep 1
build/padcraft-module --memory "$work/memory.bin" >"$work/module.log" 2>&1 &
pids+=($!)
sleep 1
for _ in $(seq ${HOGS:-2}); do
  sh -c 'while :; do :; done' &
  pids+=($!)
done
answered=0
for ((run = 1; run <= runs; run++)); do
  if build/padcraft-cli identify >"$work/out" 2>"$work/err"; then
    answered=$((answered + 1))
  else
    echo "run $run: $(tail -1 "$work/err")"
  fi
done
echo "$answered of $runs identify runs answered, with ${HOGS:-2} CPU hogs running"
[ "$answered" -eq "$runs" ]
