#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz (clang 14, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each on a fresh copy of its seed corpus. Fails when any target finds something.
#
#   fuzz/smoke.sh                    every target for 30 seconds
#   fuzz/smoke.sh 600                every target for 10 minutes
#   fuzz/smoke.sh 600 fuzz_incoming  one target
#
# The runs write their log to build-fuzz/fuzz-logs/<target>.log, their corpus to
# build-fuzz/fuzz-corpus/<target> and anything they find to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_incoming fuzz_session fuzz_chunkreply fuzz_identify fuzz_soundnames
  fuzz_kitfile fuzz_monitor)

scripts/install-deps.sh
# libFuzzer and the sanitizer runtimes come with the compiler's own version of compiler-rt.
missing=()
for package in clang-14 libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Installing ${missing[*]} needs root" >&2; exit 1; }
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=$root/build-fuzz
mkdir -p "$build"
if ! { CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DPADCRAFT_FUZZ=ON -DBUILD_TESTING=OFF \
    -DPADCRAFT_WERROR=ON && cmake --build "$build" -j2; } >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log"
  echo "The fuzz build failed: $build/build.log" >&2
  exit 1
fi

mkdir -p "$build/fuzz-logs" "$build/findings"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1"
failed=()
for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  log=$build/fuzz-logs/$target.log
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "$root/fuzz/corpus/$target/"* "$corpus/"
  echo "$target: ${seconds}s"
  # fuzz_incoming reads the sound-name files from its working directory, the build directory.
  if (cd "$build" && timeout $((seconds + 300)) "$build/fuzz/$target" \
      -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
      -dict="$root/fuzz/${target#fuzz_}.dict" -artifact_prefix="$build/findings/$target-" \
      "$corpus") >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true
  else
    failed+=("$target")
    echo "$target FAILED; the end of $log:"
    tail -n 40 "$log"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (inputs in $build/findings)" >&2
  exit 1
fi
echo "No findings."
