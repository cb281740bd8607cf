#!/usr/bin/env bash
# Builds everything against Qt 6 into build-qt6/ and runs the tests that need no MIDI system
# (the MIDI ones run on the default Qt 5 build and under the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
PADCRAFT_QT_MAJOR=6 scripts/install-deps.sh
cmake -S . -B build-qt6 -DPADCRAFT_QT_MAJOR=6 -DPADCRAFT_WERROR=ON
cmake --build build-qt6 -j "$(nproc)"
cd build-qt6
ctest --output-on-failure --timeout 600 -LE midi
