#!/usr/bin/env bash
# Builds the tests again under the sanitizers and runs them:
#   build-asan: every test under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer;
#   build-tsan: the tests of the transfer worker, the MIDI ports and the deliveries between their
#               threads under ThreadSanitizer.
# Any report fails the run. Suppressions (third-party code only) are in tests/sanitizers/.
# ThreadSanitizer writes its reports to build-tsan/sanitizer-reports/ (the virtual module's too),
# and a report there fails the run even when a rerun of the test program passed
# (tests/sanitizers/tsan-judge.awk tells which reports are left to the rerun rule).
# Usage: scripts/sanitize.sh [address|thread]...   (both when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
# On Qt 5: the suppressions and the judge of ThreadSanitizer's reports name its uninstrumented
# internals (libQt5Core).
PADCRAFT_QT_MAJOR=5 scripts/install-deps.sh
suppressions="$PWD/tests/sanitizers"
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(address thread)

# The tests that cross threads: the worker, its clock and the session, the queued deliveries
# from the MIDI system's threads, concurrent sends, the whole editor against the module, and two
# writers of one kit library, and the monitor's tap, recorded on every thread that sends or hears.
thread_tests=(tst_qworkthread tst_modulesession tst_kitjobs tst_midiports tst_incoming
  tst_transfercompletion tst_endtoend tst_editing tst_kitsmenu tst_kitlibrary tst_librarypanel
  tst_monitorpanel)

for kind in "${kinds[@]}"; do
  dir="build-${kind:0:1}san"
  cmake -S . -B "$dir" -DPADCRAFT_QT_MAJOR=5 -DPADCRAFT_SANITIZE="$kind" -DPADCRAFT_WERROR=ON >/dev/null
  case "$kind" in
    address)
      cmake --build "$dir" -j"$(nproc)"
      export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:fast_unwind_on_malloc=0
      export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
      export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
      # The format and install checks test no code of ours.
      selection=(-E '^(format|install)$')
      ;;
    thread)
      cmake --build "$dir" -j"$(nproc)" --target padcraft-module padcraft-rowguard soundnames \
        "${thread_tests[@]}"
      reports="$PWD/$dir/sanitizer-reports"
      rm -rf "$reports"
      mkdir -p "$reports"
      # A report does not stop its program: the judge below reads every report, and fails the
      # run on any race with a frame of ours. Stopping at the first one would fail a program on
      # a race inside Qt's own threads (QFileDialog's file-info gatherer moving its memory under
      # a futex-based QMutex that ThreadSanitizer cannot see), which the judge knows for Qt's.
      export TSAN_OPTIONS="suppressions=$suppressions/tsan.supp:halt_on_error=0:exitcode=0:second_deadlock_stack=1:log_path=$reports/tsan"
      selection=(-R "^($(IFS='|'; echo "${thread_tests[*]}"))\$")
      ;;
    *) echo "Unknown sanitizer: $kind" >&2; exit 2 ;;
  esac
  echo "== Tests under the $kind sanitizer"
  # Same rerun rule as scripts/test.sh (the row guard's): only a crash inside libjack's close
  # race gets reruns, and a sanitizer report is no crash of that kind, so it fails every run. A race, though,
  # may not show again on the rerun: its report, kept in a file, still fails this one.
  started=$SECONDS
  status=0
  (cd "$dir" && ctest --output-on-failure --timeout 900 "${selection[@]}") ||
    status=$?
  echo "== $kind sanitizer tests took $((SECONDS - started)) s"
  if [ "$kind" = thread ]; then
    # A program that hangs or crashes (libjack's close race) ends in QtTest's fatal-signal
    # handler, which formats its message in the handler ("signal-unsafe call"), and may leave
    # JACK's client threads behind ("thread leak"); the rerun rule judges those programs.
    # Every other report fails the run.
    found=$(grep -l "WARNING: ThreadSanitizer" "$reports"/* 2>/dev/null || true)
    failing=""
    for file in $found; do
      echo "== $file"
      cat "$file"
      if ! awk -f tests/sanitizers/tsan-judge.awk "$file"; then
        failing="$failing $file"
      fi
    done
    if [ -n "$failing" ]; then
      echo "ThreadSanitizer reported races in:$failing; the run fails." >&2
      exit 1
    fi
  fi
  [ "$status" -eq 0 ] || exit "$status"
done
