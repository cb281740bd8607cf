#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
# Each test program runs under tests/support/rowguard.cpp: a row that hangs stops its program
# with every thread's stack printed, and only a crash inside libjack (its race when a port
# closes, see the README) runs a program again, at most twice, saying so each time. Any other
# failure fails at once.
ctest --output-on-failure --timeout 600
