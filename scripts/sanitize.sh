#!/usr/bin/env bash
# Builds the project and all of its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (or $ASAN_BUILD_DIR) and runs every test there, leak checking on:
#   scripts/sanitize.sh          builds, then runs the tests;
#   scripts/sanitize.sh build    only builds (scripts/suite.sh runs the tests beside other work);
#   scripts/sanitize.sh run      only runs the tests of the tree built before.
#
# The build is a debug build optimised a little (-O1, as the sanitizers' authors advise), which
# keeps the overnight show to minutes. Every report ends the test that caused it: address errors
# and leaks by ASan's exit status, undefined behaviour (float-to-int overflow included) by
# -fno-sanitize-recover. What is left out or not leak-checked, and why, is listed below; nothing
# of ours is suppressed.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${ASAN_BUILD_DIR:-build-asan}
jobs=${JOBS:-$(nproc)}
step=${1:-all}
case $step in
  all | build | run) ;;
  *) echo "sanitize: the step is build or run (or none for both), not '$step'" >&2; exit 2 ;;
esac
if [[ $step != run ]]; then
  # The build-asan preset (CMakePresets.json) holds the compiler and linker flags.
  cmake --preset build-asan -B "$dir" >/dev/null
  cmake --build "$dir" -j "$jobs"
fi
[[ $step == build ]] && exit 0

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
# shellcheck source=machine.sh
source scripts/machine.sh
if ! machine_runs_leak_checker; then
  echo "sanitize: leak checking skipped: $MACHINE_WHY; every other check runs"
  ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}
fi
# The test programs also keep the leak check off the sanitizer's record of dynamic TLS, which
# misreads this glibc's blocks (tests/robustness/LeakCheckAtEnd.cpp says how and why).
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# ffgl-host, which tools_host_tests runs as a process, ends its headless GL context before it
# exits; that terminates the EGL display and unloads Mesa's driver, after which the three blocks
# only the driver's static data pointed at look leaked, from a module no longer loaded, which no
# suppression can name. Its tests run with every check but the leak check. The two that load a
# plugin built to crash expect ffgl-host to name the signal, which the sanitizers report first
# (the planted null store ends the plugin's process with status 1), so they run in the normal
# build only.
not_leak_checked_label='^tools_host_tests$'
planted_crashes='^(HostCheck\.FindsEveryPlantedFaultAndGoesOnAfterACrash|HostRender\.ReportsACrashOfThePluginAsSuch)$'

status=0
ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE "$not_leak_checked_label" || status=1
ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L "$not_leak_checked_label" \
  -E "$planted_crashes" || status=1
exit $status
