#!/usr/bin/env bash
# Configures and builds Padcraft into build/ (the editor is build/padcraft).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DPADCRAFT_WERROR=ON "$@"
cmake --build build -j "$(nproc)"
