#!/usr/bin/env bash
# The Windows cases that run the cross-built programs under Wine, most of them against what the
# Linux build's tools say of the Linux modules. One case a run, in the tree's folder; ctest runs
# them (tests/windows/WineCases.cmake):
#   wine-cases.sh EMULATOR LINUX_BUILD CASE ARGUMENTS...
# EMULATOR is the tree's scripts/wine.sh, which runs each program the way this machine runs it;
# LINUX_BUILD the Linux build to compare with, unless the environment's SPARKFALL_LINUX_BUILD names
# another. The cases:
#   engine-checksum FILTER            the engine's seeded run gives the Linux checksum on every
#                                     update path the CPU has (the scalar one and SSE2 at least)
#   plugin-dump MODULE                plugin-dump.exe says what the Linux plugin-dump says
#   win-render MODULE MIN_LIT [--core]
#                                     win-render.exe drives it through WGL (a 4.1 core-profile
#                                     context with --core): its dump equals the Linux
#                                     `plugin-dump --instance`, MIN_LIT percent of the last frame
#                                     lit
#   host-check MODULE [--failing ID]  ffgl-host.exe check passes every check, or every check but
#                                     the one ID, which fails as the module is known to
#   host-info MODULE                  ffgl-host.exe info --json says what the Linux tool says
#   host-render MODULE MIN_LIT        ffgl-host.exe render writes frames and a contact sheet
#   host-faults PLUGIN [--strict] [--not-failing ID] [-- CHECK-OPTIONS...]
#                                     ffgl-host.exe check finds the planted faults the Linux tool
#                                     finds in the Linux build, ID aside; both given the options
#                                     after -- (--only GROUP, --frame-budget MS)
#   host-hang                         a hanging call fails its check, the run goes on
#   host-modules                      check with no plugin exits 2; with two, a summary each and
#                                     the higher status
#   host-check-options PLUGIN [FRAMES_PLUGIN]
#                                     check --in-process gives PLUGIN the results the children give,
#                                     each FAIL line ending with the command that repeats that one
#                                     check; --repeat names the flaky plugin's changed outcome;
#                                     --skip-file leaves out what it names; --frames draws each of
#                                     FRAMES_PLUGIN's frames N times (it records them)
#   host-fuzz MODULE                  ffgl-host.exe fuzz survives the runs of the Linux tests, as
#                                     many calls as the Linux tool makes
#   host-fuzz-rare                    ffgl-host.exe fuzz finds the rare crash with the seed of the
#                                     Linux tests, at the same call, with the same calls, the
#                                     exception named; the seed and the Linux tool's saved calls
#                                     replay it
#   host-any-path                     a module loads from a folder of any characters
#   host-linux-only                   play and --audio say they are Linux-only
# Each case runs on one Xvfb display (wine.sh's), and writes its files (dumps, logs, frames) to
# TEST_WINDOWS_OUT (default test-windows) in the tree. The programs' output goes to files too, not
# pipes: a program that starts a prefix's session starts Wine's helper processes, which keep its
# output open until the session ends, and a pipe would wait for them.
# Exit status: 0 passed, 1 failed, 77 skipped (a 32-bit program on a machine that runs none, or no
# Linux build to compare with), saying why.
set -euo pipefail

