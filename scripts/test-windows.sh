#!/usr/bin/env bash
# Proves the Windows builds (build-win32, build-win64) under Wine, against the Linux build:
#  1. each module DLL is PE32/i386 or PE32+/x86-64, exports plugMain alone (the FFGL 2 module
#     ffglSparkfall2, 64-bit only, plugMain and SetLogCallback) and imports only DLLs that every
#     Windows machine has; the 32-bit objects are compiled for SSE2 arithmetic;
#  2. every cross-built test program passes under Wine (ctest runs them through `wine`), the
#     engine's seeded run among them with the Linux checksum;
#  3. plugin-dump of each DLL under Wine prints what plugin-dump prints for the Linux module;
#  4. under Xvfb, win-render drives each DLL through a WGL context for a few seconds (a 4.1
#     core-profile one made with wglCreateContextAttribsARB for the FFGL 2 module, a
#     compatibility one for the others): its dump, the instance's display texts included, equals
#     the Linux `plugin-dump --instance`, and the saved last frame is not black;
#  5. under Xvfb, ffgl-host.exe of each tree: `check` passes every check on our DLLs; on the
#     Windows builds of the test plugins with planted faults it catches each fault (crashes named
#     by their exception, a hang cut off), with the exit statuses and the failing checks of the
#     Linux tool on the Linux builds; `info --json` says what the Linux tool says; `render` writes
#     frames and a contact sheet, the last frame not black.
# It first finds out whether this machine runs 32-bit programs (scripts/machine.sh). Where it does,
# Wine runs both halves in one WoW64 prefix, and the 64-bit-only way below is then tried too, as
# one more check. Where it does not, Wine's 32-bit half is not installed, Wine's 64-bit loader runs
# the 64-bit programs in a 64-bit-only prefix, the 32-bit DLLs get every check that only reads
# their files, and each check that would run 32-bit code is reported as skipped, with the reason.
# A skipped check never fails the run; a failed one does.
# Usage: scripts/test-windows.sh   (after the Linux and Windows builds; `make test-windows`)
# Environment: BUILD_DIR (the Linux build, default build), WINEPREFIX (default
# ~/.wine-sparkfall, or ~/.wine-sparkfall-win64 for the 64-bit-only prefix), WIN_RENDER_SECONDS
# (default 6), JOBS (parallel test programs, default the number of cores), TEST_WINDOWS_32BIT=no
# (take the 64-bit-only way on any machine), TEST_WINDOWS_64BIT_PREFIX (the prefix of that way
# when it is tried as one more check; default ~/.wine-sparkfall-win64).
set -euo pipefail
cd "$(dirname "$0")/.."

LINUX_BUILD=${BUILD_DIR:-build}
SHOW_SECONDS=${WIN_RENDER_SECONDS:-6}
JOBS=${JOBS:-$(nproc)}
# The products, and the stand-in the tools are tested on; FFGL 2 hosts are 64-bit only.
declare -A MODULES=([build-win32]="ffglSparkfall ffglStandIn"
                    [build-win64]="ffglSparkfall ffglSparkfall2 ffglStandIn")
declare -A MIN_LIT=([ffglSparkfall]=0.01 [ffglSparkfall2]=0.01 [ffglStandIn]=99)  # percent of lit pixels in the last frame
declare -A EXPORTS=([ffglSparkfall2]="SetLogCallback plugMain")  # sorted; the others export plugMain alone
ENGINE_TEST="*Reproducibility.SeededShowGivesTheSameChecksumOnEveryTarget/*"  # on every update path
ALLOWED_IMPORTS="kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll winmm.dll opengl32.dll glu32.dll"

# shellcheck source=machine.sh
source scripts/machine.sh
# Where the results go under each build tree; the 64-bit-only check below uses another folder.
OUT=${TEST_WINDOWS_OUT:-test-windows}
if machine_runs_32bit; then
  RUNS_32BIT=yes
  SKIP_32BIT_WHY=
  WAY="this machine runs 32-bit programs: both halves under Wine, in a WoW64 prefix"
  DEFAULT_WINEPREFIX=$HOME/.wine-sparkfall
  # The launcher starts the 32-bit loader and hands 64-bit programs on to the 64-bit one.
  export SPARKFALL_WINE=wine
