#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor. Without a display it starts a
# virtual X display (Xvfb) first, so the editor also runs on a headless machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  display=99
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
  echo "No display found: starting a virtual X display (Xvfb) as :$display."
  echo "Look at it with a VNC viewer or take screenshots, e.g. 'xwd -root -display :$display'."
  Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp &
  pids+=($!)
  export DISPLAY=":$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
  done
fi

build/padcraft "$@"
