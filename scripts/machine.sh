#!/usr/bin/env bash
# What this machine offers that the suite depends on, found out by trying it rather than by
# reading version numbers. Sourced by the scripts that need an answer (each asks once per run);
# run on its own it prints the report that .ci/run starts with:
#   scripts/machine.sh
# Each probe answers through its exit status and leaves the reason for a "no" in MACHINE_WHY.
# TEST_WINDOWS_32BIT=no makes machine_runs_32bit answer no on any machine: test-windows then
# takes the way of a kernel without 32-bit support, which is how that way is tested here.

MACHINE_WHY=

# A static i386 Linux program of 93 bytes that only exits with status 42: whether the kernel runs
# 32-bit x86 programs at all, before anything 32-bit (Wine's 32-bit half) is installed.
machine_runs_32bit() {
  if [[ ${TEST_WINDOWS_32BIT:-auto} == no ]]; then
    MACHINE_WHY="TEST_WINDOWS_32BIT=no stands in for a kernel without 32-bit support"
    return 1
  fi
  local probe status=0
  probe=$(mktemp)
  printf '%b' \
    '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
    '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' \
    '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00' \
    '\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08' \
    '\x00\x80\x04\x08\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00' \
    '\x00\x10\x00\x00\x31\xdb\xb3\x2a\x31\xc0\x40\xcd\x80' >"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null || status=$?
  rm -f "$probe"
  [[ $status -eq 42 ]] && return 0
  MACHINE_WHY="the kernel runs no 32-bit x86 programs (a static i386 program did not start)"
  return 1
}

machine_has_avx2() {
  grep -qw avx2 /proc/cpuinfo 2>/dev/null && return 0
  MACHINE_WHY="the CPU has no AVX2"
  return 1
}

# This compiler's thread sanitizer maps its shadow memory at fixed places, which a high
# address-space randomisation setting overlaps; programs run without randomisation (setarch -R)
# where the machine allows it.
machine_runs_without_aslr() {
  setarch "$(uname -m)" -R true 2>/dev/null && return 0
  MACHINE_WHY="setarch -R cannot turn address-space randomisation off here (vm.mmap_rnd_bits=$(
    cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo '?'))"
  return 1
}

# The leak checker stops the program's threads through ptrace; a machine that forbids it (a
# sandbox's seccomp rules, Yama's ptrace_scope 3) ends every leak-checked program with a fatal
# error. Tried on a one-line program that leaks one block.
machine_runs_leak_checker() {
  local dir out
  command -v gcc >/dev/null || { MACHINE_WHY="no gcc to try it with"; return 1; }
  dir=$(mktemp -d)
  printf '#include <stdlib.h>\nvoid* volatile kept;\nint main(void) { kept = malloc(7); kept = 0; return 0; }\n' \
    >"$dir/leak.c"
  if ! gcc -fsanitize=address -g -o "$dir/leak" "$dir/leak.c" 2>"$dir/log"; then
    MACHINE_WHY="gcc cannot build with -fsanitize=address: $(head -n 1 "$dir/log")"
    rm -rf "$dir"
    return 1
  fi
  out=$(ASAN_OPTIONS=detect_leaks=1 "$dir/leak" 2>&1 || true)
  rm -rf "$dir"
  [[ $out == *"detected memory leaks"* ]] && return 0
  MACHINE_WHY="the leak checker cannot stop threads here: $(grep -m 1 -i 'fatal\|error' <<<"$out" ||
    echo 'it found no planted leak')"
  return 1
}

# machine_line LABEL PROBE YES NO_PREFIX: one line of the report.
machine_line() {
  local label=$1 probe=$2 yes=$3
  if "$probe"; then
    printf '  %-22s %s\n' "$label" "$yes"
  else
    printf '  %-22s no: %s\n' "$label" "$MACHINE_WHY"
  fi
}

machine_report() {
  echo "This machine, for the suite:"
  printf '  %-22s %s\n' "cores" "$(nproc)"
  machine_line "32-bit programs" machine_runs_32bit \
    "yes: test-windows runs the 32-bit Windows builds under Wine too"
  machine_runs_32bit ||
    echo "    skipped: the 32-bit Windows test programs, plugin-dump and win-render under Wine" \
      "(their files are still checked)"
  machine_line "AVX2" machine_has_avx2 "yes: the engine's AVX2 path is tested"
  machine_has_avx2 || echo "    skipped: the engine's AVX2 path (its tests report SKIPPED)"
  machine_line "no-ASLR runs" machine_runs_without_aslr \
    "yes: the thread-sanitizer build runs (under setarch -R)"
  machine_runs_without_aslr || echo "    skipped: the thread-sanitizer build's tests"
  machine_line "leak checker" machine_runs_leak_checker \
    "yes: the sanitizer build and the fuzzer check for leaks"
  machine_runs_leak_checker ||
    echo "    skipped: leak checking in the sanitizer build (its other checks run)"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -uo pipefail
  machine_report
fi