else
  RUNS_32BIT=no
  SKIP_32BIT_WHY=$MACHINE_WHY
  WAY="$SKIP_32BIT_WHY: 64-bit programs only, in a 64-bit-only prefix; the 32-bit runs are skipped"
  # A prefix of its own: a WoW64 prefix made on another machine is not taken for this one, nor
  # the other way round.
  DEFAULT_WINEPREFIX=$HOME/.wine-sparkfall-win64
  # Debian's `wine` launcher starts the 32-bit loader first; the 64-bit one lives outside PATH.
  export SPARKFALL_WINE=/usr/lib/wine/wine64 WINELOADER=/usr/lib/wine/wine64 WINEARCH=win64
fi
export WINEPREFIX=${WINEPREFIX:-$DEFAULT_WINEPREFIX}
# Marks a prefix this script made, so that it may make it again; a prefix of the user's own is
# never removed.
PREFIX_MARK=.made-by-sparkfall-test-windows
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="  # no offers to install Mono or Gecko into the prefix

triple_of() { [[ $1 == build-win32 ]] && echo i686-w64-mingw32 || echo x86_64-w64-mingw32; }
results() { echo "$1/$OUT/results"; }
# Wine as this machine runs it: the launcher, or the 64-bit loader alone (scripts/wine.sh is what
# ctest runs the cross-built test programs with).
wine_run() { "$SPARKFALL_WINE" "$@"; }
# Whether a build tree's programs can run here.
runs_here() { [[ $1 == build-win64 || $RUNS_32BIT == yes ]]; }

# check BUILD_DIR NAME COMMAND...: runs one check quietly, records PASS or FAIL with its output.
check() {
  local dir=$1 name=$2 log
  shift 2
  log=$(mktemp)
  if "$@" >"$log" 2>&1; then
    echo "PASS $name" | tee -a "$(results "$dir")"
    [[ -s $log ]] && tail -n 1 "$log" | sed 's/^/    /'
  else
    echo "FAIL $name" | tee -a "$(results "$dir")"
    sed 's/^/    /' "$log"
  fi
  rm -f "$log"
}

# check_run BUILD_DIR NAME COMMAND...: a check that runs the tree's Windows code; where this machine
# cannot run it, it is recorded as skipped with the reason.
check_run() {
  if runs_here "$1"; then
    check "$@"
  else
    echo "SKIP $2 (runs 32-bit code)" | tee -a "$(results "$1")"
  fi
}

pe_format() {  # pe_format DLL TRIPLE: the architecture the file is built for
  local expected=pei-x86-64
  [[ $2 == i686-* ]] && expected=pei-i386
  "$2-objdump" -f "$1" | grep -q "file format $expected" || { "$2-objdump" -f "$1"; return 1; }
}

