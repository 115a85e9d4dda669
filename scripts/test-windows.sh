#!/usr/bin/env bash
# Proves the Windows builds (build-win32, build-win64) under Wine, against the Linux build: it
# installs Wine, makes its prefix, and runs each tree's ctest, which holds the cross-built test
# programs and the Windows cases of tests/windows (each DLL's format, exports, imports,
# thread-locals, __stdcall entry and SSE2 code read from the files; the engine's checksum,
# plugin-dump, win-render and ffgl-host.exe run under Wine against the Linux tools on the Linux
# modules). One case alone: `ctest --test-dir build-win64 -R NAME` (docs/windows.md).
# How Wine runs here is scripts/wine.sh's choice: where this machine runs 32-bit programs, both
# halves in one WoW64 prefix, and the 64-bit-only way is then tried too, as one more check: this
# script runs itself again as on a machine without 32-bit support. Where it does not, Wine's 32-bit
# half is not installed, and every case that runs 32-bit code is skipped, with the reason (the
# 32-bit DLLs still get every case that reads their files). A skipped case never fails the run; a
# failed one does.
# Usage: scripts/test-windows.sh          (after the Linux and Windows builds; make test-windows)
#        scripts/test-windows.sh --prefix (the prefix alone: the trees' wine_prefix fixture)
# Environment: BUILD_DIR (the Linux build, default build), WINEPREFIX (default ~/.wine-sparkfall,
# or ~/.wine-sparkfall-win64 for the 64-bit-only prefix), WIN_RENDER_SECONDS (default 6), JOBS
# (tests side by side, default the number of cores), TEST_WINDOWS_32BIT=no (take the 64-bit-only
# way on any machine), TEST_WINDOWS_64BIT_PREFIX (the prefix of that way when it is tried as one
# more check; default ~/.wine-sparkfall-win64).
set -euo pipefail
cd "$(dirname "$0")/.."
SELF=$PWD/scripts/test-windows.sh
# shellcheck source=wine.sh
source scripts/wine.sh
wine_way

LINUX_BUILD=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
# Where the results go under each build tree; the 64-bit-only check uses another folder.
OUT=${TEST_WINDOWS_OUT:-test-windows}
TREES="build-win32 build-win64"
# Marks a prefix this script made, so that it may make it again; a prefix of the user's own is
# never removed.
PREFIX_MARK=.made-by-sparkfall-test-windows

bitnesses() { [[ $SPARKFALL_WINE_WAY == wow64 ]] && echo "64 32" || echo 64; }
prefix_kind() { [[ $SPARKFALL_WINE_WAY == wow64 ]] && echo "64- and 32-bit" || echo "64-bit"; }

# prefix_runs PREFIX: the probe of each bitness this machine runs starts in the prefix and says so;
# PROBE_SAID holds what a failing one said. A prefix left half-made (its creation cut short, made
# before Wine's 32-bit half was installed, or a system DLL lost since) has the files that mark a
# prefix, and starts Wine's built-in programs, but not one of ours.
prefix_runs() {
  local bits probe said status
  said=$(mktemp)
  for bits in $(bitnesses); do
    probe=build-win$bits/wine-probe.exe
    # Into a file: the helper processes that a program starting a prefix's session starts keep
    # its output open until the session ends, and a pipe would wait for them.
    status=0
    WINEPREFIX=$1 timeout 120 scripts/wine.sh "$probe" >"$said" 2>&1 || status=$?
    PROBE_SAID=$(<"$said")
    [[ $status -eq 0 && $PROBE_SAID == *"wine-probe: $bits-bit programs run,"* ]] || {
      PROBE_SAID="$probe: ${PROBE_SAID:-no answer}, exit status $status"
      rm -f "$said"
      return 1
    }
  done
  rm -f "$said"
}

