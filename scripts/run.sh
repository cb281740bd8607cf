#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor on the built-in virtual drum module.
# Without a display it first starts a virtual X display (Xvfb); without an ALSA sequencer and
# without a running JACK server it first starts a JACK server with the dummy driver, so the
# editor and the module have a MIDI system to meet on. Everything it starts ends with the
# editor.
#
#   scripts/run.sh                 the editor on the virtual module
#   scripts/run.sh --real-module   the editor alone, for a module on a real MIDI port
set -euo pipefail
cd "$(dirname "$0")/.."
virtual_module=yes
if [ "${1:-}" = "--real-module" ]; then
  virtual_module=no
  shift
fi

scripts/install-deps.sh
scripts/build.sh

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM
logs=$(mktemp -d)

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=99
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
  echo "No display found: starting a virtual X display (Xvfb) as :$display."
  Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
  pids+=($!)
  export DISPLAY=":$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
  done
fi

if [ ! -e /dev/snd/seq ] && ! JACK_NO_START_SERVER=1 jack_lsp >/dev/null 2>&1; then
  echo "No ALSA sequencer and no JACK server: starting a JACK server with the dummy driver."
  jackd --sync --no-realtime -t 2000 -d dummy -r 48000 -p 256 >"$logs/jackd.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    JACK_NO_START_SERVER=1 jack_lsp >/dev/null 2>&1 && break
    sleep 0.1
  done
fi

if [ "$virtual_module" = yes ]; then
  memory="${XDG_DATA_HOME:-$HOME/.local/share}/padcraft/virtual-module.kits"
  mkdir -p "$(dirname "$memory")"
  build/padcraft-module --memory "$memory" >"$logs/module.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    grep -q "ready" "$logs/module.log" && break
    sleep 0.1
  done
  echo "Virtual drum module running; its kits are kept in $memory."
fi

# The editor reads the sound-name files from its working directory, which build/ is. It runs
# in the background so that a signal to this script still ends everything it started.
cd build
./padcraft "$@" &
editor=$!
pids+=("$editor")
status=0
wait "$editor" || status=$?
exit "$status"
