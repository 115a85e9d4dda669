#!/usr/bin/env bash
# The plugMain fuzzer of fuzz/: builds it with clang in build-fuzz/ (or $FUZZ_BUILD_DIR), then
#   scripts/fuzz.sh corpus          runs every input of fuzz/corpus once, for both plugins,
#                                   drawing with Mesa's real software driver and checking each
#                                   input for leaks;
#   scripts/fuzz.sh run SECONDS     fuzzes for SECONDS, starting from a copy of fuzz/corpus kept in
#                                   build-fuzz/corpus, which collects what the fuzzer finds. Each
#                                   plugin is fuzzed by processes of its own, side by side, on that
#                                   one corpus (the input's first byte says whose it is), and each
#                                   worker checks for leaks once, at its end, instead of after
#                                   every input. The FFGL 1.5 plugin's process draws with Mesa's no-op
#                                   driver (GALLIUM_NOOP=1), which runs every GL call of the plugin
#                                   but rasterizes nothing; the FFGL 2 plugin's with the real
#                                   software driver, since the no-op driver never frees the shader
#                                   programs an FFGL 2 instance links and the process would run
#                                   out of memory. Their lines are marked "ffgl15:" and "ffgl2:".
#                                   The fuzzing itself runs in worker processes that libFuzzer
#                                   replaces every few minutes at most (its -fork mode): the no-op
#                                   driver keeps some of the vertex data of every draw, about 4 MB
#                                   a second, which would take a single process past its memory
#                                   limit within a quarter of an hour. Inputs that run fast are
#                                   tried more often than slow ones (up to 30 times), which makes
#                                   several times as many inputs a second for the same coverage.
# FUZZ_WORKERS=N runs N worker processes per plugin side by side (1 without it). A crash, a
# sanitizer report, a hang (an input running past 30 s) or running out of memory ends the run
# with a non-zero status and leaves the input in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

# libFuzzer takes 0 seconds for no limit at all.
if [[ ${1:-} == run ]] && ! [[ ${2:-} =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: SECONDS is a whole number of seconds above 0, not '${2:-}'" >&2
  exit 2
fi

if [[ -n ${FUZZ_WORKERS:-} ]] && ! [[ $FUZZ_WORKERS =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: FUZZ_WORKERS is a number of processes above 0, not '$FUZZ_WORKERS'" >&2
  exit 2
fi

dir=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${JOBS:-$(nproc)}
# A tree configured from fuzz/ alone, as the fuzzer once was built, cannot be reconfigured from
# the project's root: start it afresh.
if [[ -f $dir/CMakeCache.txt ]] &&
   ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$dir/CMakeCache.txt"; then
  echo "fuzz: $dir was configured from another source folder; configuring it afresh"
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
# The build-fuzz preset (CMakePresets.json) holds the compiler and the instrumentation.
cmake --preset build-fuzz -B "$dir" >/dev/null
cmake --build "$dir" -j "$jobs"

fuzzer="$dir/sparkfall_plugmain_fuzzer"
symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
[[ -n "$symbolizer" ]] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
# intercept_tls_get_addr=0: the leak check keeps off the sanitizer's record of dynamic TLS, which
# it can misread and crash on (tests/robustness/LeakCheckAtEnd.cpp says how).
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0"
# shellcheck source=machine.sh
source scripts/machine.sh
if ! machine_runs_leak_checker; then
  echo "fuzz: leak checking skipped: $MACHINE_WHY; every other check runs"
  ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}
fi
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$dir/artifacts"
# -close_fd_mask=1: the plugin's one message ("No param!") goes to standard output; keep it out.
common=(-timeout=30 -rss_limit_mb=4096 -close_fd_mask=1 "-artifact_prefix=$dir/artifacts/")

case "${1:-}" in
  corpus)
    echo "fuzz-corpus: every input of fuzz/corpus once"
    "$fuzzer" "${common[@]}" fuzz/corpus/*
    ;;
  run)
    seconds=$2  # checked above
    mkdir -p "$dir/corpus"
    cp -n fuzz/corpus/* "$dir/corpus/"
    # Fork mode would go on past a hang or an out-of-memory unless told not to.
    workers=("-fork=${FUZZ_WORKERS:-1}" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)
    echo "fuzz: $seconds s on $dir/corpus ($(ls "$dir/corpus" | wc -l) inputs)," \
      "${FUZZ_WORKERS:-1} worker process(es) per plugin"
    # One plugin's process, its lines marked with its name; the status is the fuzzer's.
    fuzz_one() {
      local module=$1
      shift
      env "$@" SPARKFALL_FUZZ_MODULE="$module" "$fuzzer" "${common[@]}" "${workers[@]}" \
        -detect_leaks=0 -entropic_scale_per_exec_time=1 -max_total_time="$seconds" "$dir/corpus" 2>&1 |
        sed -u "s/^/$module: /" | tee "$dir/fuzz-$module.log"
    }
    # The inputs a plugin's workers ran, from the last progress line ("#N: cov: ..."); 0 when
    # there was none.
    inputs_of() {
      sed -n 's/^[a-z0-9]*: #\([0-9]*\): cov:.*/\1/p' "$dir/fuzz-$1.log" | tail -n 1 | grep . ||
        echo 0
    }
    summary() {
      local elapsed=$((SECONDS - started)) ffgl15_inputs ffgl2_inputs
      ((elapsed > 0)) || elapsed=1
      ffgl15_inputs=$(inputs_of ffgl15)
      ffgl2_inputs=$(inputs_of ffgl2)
      echo "fuzz: $((ffgl15_inputs + ffgl2_inputs)) inputs in $elapsed s," \
        "$(((ffgl15_inputs + ffgl2_inputs) / elapsed)) a second:" \
        "ffgl15 $((ffgl15_inputs / elapsed))/s, ffgl2 $((ffgl2_inputs / elapsed))/s"
    }
    started=$SECONDS
    fuzz_one ffgl15 GALLIUM_NOOP=1 \
      LSAN_OPTIONS="suppressions=$PWD/fuzz/noop-driver.supp:print_suppressions=0" &
    ffgl15=$!
    # Two rasterizer threads are plenty for a framebuffer of two by two pixels; more would take
    # the cores the other process runs on.
    fuzz_one ffgl2 LP_NUM_THREADS=2 &
    ffgl2=$!
    status=0
    wait "$ffgl15" || status=1
    wait "$ffgl2" || status=1
    summary
    exit $status
    ;;
  *)
    echo "usage: scripts/fuzz.sh corpus | run SECONDS" >&2
    exit 2
    ;;
esac