# Whether the prefix is ours to make again: it carries the mark, or it is the way's default
# prefix, which earlier versions of this script made without one.
prefix_is_ours() {
  [[ -e $1/$PREFIX_MARK || $1 == "$SPARKFALL_WINE_HOME_PREFIX" ]]
}

# Makes the prefix in a folder beside its place and moves it there only once the probes run in it,
# so that a failed or interrupted creation never leaves a prefix behind that a later run would take
# as ready. An existing prefix of ours in which they do not run is made again; one of the user's
# own is left as it is.
ensure_wine_prefix() {
  [[ -d $WINEPREFIX ]] && prefix_runs "$WINEPREFIX" && return 0
  if [[ -e $WINEPREFIX ]]; then
    if ! prefix_is_ours "$WINEPREFIX"; then
      echo "test-windows: the Wine prefix $WINEPREFIX cannot run the programs this machine runs" \
        "($(prefix_kind)), and this script did not make it; repair it, or unset WINEPREFIX to" \
        "use $SPARKFALL_WINE_HOME_PREFIX. ${PROBE_SAID//$'\n'/ }" >&2
      return 1
    fi
    echo "The Wine prefix $WINEPREFIX cannot run our programs ($PROBE_SAID); making it again"
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  echo "Creating the Wine prefix $WINEPREFIX ($(prefix_kind) programs)"
  local start=$SECONDS staging staging_log
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Staging folders of runs that were interrupted.
  rm -rf "$WINEPREFIX".partial.*
  staging=$(mktemp -d "$WINEPREFIX.partial.XXXXXX")
  staging_log=$(mktemp)
  if WINEPREFIX=$staging "$SPARKFALL_WINE" wineboot -i >"$staging_log" 2>&1 &&
     WINEPREFIX=$staging wineserver -w &&
     prefix_runs "$staging"; then
    WINEPREFIX=$staging wineserver -w
    touch "$staging/$PREFIX_MARK"
    mv "$staging" "$WINEPREFIX"
    rm -f "$staging_log"
    echo "  took $((SECONDS - start)) s"
    return 0
  fi
  WINEPREFIX=$staging wineserver -k 2>/dev/null || true
  echo "test-windows: could not create a Wine prefix that runs our programs ($PROBE_SAID);" \
    "Wine said:" >&2
  sed 's/^/    /' "$staging_log" >&2
  rm -rf "$staging" "$staging_log"
  return 1
}

# The trees' wine_prefix fixture, and the first step of a run: the prefix made ready (once at a
# time: runs side by side wait for each other), on an Xvfb display as every Wine program here.
prefix_alone() {
  [[ ${SPARKFALL_WINE_PREFIX_READY:-} == "$WINEPREFIX" ]] &&
    { echo "The Wine prefix $WINEPREFIX: made ready by this run of test-windows"; return 0; }
  wine_has_display || exec scripts/wine.sh --display "$SELF" --prefix
  if ! command -v "$SPARKFALL_WINE" >/dev/null || ! command -v wineserver >/dev/null; then
    echo "test-windows: Wine is not installed; make test-windows installs it" >&2
    return 1
  fi
  local bits
  for bits in $(bitnesses); do
    [[ -e build-win$bits/wine-probe.exe ]] ||
      { echo "test-windows: build-win$bits is not built; run make windows" >&2; return 1; }
  done
  exec 9>"${TMPDIR:-/tmp}/sparkfall-wine-prefix-$(id -u)-${WINEPREFIX//\//_}.lock"
  flock 9
  ensure_wine_prefix || return 1
  echo "The Wine prefix $WINEPREFIX runs our $(prefix_kind) programs"
}