if [[ $# -lt 3 ]]; then
  echo "usage: wine-cases.sh EMULATOR LINUX_BUILD CASE ARGUMENTS..." >&2
  exit 2
fi
ALL_ARGUMENTS=("$@")
EMULATOR=$1
LINUX=${SPARKFALL_LINUX_BUILD:-$2}
CASE=$3
shift 3
OUT=${TEST_WINDOWS_OUT:-test-windows}
SHOW_SECONDS=${WIN_RENDER_SECONDS:-6}
CHECK_FRAME=$(dirname "$0")/../../scripts/check-frame.py

win() { "$EMULATOR" "$@"; }  # win PROGRAM.exe ARGUMENTS...: a program of the tree under Wine

# needs_windows PROGRAM...: skips the case where this machine does not run the programs.
needs_windows() {
  local program
  for program in "$@"; do
    "$EMULATOR" --runs "$program" || exit 77
  done
}

# needs_linux FILE...: skips the case where the Linux build has not got the files to compare with.
needs_linux() {
  local file
  for file in "$@"; do
    [[ -n $LINUX && -e $LINUX/$file ]] && continue
    echo "skipped: no Linux build with $file at '$LINUX' to compare with (make build, or name one" \
      "in SPARKFALL_LINUX_BUILD)"
    exit 77
  done
}

# check NAME COMMAND...: one of the case's checks; the case fails when one does, after all ran.
FAILED=0
check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name"
  else
    echo "FAILED: $name"
    FAILED=1
  fi
}

same_text() {  # same_text LINUX_FILE WINDOWS_FILE
  diff -u --label linux "$1" --label windows "$2"
}

lit() {  # lit FRAME MIN_PERCENT: at least MIN_PERCENT of the frame's pixels are not black
  python3 "$CHECK_FRAME" "$1" "$2"
}

engine_checksum() {
  local out passed
  needs_windows particles_tests.exe
  out=$OUT/engine-checksum.log
  win particles_tests.exe --gtest_filter="$1" >"$out" 2>&1 || { cat "$out"; return 1; }
  grep -E '^\[ +(OK|SKIPPED) +\]' "$out"
  passed=$(grep -cE '^\[ +OK +\]' "$out" || true)
  echo "$passed update paths give the Linux checksum (2 at least wanted)"
  [[ $passed -ge 2 ]]
}

dump_under_wine() {  # dump_under_wine MODULE OUT
  win plugin-dump.exe "$1.dll" >"$2"
}

plugin_dump() {
  local module=$1
  needs_windows plugin-dump.exe
  needs_linux plugin-dump "$module.so"
  rm -f "$OUT/$module.txt"
  "$LINUX/plugin-dump" "$LINUX/$module.so" >"$OUT/linux-$module.txt"
  check "plugin-dump.exe under Wine" dump_under_wine "$module" "$OUT/$module.txt"
  check "its dump equals the Linux dump" same_text "$OUT/linux-$module.txt" "$OUT/$module.txt"
}

render_under_wine() {  # render_under_wine MODULE: win-render's dump, messages, last frame
  local out=$OUT/$1 rc=0
  win win-render.exe --seconds "$SHOW_SECONDS" --frame "$out-frame.png" --dump "$out-render.txt" \
    "$1.dll" 2>"$out-render.log" || rc=$?
  cat "$out-render.log"
  return $rc
}

core_profile_context() {  # core_profile_context LOG: win-render's context was 4.1 core or later
  local line
  line=$(grep -m 1 'OpenGL .* (Core Profile)' "$1") || { cat "$1"; return 1; }
  echo "${line#win-render: }"
  [[ $line =~ OpenGL\ ([0-9]+)\.([0-9]+) ]] &&
    ((BASH_REMATCH[1] > 4 || (BASH_REMATCH[1] == 4 && BASH_REMATCH[2] >= 1)))
}

win_render() {
  local module=$1 min_lit=$2 core=${3:-}
  needs_windows win-render.exe
  needs_linux plugin-dump "$module.so"
  rm -f "$OUT/$module-frame.png" "$OUT/$module-render.txt" "$OUT/$module-render.log"
  "$LINUX/plugin-dump" --instance "$LINUX/$module.so" >"$OUT/linux-$module-instance.txt"
  check "win-render drives it through WGL" render_under_wine "$module"
  [[ $core == --core ]] &&
    check "win-render's context is an OpenGL 4.1 core profile" \
      core_profile_context "$OUT/$module-render.log"
  check "win-render's dump equals the Linux instance dump" \
    same_text "$OUT/linux-$module-instance.txt" "$OUT/$module-render.txt"
  check "the last frame is not black" lit "$OUT/$module-frame.png" "$min_lit"
}

host() { win ffgl-host.exe "$@"; }  # host ARGUMENTS...: ffgl-host.exe of the tree

# host_check MODULE [--failing ID]: every check passes, exit status 0; or the one check ID fails,
# and no other, exit status 1
host_check() {
  local log=$OUT/$1-check.log expected='' rc=0
  [[ ${2:-} == --failing ]] && expected=$3
  needs_windows ffgl-host.exe
  host check "$1.dll" >"$log" 2>&1 || rc=$?
  tail -n 1 "$log"
  if [[ -z $expected ]]; then
    [[ $rc -eq 0 ]] && grep -q ', 0 failed ' "$log" || { cat "$log"; return 1; }
    return 0
  fi
  echo "exit status $rc, failing: $(failing_ids "$log" | tr '\n' ' ')"
  [[ $rc -eq 1 && $(failing_ids "$log") == "$expected" ]] || { cat "$log"; return 1; }
}

host_info() {  # info --json, the module's name aside
  local json=$OUT/$1-info.json
  needs_windows ffgl-host.exe
  needs_linux ffgl-host "$1.so"
  host info --json "$1.dll" >"$json" || return 1
  diff -u --label linux <("$LINUX/ffgl-host" info --json "$LINUX/$1.so" | grep -v '"module"') \
    --label windows <(tr -d '\r' <"$json" | grep -v '"module"')
}

# host_render MODULE MIN_LIT: four seconds' frames, MIN_LIT percent of the last lit, and the
# contact sheet. Two shoots make sure the last frame holds a burst: the automatic launches alone,
# at random times, can leave it dark.
host_render() {
  local out=$OUT/$1-frames frames
  needs_windows ffgl-host.exe
  rm -rf "$out"
  host render "$1.dll" --seconds 4 --fps 10 --size 320x180 --at 1.5:shoot --at 2.5:shoot \
    --out "$out" || return 1
  frames=$(find "$out/frames" -name 'frame-*.png' | wc -l)
  echo "$frames frames"
  [[ $frames -eq 40 && -s $out/contact-sheet.png ]] &&
    lit "$(find "$out/frames" -name 'frame-*.png' | sort | tail -n 1)" "$2"
}

failing_ids() {  # failing_ids LOG: the ids of the failed checks, sorted, one a line
  sed -n 's/^FAIL .*(\(breaks hosts\|breaks some hosts\|robustness\), \([^)]*\))\r\?$/\2/p' "$1" |
    LC_ALL=C sort
}

# host_faults PLUGIN [--strict] [--not-failing ID]: the exit status and the failing checks the
# Linux tool gives the Linux build (ID aside), crashes reported as crashes with the exception
# named.
host_faults() {
  local plugin=$1 strict='' not_failing=none rc=0 linux_rc=0 options=()
  shift
  while [[ $# -gt 0 ]]; do
    case $1 in
      --strict) strict=--strict ;;
      --not-failing) not_failing=$2; shift ;;
      --) shift; options=("$@"); break ;;
    esac
    shift
  done
  local name=$plugin${strict:+-strict}
  [[ ${#options[@]} -gt 0 ]] && name+=$(printf -- '-%s' "${options[@]#--}")
  local log=$OUT/$name-check.log linux=$OUT/linux-$name-check.log
  needs_windows ffgl-host.exe
  needs_linux ffgl-host "$plugin.so"
  "$LINUX/ffgl-host" check $strict "${options[@]}" "$LINUX/$plugin.so" >"$linux" 2>&1 ||
    linux_rc=$?
  host check $strict "${options[@]}" "$plugin.dll" >"$log" 2>&1 || rc=$?
  tail -n 1 "$log"
  echo "exit status $rc (Linux: $linux_rc)"
  diff -u --label linux <(failing_ids "$linux" | grep -vxF "$not_failing") \
    --label windows <(failing_ids "$log") || return 1
  if grep -q 'plugin crashed (signal' "$linux"; then
    grep -q 'plugin crashed (exception 0x[0-9A-F]*, ' "$log" || { echo "no crash named"; return 1; }
  fi
  [[ $rc -eq $linux_rc && $rc -ne 2 ]]
}

host_hang() {  # a hanging call fails its check, the run goes on
  local log=$OUT/ffglFaultyPlugin-hang.log rc=0
  needs_windows ffgl-host.exe
  FFGL_FAULTY_HANG=1 host check ffglFaultyPlugin.dll --timeout 2 >"$log" 2>&1 || rc=$?
  grep -m 1 'no answer within 2 s' "$log" || { cat "$log"; return 1; }
  tail -n 1 "$log"
  [[ $rc -eq 1 ]]
}

host_modules() {  # no plugin: 2, saying so; two plugins: a summary each, the higher status
  local log=$OUT/modules.log rc=0
  needs_windows ffgl-host.exe
  host check >"$log" 2>&1 || rc=$?
  [[ $rc -eq 2 ]] && grep -q '^ffgl-host: no plugin given' "$log" ||
    { echo "no plugin: $rc $(<"$log")"; return 1; }
  rc=0
  host check ffglSdkFaults.dll ffglFaultyPlugin.dll >"$log" 2>&1 || rc=$?
  grep ' checks, ' "$log"
  [[ $rc -eq 1 && $(grep -c ' checks, ' "$log") -eq 2 ]]
}

# The fuzz runs of the Linux tests (tests/tools/ffgl-host/FuzzTest.cpp): four of 150 calls from
# the seed 27; the rare crash comes in the fourth, the run of seed 30.
FUZZ_RUNS=(--seed 27 --runs 4 --calls 150)

# fail_lines LOG: the FAIL lines, without the line ends Windows writes.
fail_lines() { tr -d '\r' <"$1" | grep '^FAIL  '; }

# host_check_options PLUGIN [FRAMES_PLUGIN]: check --in-process, --repeat, --skip-file, --frames
OPTIONS_GROUPS=codes,strings,gl-state
host_check_options() {
  local plugin=$1 frames_plugin=${2:-} children=$OUT/options-children.log here=$OUT/options-here.log
  local first id log rc=0
  needs_windows ffgl-host.exe
  # Three groups are enough to tell the two ways apart, and take a third of the time.
  host check "$plugin.dll" --only "$OPTIONS_GROUPS" >"$children" 2>&1 || true
  host check "$plugin.dll" --only "$OPTIONS_GROUPS" --in-process >"$here" 2>&1 || true
  diff -u --label children <(tr -d '\r' <"$children") \
    --label in-process <(tr -d '\r' <"$here" | sed 's/  repeat: .*//') || return 1
  if fail_lines "$here" | grep -v -- '  repeat: .* check .* --in-process --only [^ ]*$'; then
    echo "a FAIL line in process without the command that repeats it"
    return 1
  fi
  first=$(fail_lines "$here" | head -n 1)
  if [[ -n $first ]]; then
    id=${first##* --only }
    id=${id//[\"\']/}  # an item's id comes quoted
    log=$OUT/options-repeated.log
    host check "$plugin.dll" --in-process --only "$id" >"$log" 2>&1 || rc=$?
    [[ $rc -eq 1 && $(fail_lines "$log" | wc -l) -eq 1 ]] || { cat "$log"; return 1; }
    echo "in process, $(fail_lines "$here" | wc -l) failures as in children; $id repeated alone"
  fi
  log=$OUT/options-flaky.log
  rm -f "$OUT/flaky-count"
  rc=0
  FFGL_FLAKY_COUNT=$OUT/flaky-count host check ffglFlaky.dll --only codes.unknown --repeat 3 \
    >"$log" 2>&1 || rc=$?
  tr -d '\r' <"$log" | grep -x '  ffgl1.codes.unknown: failed in run 2 (.*), passed in runs 1 and 3' ||
    { cat "$log"; return 1; }
  [[ $rc -eq 1 ]] || return 1
  log=$OUT/options-skipped.log
  printf '# known faults\nffgl1.codes.unknown  # answers 0\n\n  gl-state.blending\n' \
    >"$OUT/skip.txt"
  host check ffglFaultyPlugin.dll --only codes,gl-state --skip-file "$OUT/skip.txt" >"$log" 2>&1 ||
    true
  if failing_ids "$log" | grep -xE 'ffgl1\.(codes\.unknown|gl-state\.blending)'; then
    echo "--skip-file left them in"
    return 1
  fi
  failing_ids "$log" | grep -qx 'ffgl1.gl-state.viewport' || { cat "$log"; return 1; }
  echo "--skip-file: $(failing_ids "$log" | wc -l) other failures left"
  [[ -z $frames_plugin ]] && return 0
  local once=$OUT/frames-once.txt four=$OUT/frames-four.txt
  rm -f "$once" "$four"
  FFGL_TEST_RECORD=$once host check "$frames_plugin.dll" --only gl-state.blending >/dev/null 2>&1 ||
    return 1
  FFGL_TEST_RECORD=$four host check "$frames_plugin.dll" --only gl-state.blending --frames 4 \
    >/dev/null 2>&1 || return 1
  echo "--frames 4: $(wc -l <"$four") frames where $(wc -l <"$once") were drawn"
  [[ $(wc -l <"$once") -gt 0 && $(wc -l <"$four") -eq $((4 * $(wc -l <"$once"))) ]]
}

# fuzz_summary LOG: the last line without the module's name, which differs between the systems
fuzz_summary() { tail -n 1 "$1" | tr -d '\r' | sed 's/^[^:]*: //'; }

host_fuzz() {  # host_fuzz MODULE: the runs of the Linux tests survived, the same calls made
  local log=$OUT/$1-fuzz.log linux=$OUT/linux-$1-fuzz.log
  needs_windows ffgl-host.exe
  needs_linux ffgl-host "$1.so"
  "$LINUX/ffgl-host" fuzz "$LINUX/$1.so" "${FUZZ_RUNS[@]}" >"$linux" 2>&1 || { cat "$linux"; return 1; }
  host fuzz "$1.dll" "${FUZZ_RUNS[@]}" >"$log" 2>&1 || { cat "$log"; return 1; }
  tail -n 1 "$log"
  diff -u --label linux <(fuzz_summary "$linux") --label windows <(fuzz_summary "$log")
}

# failed_call LOG: the FAIL line up to the call that failed, without the reason, which each
# system words its own way; call_failed LOG: the failing call's number and text alone
failed_call() { fail_lines "$1" | head -n 1 | sed 's/^\(FAIL  .*"\): .*/\1/'; }
call_failed() { failed_call "$1" | sed 's/^FAIL  .*: call \([0-9]*\) of [0-9]*, /\1 /'; }

host_fuzz_rare() {  # the rare crash found and replayed as on Linux, the exception named
  local log=$OUT/rare-fuzz.log linux=$OUT/linux-rare-fuzz.log rc=0 linux_rc=0
  needs_windows ffgl-host.exe
  needs_linux ffgl-host ffglRareCrash.so
  "$LINUX/ffgl-host" fuzz "$LINUX/ffglRareCrash.so" "${FUZZ_RUNS[@]}" \
    --save "$OUT/linux-rare-calls.txt" >"$linux" 2>&1 || linux_rc=$?
  host fuzz ffglRareCrash.dll "${FUZZ_RUNS[@]}" --save "$OUT/rare-calls.txt" >"$log" 2>&1 || rc=$?
  fail_lines "$log"
  echo "exit status $rc (Linux: $linux_rc)"
  [[ $rc -eq 1 && $linux_rc -eq 1 ]] || { cat "$log"; return 1; }
  diff -u --label linux <(failed_call "$linux") --label windows <(failed_call "$log") || return 1
  fail_lines "$log" | grep -q 'plugin crashed (exception 0xC0000005, ' || return 1
  # The same calls, but for the header that names the module.
  diff -u --label linux <(grep -v '^#' "$OUT/linux-rare-calls.txt") \
    --label windows <(grep -v '^#' "$OUT/rare-calls.txt") || return 1
  echo "the same $(grep -vc '^#' "$OUT/rare-calls.txt") calls as on Linux"
  local replay
  for replay in 30 "$OUT/linux-rare-calls.txt"; do
    rc=0
    host fuzz ffglRareCrash.dll --reproduce "$replay" --calls 150 >"$OUT/rare-replay.log" 2>&1 ||
      rc=$?
    echo "--reproduce $replay: $(fail_lines "$OUT/rare-replay.log")"
    [[ $rc -eq 1 ]] || { cat "$OUT/rare-replay.log"; return 1; }
    diff <(call_failed "$log") <(call_failed "$OUT/rare-replay.log") || return 1
  done
}

# host_any_path: a module in a folder whose name is not in the system's code page loads (the
# command line read as UTF-16, the module loaded by its wide name)
host_any_path() {
  local folder="$OUT/Plug-ins ✦ Ünïcode" log
  needs_windows ffgl-host.exe
  mkdir -p "$folder"
  cp ffglSparkfall.dll "$folder/"
  log=$OUT/any-path.log
  host info "$folder/ffglSparkfall.dll" >"$log" || { cat "$log"; return 1; }
  grep -m 1 '^Plugin ' "$log"
}

host_linux_only() {  # play and --audio answer 2, saying so
  local rc=0 log=$OUT/linux-only.log
  needs_windows ffgl-host.exe
  host play ffglSparkfall.dll >"$log" 2>&1 || rc=$?
  [[ $rc -eq 2 ]] && grep -q "not available on Windows" "$log" ||
    { echo "play: $rc $(<"$log")"; return 1; }
  rc=0
  host render ffglSparkfall.dll --audio sound.wav >"$log" 2>&1 || rc=$?
  [[ $rc -eq 2 ]] && grep -q "not available on Windows" "$log" ||
    { echo "--audio: $rc $(<"$log")"; return 1; }
  echo "play and --audio: exit status 2, Linux only"
}

run_case() {
  case $CASE in
    engine-checksum)
      check "the engine's seeded run gives the Linux checksum" engine_checksum "$@" ;;
    plugin-dump) plugin_dump "$@" ;;
    win-render) win_render "$@" ;;
    host-check) check "ffgl-host.exe check passes every check" host_check "$@" ;;
    host-info) check "ffgl-host.exe info --json says what the Linux tool says" host_info "$@" ;;
    host-render)
      check "ffgl-host.exe render writes lit frames and a contact sheet" host_render "$@" ;;
    host-faults) check "ffgl-host.exe check finds its faults as on Linux" host_faults "$@" ;;
    host-hang) check "ffgl-host.exe check cuts off a hanging plugin" host_hang ;;
    host-modules)
      check "ffgl-host.exe check needs a plugin and takes several" host_modules ;;
    host-check-options)
      check "ffgl-host.exe check --in-process, --repeat, --skip-file, --frames" \
        host_check_options "$@" ;;
    host-fuzz) check "ffgl-host.exe fuzz survives the runs the Linux tool makes" host_fuzz "$@" ;;
    host-fuzz-rare)
      check "ffgl-host.exe fuzz finds and replays the rare crash as on Linux" host_fuzz_rare ;;
    host-any-path)
      check "ffgl-host.exe loads a module from a path of any characters" host_any_path ;;
    host-linux-only) check "ffgl-host.exe play and --audio are Linux-only" host_linux_only ;;
    *) echo "wine-cases.sh: unknown case $CASE" >&2; exit 2 ;;
  esac
}

# Under one Xvfb display for the whole case: re-run on one of wine.sh's own unless on one already.
if [[ -z ${DISPLAY:-} || ${SPARKFALL_WINE_DISPLAY:-} != "$DISPLAY" ]]; then
  exec "$EMULATOR" --display bash "$0" "${ALL_ARGUMENTS[@]}"
fi
mkdir -p "$OUT"
run_case "$@"
exit $FAILED
