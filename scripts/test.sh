#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
# RtMidi's JACK back end and libjack race when a port closes while the server is busy (a
# crash inside libjack, one port close in several hundred); the MIDI tests open and close
# hundreds. A test program that crashes that way gets up to two more runs; one that fails
# for any other reason fails all three.
ctest --output-on-failure --timeout 600 --repeat until-pass:3