only_entry_exported() {  # only_entry_exported DLL TRIPLE MODULE: the module's entry points alone
  local names wanted=${EXPORTS[$3]:-plugMain}
  names=$("$2-objdump" -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^\s\+\[ *[0-9]*\] //p' | LC_ALL=C sort | tr '\n' ' ')
  echo "exports: $names(wanted: $wanted)"
  [[ "${names% }" == "$wanted" ]]
}

only_system_imports() {  # only_system_imports DLL TRIPLE
  local name ok=0
  for name in $("$2-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    echo "imports $name"
    [[ " $ALLOWED_IMPORTS " == *" $name "* ]] || { echo "  not a system DLL"; ok=1; }
  done
  return $ok
}

# no_emulated_thread_locals DLL TRIPLE: the module keeps its per-thread pointers in Win32 TLS
# indices (src/platform/runtime/ThreadPointer.h), not in MinGW's emulated thread_local, whose
# blocks a host's threads would lose when it unloads the module; the C++ runtime's own exception
# state is the one emulated thread-local allowed.
no_emulated_thread_locals() {
  local names
  names=$("$2-nm" "$1" | sed -n 's/^.*__emutls_v\.\(.*\)$/\1/p' | LC_ALL=C sort -u)
  echo "emulated thread-locals: ${names:-none}"
  [[ -z $(echo "$names" | grep -vx '_ZZN12_GLOBAL__N_110get_globalEvE6global' | grep .) ]]
}

stdcall_entry() {  # stdcall_entry DLL: the 32-bit plugMain pops its 12 bytes of arguments itself
  local rets
  rets=$(i686-w64-mingw32-objdump -d --no-show-raw-insn "$1" |
    awk '/^[0-9a-f]+ <_plugMain@12>:$/ {inside = 1; next} /^[0-9a-f]+ <.*>:$/ {inside = 0}
         inside && /\tret/ {sub(/^.*\tret/, "ret"); print}' | sort | uniq -c)
  echo "plugMain returns with: ${rets:-nothing found}"
  [[ -n $rets && $(echo "$rets" | wc -l) -eq 1 && $rets == *'ret    $0xc' ]]
}

sse2_everywhere() {  # sse2_everywhere BUILD_DIR: every compile command asks for SSE2 arithmetic
  local commands sse
  commands=$(grep -c '"command"' "$1/compile_commands.json")
  sse=$(grep '"command"' "$1/compile_commands.json" | grep -c -- '-msse2 -mfpmath=sse' || true)
  echo "$sse of $commands compile commands use -msse2 -mfpmath=sse"
  [[ $commands -gt 0 && $sse -eq $commands ]]
}

same_dump() {  # same_dump LINUX_DUMP WINDOWS_DUMP
  diff -u --label linux "$1" --label windows "$2"
}

dump_under_wine() {  # dump_under_wine BUILD_DIR MODULE OUT
  (cd "$1" && wine_run plugin-dump.exe "$2.dll") >"$3"
}

render_under_wine() {  # render_under_wine BUILD_DIR MODULE: win-render's dump, messages, last frame
  local out="$OUT/$2" rc=0
  (cd "$1" && wine_run win-render.exe --seconds "$SHOW_SECONDS" --frame "$out-frame.png" \
                                  --dump "$out-render.txt" "$2.dll" 2>"$out-render.log") || rc=$?
  cat "$1/$out-render.log" >&2
  return $rc
}

core_profile_context() {  # core_profile_context LOG: win-render's context was 4.1 core or later
  local line
  line=$(grep -m 1 'OpenGL .* (Core Profile)' "$1") || { cat "$1"; return 1; }
  echo "${line#win-render: }"
  [[ $line =~ OpenGL\ ([0-9]+)\.([0-9]+) ]] &&
    (( BASH_REMATCH[1] > 4 || (BASH_REMATCH[1] == 4 && BASH_REMATCH[2] >= 1) ))
}

# engine_checksum BUILD_DIR: the engine's seeded run gives the Linux checksum on every update path
# the CPU has (the scalar reference and SSE2 at least); a filter that matches no test fails.
engine_checksum() {
  local out passed
  out=$(cd "$1" && wine_run particles_tests.exe --gtest_filter="$ENGINE_TEST" 2>&1) || { echo "$out"; return 1; }
  grep -E '^\[ +(OK|SKIPPED) +\]' <<<"$out"
  passed=$(grep -cE '^\[ +OK +\]' <<<"$out" || true)
  [[ $passed -ge 2 ]]
}

# ffgl-host.exe's checks. Our DLLs, and the test plugins with planted faults of each tree's FFGL
# versions (FFGL 2 hosts are 64-bit only).
declare -A HOST_MODULES=([build-win32]="ffglSparkfall" [build-win64]="ffglSparkfall ffglSparkfall2")
# A 32-bit plugMain answers 32 bits: the stale upper half that the faulty plugin's 64-bit builds
# leave in an answer has no place there, so that check passes in the 32-bit build.
declare -A WORD_SIZE_ONLY=([build-win32]="ffgl1.parameters.type-beyond")
declare -A FAULTY_PLUGINS=([build-win32]="ffglFaultyPlugin ffglSdkFaults"
                           [build-win64]="ffglFaultyPlugin ffglSdkFaults ffglFaultyPlugin2 ffglSdkFaults2")

host_under_wine() {  # host_under_wine BUILD_DIR ARGUMENTS...: ffgl-host.exe run in the tree
  local dir=$1
  shift
  (cd "$dir" && wine_run ffgl-host.exe "$@")
}

failing_ids() {  # failing_ids LOG: the ids of the failed checks, sorted, one a line
  sed -n 's/^FAIL .*(\(breaks hosts\|breaks some hosts\|robustness\), \([^)]*\))\r\?$/\2/p' "$1" |
    LC_ALL=C sort
}

host_checks_all() {  # host_checks_all BUILD_DIR MODULE: every check passes, exit status 0
  local log=$1/$OUT/$2-check.log
  host_under_wine "$1" check "$2.dll" >"$log" 2>&1 || { cat "$log"; return 1; }
  tail -n 1 "$log"
  grep -q ', 0 failed ' "$log"
}

# host_catches_faults BUILD_DIR PLUGIN [--strict]: the exit status and the failing checks the Linux
# tool gives the Linux build, crashes reported as crashes with the exception named.
host_catches_faults() {
  local dir=$1 plugin=$2 strict=${3:-} name=$2${3:+-strict} rc=0 linux_rc=0
  local log=$dir/$OUT/$name-check.log linux=$dir/$OUT/linux-$name-check.log
  "$LINUX_BUILD/ffgl-host" check $strict "$LINUX_BUILD/$plugin.so" >"$linux" 2>&1 || linux_rc=$?
  host_under_wine "$dir" check $strict "$plugin.dll" >"$log" 2>&1 || rc=$?
  tail -n 1 "$log"
  echo "exit status $rc (Linux: $linux_rc)"
  diff -u --label linux <(failing_ids "$linux" | grep -vxF "${WORD_SIZE_ONLY[$dir]:-none}") \
    --label windows <(failing_ids "$log") || return 1
  if grep -q 'plugin crashed (signal' "$linux"; then
    grep -q 'plugin crashed (exception 0x[0-9A-F]*, ' "$log" || { echo "no crash named"; return 1; }
  fi
  [[ $rc -eq $linux_rc && $rc -ne 2 ]]
}

host_cuts_off_a_hang() {  # host_cuts_off_a_hang BUILD_DIR: a hanging call fails its check, the run goes on
  local log=$1/$OUT/ffglFaultyPlugin-hang.log rc=0
  FFGL_FAULTY_HANG=1 host_under_wine "$1" check ffglFaultyPlugin.dll --timeout 2 >"$log" 2>&1 ||
    rc=$?
  grep -m 1 'no answer within 2 s' "$log" || { cat "$log"; return 1; }
  tail -n 1 "$log"
  [[ $rc -eq 1 ]]
}

host_info_as_on_linux() {  # host_info_as_on_linux BUILD_DIR MODULE: info --json, the module's name aside
  local json=$1/$OUT/$2-info.json
  host_under_wine "$1" info --json "$2.dll" >"$json" || return 1
  diff -u --label linux <("$LINUX_BUILD/ffgl-host" info --json "$LINUX_BUILD/$2.so" | grep -v '"module"') \
    --label windows <(tr -d '\r' <"$json" | grep -v '"module"')
}

# host_renders BUILD_DIR MODULE: four seconds' frames, the first bursts lit in the last, and the
# contact sheet
host_renders() {
  local out=$OUT/$2-frames frames
  rm -rf "${1:?}/$out"
  host_under_wine "$1" render "$2.dll" --seconds 4 --fps 10 --size 320x180 --out "$out" || return 1
  frames=$(find "$1/$out/frames" -name 'frame-*.png' | wc -l)
  echo "$frames frames"
  [[ $frames -eq 40 && -s $1/$out/contact-sheet.png ]] &&
    python3 scripts/check-frame.py "$(find "$1/$out/frames" -name 'frame-*.png' | sort | tail -n 1)" \
      "${MIN_LIT[$2]}"
}

# host_loads_any_path BUILD_DIR: a module in a folder whose name is not in the system's code page
# loads (the command line read as UTF-16, the module loaded by its wide name)
host_loads_any_path() {
  local folder="$OUT/Plug-ins ✦ Ünïcode"
  mkdir -p "$1/$folder"
  cp "$1/ffglSparkfall.dll" "$1/$folder/"
  host_under_wine "$1" info "$folder/ffglSparkfall.dll" | grep -m 1 '^Plugin '
}

host_refuses_linux_only() {  # host_refuses_linux_only BUILD_DIR: play and --audio answer 2, saying so
  local rc=0 out
  out=$(host_under_wine "$1" play ffglSparkfall.dll 2>&1) || rc=$?
  [[ $rc -eq 2 && $out == *"not available on Windows"* ]] || { echo "play: $rc $out"; return 1; }
  rc=0
  out=$(host_under_wine "$1" render ffglSparkfall.dll --audio sound.wav 2>&1) || rc=$?
  [[ $rc -eq 2 && $out == *"not available on Windows"* ]] || { echo "--audio: $rc $out"; return 1; }
  echo "play and --audio: exit status 2, Linux only"
}

host_all() {
  local dir module plugin
  for dir in build-win32 build-win64; do
    for module in ${HOST_MODULES[$dir]}; do
      check_run "$dir" "$dir $module: ffgl-host.exe check passes every check" \
        host_checks_all "$dir" "$module"
      check_run "$dir" "$dir $module: ffgl-host.exe info --json says what the Linux tool says" \
        host_info_as_on_linux "$dir" "$module"
      check_run "$dir" "$dir $module: ffgl-host.exe render writes lit frames and a contact sheet" \
        host_renders "$dir" "$module"
    done
    for plugin in ${FAULTY_PLUGINS[$dir]}; do
      check_run "$dir" "$dir $plugin: ffgl-host.exe check finds its faults as on Linux" \
        host_catches_faults "$dir" "$plugin"
      [[ $plugin == ffglSdkFaults* ]] &&
        check_run "$dir" "$dir $plugin: with --strict its robustness failures count" \
          host_catches_faults "$dir" "$plugin" --strict
    done
    check_run "$dir" "$dir: ffgl-host.exe check cuts off a hanging plugin" host_cuts_off_a_hang "$dir"
    check_run "$dir" "$dir: ffgl-host.exe loads a module from a path of any characters" \
      host_loads_any_path "$dir"
    check_run "$dir" "$dir: ffgl-host.exe play and --audio are Linux-only" \
      host_refuses_linux_only "$dir"
  done
}

# The part that needs an X server; run by xvfb-run below.
render_all() {
  local dir module
  for dir in build-win32 build-win64; do
    for module in ${MODULES[$dir]}; do
      check_run "$dir" "$dir $module: win-render drives it through WGL" \
        render_under_wine "$dir" "$module"
      [[ $module == ffglSparkfall2 ]] &&
        check_run "$dir" "$dir $module: win-render's context is an OpenGL 4.1 core profile" \
          core_profile_context "$dir/$OUT/$module-render.log"
      check_run "$dir" "$dir $module: win-render's dump equals the Linux instance dump" \
        same_dump "$dir/$OUT/linux-$module-instance.txt" "$dir/$OUT/$module-render.txt"
      check_run "$dir" "$dir $module: the last frame is not black" \
        python3 scripts/check-frame.py "$dir/$OUT/$module-frame.png" "${MIN_LIT[$module]}"
    done
  done
  host_all
  # Wine's helper processes keep the X connection open; let them end before Xvfb does.
  wineserver -w
}

# prefix_runs PREFIX: a 64-bit program runs in the prefix, and a 32-bit one too where this machine
# runs them. A prefix left half-made (its creation cut short, or made before Wine's 32-bit half
# was installed) has the files that mark a prefix but cannot start one of them ("could not load
# kernel32.dll").
prefix_runs() {
  local bits cmd out
  for bits in 64 32; do
    [[ $bits == 32 && $RUNS_32BIT == no ]] && continue
    cmd='C:\windows\system32\cmd.exe'
    [[ $bits == 32 ]] && cmd='C:\windows\syswow64\cmd.exe'
    out=$(WINEPREFIX=$1 timeout 120 "$SPARKFALL_WINE" "$cmd" /c echo "sparkfall-wine-$bits" 2>&1) ||
      true
    WINEPREFIX=$1 wineserver -w
    [[ $out == *"sparkfall-wine-$bits"* ]] || return 1
  done
}

# Whether the prefix is ours to make again: it carries the mark, or it is the default prefix,
# which earlier versions of this script made without one.
prefix_is_ours() {
  [[ -e $1/$PREFIX_MARK || $1 == "$DEFAULT_WINEPREFIX" ]]
}

prefix_kind() { [[ $RUNS_32BIT == yes ]] && echo "64- and 32-bit" || echo "64-bit"; }

# Makes the prefix in a folder beside its place and moves it there only once the programs this
# machine runs (both bitnesses, or 64-bit ones alone) run in it, so that a failed or interrupted creation never leaves a prefix behind that
# a later run would take as ready. An existing prefix of ours that cannot run them is made again;
# one of the user's own is left as it is.
ensure_wine_prefix() {
  [[ -d $WINEPREFIX ]] && prefix_runs "$WINEPREFIX" && return 0
  if [[ -e $WINEPREFIX ]]; then
    if ! prefix_is_ours "$WINEPREFIX"; then
      echo "test-windows: the Wine prefix $WINEPREFIX cannot run the programs this machine runs" \
        "($(prefix_kind)), and this script did not make it; repair it, or unset WINEPREFIX to" \
        "use $DEFAULT_WINEPREFIX" >&2
      return 1
    fi
    echo "The Wine prefix $WINEPREFIX cannot run programs; making it again"
    rm -rf "$WINEPREFIX"
  fi
  echo "Creating the Wine prefix $WINEPREFIX ($(prefix_kind) programs)"
  local start=$SECONDS
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Staging folders of runs that were interrupted.
  rm -rf "$WINEPREFIX".partial.*
  staging=$(mktemp -d "$WINEPREFIX.partial.XXXXXX")
  staging_log=$(mktemp)
  trap 'rm -rf "$staging" "$staging_log"' EXIT
  if WINEPREFIX=$staging wine_run wineboot -i >"$staging_log" 2>&1 &&
     WINEPREFIX=$staging wineserver -w &&
     prefix_runs "$staging"; then
    touch "$staging/$PREFIX_MARK"
    mv "$staging" "$WINEPREFIX"
    rm -f "$staging_log"
    trap - EXIT
    echo "  took $((SECONDS - start)) s"
    return 0
  fi
  WINEPREFIX=$staging wineserver -k 2>/dev/null || true
  echo "test-windows: could not create a Wine prefix that runs programs; Wine said:" >&2
  sed 's/^/    /' "$staging_log" >&2
  rm -rf "$staging" "$staging_log"
  trap - EXIT
  return 1
}

# The 32-bit checks that only read files; every other build-win32 check runs code.
FILE_CHECKS='PE format|exports .* only|imports only system DLLs|no emulated thread-locals|plugMain is __stdcall|compiled for SSE2'

# The way a machine without 32-bit support takes, tried on this one with the 32-bit launcher made
# unavailable: a `wine` first on PATH that fails as it does on such a kernel. The run must pass with
# each check that runs 32-bit code skipped, and nothing else skipped.
sixty_four_bit_only_way() {
  local stub out=test-windows-64bit-only status=0 line
  stub=$(mktemp -d)
  printf '#!/bin/sh\necho "wine: exec: /usr/lib/wine/wine: Exec format error" >&2\nexit 126\n' \
    >"$stub/wine"
  chmod +x "$stub/wine"
  local prefix=()
  [[ -n ${TEST_WINDOWS_64BIT_PREFIX:-} ]] && prefix=("WINEPREFIX=$TEST_WINDOWS_64BIT_PREFIX")
  env -u WINEPREFIX -u SPARKFALL_WINE "${prefix[@]}" PATH="$stub:$PATH" TEST_WINDOWS_32BIT=no \
    TEST_WINDOWS_OUT=$out "$0" >"build-win64/$OUT/64bit-only.log" 2>&1 ||
    status=$?
  rm -rf "$stub"
  tail -n 1 "build-win64/$OUT/64bit-only.log"
  if [[ $status -ne 0 ]]; then
    grep -E '^(FAIL|test-windows:)' "build-win64/$OUT/64bit-only.log"
    return 1
  fi
  line=$(grep -E '^SKIP build-win64|^PASS build-win32' "build-win64/$out/results" \
    "build-win32/$out/results" | grep -vE "$FILE_CHECKS" || true)
  [[ -z $line ]] || { echo "ran or skipped the wrong checks: $line"; return 1; }
  grep -q '^SKIP build-win32' "build-win32/$out/results" || { echo "skipped nothing"; return 1; }
}

if [[ ${1:-} == --render ]]; then
  render_all
  exit 0
fi

start=$SECONDS
echo "test-windows: $WAY"
for module in ${MODULES[build-win64]}; do
  for file in "$LINUX_BUILD/$module.so" "$LINUX_BUILD/plugin-dump" "$LINUX_BUILD/ffgl-host"; do
    [[ -e $file ]] || { echo "test-windows: $file is missing; build Linux first (make build)" >&2; exit 2; }
  done
done
for dir in build-win32 build-win64; do
  for file in win-render.exe ffgl-host.exe; do
    [[ -e $dir/$file ]] || { echo "test-windows: $dir is not built; run make windows" >&2; exit 2; }
  done
  rm -rf "$dir/$OUT"
  mkdir -p "$dir/$OUT"
done

# Wine's 32-bit half (about 1.8 GB) only where it can run.
if [[ $RUNS_32BIT == yes ]]; then
  scripts/install-deps.sh windows
else
  scripts/install-deps.sh windows64
fi
ensure_wine_prefix || exit 2

for dir in build-win32 build-win64; do
  triple=$(triple_of "$dir")
  for module in ${MODULES[$dir]}; do
    dll=$dir/$module.dll
    check "$dir" "$dir $module: PE format" pe_format "$dll" "$triple"
    check "$dir" "$dir $module: exports ${EXPORTS[$module]:-plugMain} only" \
      only_entry_exported "$dll" "$triple" "$module"
    check "$dir" "$dir $module: imports only system DLLs" only_system_imports "$dll" "$triple"
    check "$dir" "$dir $module: no emulated thread-locals of ours" \
      no_emulated_thread_locals "$dll" "$triple"
  done
done
for dir in build-win32 build-win64; do
  check "$dir" "$dir ffgl-host.exe: imports only system DLLs" \
    only_system_imports "$dir/ffgl-host.exe" "$(triple_of "$dir")"
done
for module in ${MODULES[build-win32]}; do
  check build-win32 "build-win32 $module: plugMain is __stdcall" stdcall_entry "build-win32/$module.dll"
done
check build-win32 "build-win32: compiled for SSE2 arithmetic" sse2_everywhere build-win32

for dir in build-win32 build-win64; do
  if ! runs_here "$dir"; then
    echo "SKIP $dir: test programs (run 32-bit code)" | tee -a "$(results "$dir")"
  else
    echo "== $dir: test programs under Wine"
    if ctest --test-dir "$dir" --output-on-failure -j "$JOBS"; then
      echo "PASS $dir: test programs" >>"$(results "$dir")"
    else
      echo "FAIL $dir: test programs" >>"$(results "$dir")"
    fi
  fi
  check_run "$dir" "$dir: the engine's seeded run gives the Linux checksum" engine_checksum "$dir"
done

for dir in build-win32 build-win64; do
  for module in ${MODULES[$dir]}; do
    "$LINUX_BUILD/plugin-dump" "$LINUX_BUILD/$module.so" >"$dir/$OUT/linux-$module.txt"
    "$LINUX_BUILD/plugin-dump" --instance "$LINUX_BUILD/$module.so" \
      >"$dir/$OUT/linux-$module-instance.txt"
    check_run "$dir" "$dir $module: plugin-dump under Wine" \
      dump_under_wine "$dir" "$module" "$dir/$OUT/$module.txt"
    check_run "$dir" "$dir $module: its dump equals the Linux dump" \
      same_dump "$dir/$OUT/linux-$module.txt" "$dir/$OUT/$module.txt"
  done
done

echo "== win-render and ffgl-host.exe under Xvfb"
# A wineserver still running from the console programs has a desktop without an X display, on
# which no window can be made: let it end first.
wineserver -w
xvfb-run -a -s "-screen 0 1024x768x24" "$0" --render

if [[ $RUNS_32BIT == yes && $OUT == test-windows ]]; then
  echo "== the 64-bit-only way, as a machine without 32-bit support takes it"
  check build-win64 "the 64-bit-only way passes, its 32-bit runs skipped" sixty_four_bit_only_way
fi

count() { cat "build-win32/$OUT/results" "build-win64/$OUT/results" | grep -c "^$1" || true; }
passed=$(count PASS)
failed=$(count FAIL)
skipped=$(count SKIP)
echo "test-windows took $((SECONDS - start)) s; frames in build-win*/$OUT/"
grep -h '^FAIL' "build-win32/$OUT/results" "build-win64/$OUT/results" | sed 's/^/failed: /' || true
((skipped == 0)) || echo "skipped: $skipped checks that run 32-bit Windows code, since $SKIP_32BIT_WHY"
echo "test-windows: $passed passed, $failed failed, $skipped skipped"
[[ $failed -eq 0 ]]