# results TREE: "pass NAME", "fail NAME" or "skip NAME REASON" for each test of the tree's last
# run, from its JUnit file; a skipped test's reason is its first line that starts with "skipped: ".
results() {
  python3 - "$1/$OUT/ctest.xml" <<'EOF'
import sys
import xml.etree.ElementTree as ElementTree

for case in ElementTree.parse(sys.argv[1]).iter("testcase"):
    skipped = case.find("skipped")
    if case.get("status") == "run":
        print("pass", case.get("name"))
    elif skipped is not None and skipped.get("message", "").startswith("SKIP_"):
        out = (case.findtext("system-out") or "").splitlines()
        why = next((line[9:] for line in out if line.startswith("skipped: ")), "no reason given")
        print("skip", case.get("name"), why)
    else:
        print("fail", case.get("name"))
EOF
}

# The prefix made ready, then each tree's ctest, all on one Xvfb display. A Windows program that
# starts the prefix's session starts Wine's helper processes, which keep its output open until the
# session ends, and ctest waits for a test's output to end: a program of Wine's own that waits
# for its input to end holds the session open meanwhile, its output going nowhere.
run_trees() {
  local tree keeper
  prefix_alone || return 2
  export SPARKFALL_WINE_PREFIX_READY=$WINEPREFIX
  exec {keeper}> >(exec "$SPARKFALL_WINE" cmd /c "set /p line=" >/dev/null 2>&1)
  for tree in $TREES; do
    echo "== $tree"
    ctest --test-dir "$tree" --output-on-failure -j "$JOBS" \
      --output-junit "$PWD/$tree/$OUT/ctest.xml" || true
  done
  exec {keeper}>&-
}

# The way a machine without 32-bit support takes, tried on this one with the 32-bit launcher made
# unavailable: a `wine` first on PATH that fails as it does on such a kernel. It runs beside the
# trees' run of this one, in a prefix and on a display of its own (sixty_four_bit_only_way_started),
# and must pass with exactly the 32-bit tree's tests that run Windows code skipped
# (sixty_four_bit_only_way_passed).
SIXTY_FOUR_OUT=test-windows-64bit-only
SIXTY_FOUR_LOG=build-win64/$OUT/64bit-only.log
sixty_four_bit_only_way_started() {
  local variable clean=(-u WINEPREFIX -u SPARKFALL_WINE_PREFIX_READY -u DISPLAY) prefix=()
  for variable in $WINE_WAY_VARIABLES; do clean+=(-u "$variable"); done
  SIXTY_FOUR_STUB=$(mktemp -d)
  printf '#!/bin/sh\necho "wine: exec: /usr/lib/wine/wine: Exec format error" >&2\nexit 126\n' \
    >"$SIXTY_FOUR_STUB/wine"
  chmod +x "$SIXTY_FOUR_STUB/wine"
  [[ -n ${TEST_WINDOWS_64BIT_PREFIX:-} ]] && prefix=("WINEPREFIX=$TEST_WINDOWS_64BIT_PREFIX")
  env "${clean[@]}" "${prefix[@]}" PATH="$SIXTY_FOUR_STUB:$PATH" TEST_WINDOWS_32BIT=no \
    TEST_WINDOWS_OUT=$SIXTY_FOUR_OUT "$SELF" >"$SIXTY_FOUR_LOG" 2>&1 &
  SIXTY_FOUR_PID=$!
}

sixty_four_bit_only_way_passed() {
  local status=0 out=$SIXTY_FOUR_OUT log=$SIXTY_FOUR_LOG wanted skipped
  wait "$SIXTY_FOUR_PID" || status=$?
  rm -rf "$SIXTY_FOUR_STUB"
  tail -n 1 "$log" | sed 's/^/    /'
  if [[ $status -ne 0 ]]; then
    grep -E '^(failed:|test-windows:)' "$log"
    return 1
  fi
  wanted=$(ctest --test-dir build-win32 -N -L '^wine$' -FA '.*' |
    sed -n 's/^ *Test *#[0-9]*: /build-win32 /p' | LC_ALL=C sort)
  skipped=$(for tree in $TREES; do
              OUT=$out results "$tree" | sed -n "s/^skip \([^ ]*\) .*/$tree \1/p"
            done | LC_ALL=C sort)
  [[ -n $wanted && $skipped == "$wanted" ]] && return 0
  echo "skipped other tests than the 32-bit tree's that run Windows code:"
  diff <(echo "$wanted") <(echo "$skipped")
  return 1
}

