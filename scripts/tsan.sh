#!/usr/bin/env bash
# Builds the test programs that drive plugin instances, and the one that drives them from two
# threads at once, with ThreadSanitizer in build-tsan/ (or $TSAN_BUILD_DIR), and runs them: every
# report of a data race ends the test that caused it.
#
# This compiler's ThreadSanitizer maps its shadow memory at fixed addresses, which the kernel's
# address-space randomisation at a high setting (vm.mmap_rnd_bits above 28 or so) may have taken
# already: it then stops at start ("unexpected memory mapping"). The programs therefore run
# without randomisation (setarch -R); where the machine forbids that, as a container without the
# personality system call may, the run is skipped with the reason, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${TSAN_BUILD_DIR:-build-tsan}
jobs=${JOBS:-$(nproc)}
# The instance tests of the adapters, of many instances in one host and of the plugin driver, and
# the shows on two threads. The rest of the suite makes one instance on one thread at a time.
programs=(host_adapter_tests robustness_instances_tests support_driver_tests
          robustness_threads_tests)
# All but one: the eight-layer cycles of robustness_instances_tests run on one thread, where the
# sanitizer has no second thread of ours to find a race with, only the GL driver's threads, which
# every test here that draws meets as well (the shows on four threads above all). Under it they took
# 6 to 7 minutes of one core for each module, most of the suite's time on a machine of two cores;
# the normal and the address-sanitizer builds run them in full.
one_thread_only='^Modules/ManyInstances\.'

no_randomisation=(setarch "$(uname -m)" -R)
if ! reason=$("${no_randomisation[@]}" true 2>&1); then
  echo "tsan: skipped: the tests cannot run without address-space randomisation here" \
    "(setarch -R: ${reason:-refused})"
  exit 0
fi

# The build-tsan preset (CMakePresets.json) holds the compiler and linker flags.
cmake --preset build-tsan -B "$dir" >/dev/null
cmake --build "$dir" -j "$jobs" --target "${programs[@]}"

# halt_on_error: the first report ends the program, so that the test fails; second_deadlock_stack:
# a lock-order report names both orders.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
labels="^($(IFS='|'; echo "${programs[*]}"))\$"
"${no_randomisation[@]}" ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L "$labels" \
  -E "$one_thread_only"
