#!/usr/bin/env bash
# The Linux suite once the normal build is made (`make test` runs it after the format check and
# the build): the normal build's tests, then the sanitizer build's tests with the
# thread-sanitizer suite and the fuzzer running beside them.
#
# Why beside: most of the sanitizer suite's time is one test, the eight-hour show, which keeps one
# core busy for a quarter of an hour or more while the rest of that suite is done within minutes.
# Run one after the other, the thread-sanitizer build, its tests and the fuzzer would then wait
# for a core that sits idle; beside it they take that core, and a machine of two cores finishes
# the suite in the time of the sanitizer build and its long show. They run at a lower priority
# than the sanitizer suite, whose long show is the one that sets the end. Every part runs to its
# end whatever another part does (a failed sanitizer build leaves out only its suite), and the
# summary names each part's result and time.
#
# Environment: JOBS (parallel jobs, default nproc), FUZZ_CI_SECONDS (default 45).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_CI_SECONDS:-45}
results=()
failed=0

# run_part NAME COMMAND...: runs COMMAND, then notes its result and time for the summary.
run_part() {
  local name=$1 started=$SECONDS status=0
  shift
  "$@" || status=$?
  note_part "$name" "$status" $((SECONDS - started))
  return "$status"
}

note_part() {  # note_part NAME STATUS SECONDS
  local verdict=passed
  if [[ $2 -ne 0 ]]; then
    verdict="FAILED (status $2)"
    failed=1
  fi
  results+=("$(printf '  %-26s %-20s %4d s' "$1" "$verdict" "$3")")
}

run_part "tests" ctest --preset build -j "$jobs"
sanitize=
if run_part "sanitizer build" env JOBS="$jobs" scripts/sanitize.sh build; then
  # The sanitizer suite, its lines marked, beside the rest; its status comes back through a file
  # since the pipe's status is sed's.
  sanitize_status=$(mktemp)
  sanitize_started=$SECONDS
  (
    status=0
    JOBS=$jobs scripts/sanitize.sh run || status=$?
    echo "$status" >"$sanitize_status"
  ) 2>&1 | sed -u 's/^/sanitize: /' &
  sanitize=$!
fi

run_part "thread-sanitizer suite" nice -n 10 env JOBS="$jobs" scripts/tsan.sh
run_part "fuzzer corpus" nice -n 10 env JOBS="$jobs" scripts/fuzz.sh corpus
run_part "fuzzing ${fuzz_seconds} s" nice -n 10 env JOBS="$jobs" scripts/fuzz.sh run "$fuzz_seconds"

if [[ -n $sanitize ]]; then
  wait "$sanitize"
  note_part "sanitizer suite" "$(cat "$sanitize_status" 2>/dev/null || echo 1)" \
    $((SECONDS - sanitize_started))
  rm -f "$sanitize_status"
fi

echo "suite:"
printf '%s\n' "${results[@]}"
exit $failed