# The summary of both trees' runs and of the 64-bit-only check (its result in $1, when tried).
summary() {
  local all passed failed skipped
  all=$(for tree in $TREES; do
          [[ -s $tree/$OUT/ctest.xml ]] || { echo "fail $tree (ctest wrote no results)"; continue; }
          results "$tree" | sed "s/^\([a-z]*\) /\1 $tree /"
        done)
  [[ -n ${1:-} ]] && all+=$'\n'"$1 the 64-bit-only way passes, its 32-bit runs skipped"
  passed=$(grep -c '^pass ' <<<"$all" || true)
  failed=$(grep -c '^fail ' <<<"$all" || true)
  skipped=$(grep -c '^skip ' <<<"$all" || true)
  grep '^fail ' <<<"$all" | sed 's/^fail /failed: /' || true
  sed -n 's/^skip [^ ]* [^ ]* //p' <<<"$all" | sort | uniq -c |
    sed 's/^ *\([0-9]*\) \(.*\)/skipped: \1 tests, since \2/' || true
  echo "test-windows: $passed passed, $failed failed, $skipped skipped"
  [[ $failed -eq 0 ]]
}

case ${1:-} in
  --prefix) prefix_alone; exit ;;
  --trees) run_trees; exit ;;  # the run's part on its Xvfb display, below
esac

start=$SECONDS
if [[ $SPARKFALL_WINE_WAY == wow64 ]]; then
  echo "test-windows: this machine runs 32-bit programs: both halves under Wine, in a WoW64 prefix"
else
  echo "test-windows: $SPARKFALL_WINE_WHY: 64-bit programs only, in a 64-bit-only prefix; the" \
    "32-bit runs are skipped"
fi
missing() { echo "test-windows: $1 is missing; $2" >&2; exit 2; }
for file in ffglSparkfall.so ffglSparkfall2.so ffglStandIn.so plugin-dump ffgl-host; do
  [[ -e $LINUX_BUILD/$file ]] || missing "$LINUX_BUILD/$file" "build Linux first (make build)"
done
for tree in $TREES; do
  for file in win-render.exe ffgl-host.exe wine-probe.exe; do
    [[ -e $tree/$file ]] || missing "$tree/$file" "run make windows"
  done
  rm -rf "${tree:?}/$OUT"
  mkdir -p "$tree/$OUT"
done

# Wine's 32-bit half (about 1.8 GB) only where it can run.
if [[ $SPARKFALL_WINE_WAY == wow64 ]]; then
  scripts/install-deps.sh windows
else
  scripts/install-deps.sh windows64
fi
SPARKFALL_LINUX_BUILD=$(cd "$LINUX_BUILD" && pwd)
export SPARKFALL_LINUX_BUILD
# On an Xvfb display of its own, whatever DISPLAY says, as on a machine without a screen.
unset DISPLAY
self_test=
if [[ $SPARKFALL_WINE_WAY == wow64 && $OUT == test-windows ]]; then
  self_test=fail
  sixty_four_bit_only_way_started
fi
if ! scripts/wine.sh --display "$SELF" --trees; then
  [[ -z $self_test ]] || wait "$SIXTY_FOUR_PID" || true
  exit 2
fi

if [[ -n $self_test ]]; then
  echo "== the 64-bit-only way, as a machine without 32-bit support takes it (run beside the above)"
  sixty_four_bit_only_way_passed && self_test=pass
  echo "${self_test^^} the 64-bit-only way passes, its 32-bit runs skipped"
fi

echo "test-windows took $((SECONDS - start)) s; frames in build-win*/$OUT/"
summary "$self_test"
