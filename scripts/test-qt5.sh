#!/usr/bin/env bash
# Builds everything against Qt 5 into build-qt5/ and runs the tests that need no MIDI system
# (the MIDI ones run on the default Qt 6 build).
set -euo pipefail
cd "$(dirname "$0")/.."
PADCRAFT_QT_MAJOR=5 scripts/install-deps.sh
cmake -S . -B build-qt5 -DPADCRAFT_QT_MAJOR=5 -DPADCRAFT_WERROR=ON
cmake --build build-qt5 -j "$(nproc)"
cd build-qt5
ctest --output-on-failure --timeout 600 -LE midi
