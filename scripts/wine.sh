#!/usr/bin/env bash
# Runs a Windows program under Wine as this machine runs it. The cross builds' emulator
# (CMAKE_CROSSCOMPILING_EMULATOR): ctest runs every cross-built test program and every Windows case
# (tests/windows) through it, and scripts/test-windows.sh probes its Wine prefix with it.
#   scripts/wine.sh PROGRAM.exe ARGUMENTS...   the program under Wine, in the tree's folder
#   scripts/wine.sh --runs PROGRAM.exe         exit status 0 when this machine runs it, else the
#                                              reason and exit status 77 (a skipped test)
#   scripts/wine.sh --display COMMAND...       COMMAND with an X display (below)
# Sourced, it defines wine_way, which chooses the way (scripts/test-windows.sh does so once and
# exports it to everything it starts).
#
# The way: where the kernel runs 32-bit programs (scripts/machine.sh), Debian's `wine` launcher
# runs both bitnesses in the WoW64 prefix ~/.wine-sparkfall; where it does not, or with
# TEST_WINDOWS_32BIT=no, Wine's 64-bit loader runs the 64-bit programs in the 64-bit-only prefix
# ~/.wine-sparkfall-win64 and every 32-bit program is a skipped test. WINEPREFIX names another
# prefix.
#
# Every program runs on an Xvfb display, as on a machine without a screen: the one that an outer
# wine.sh started (SPARKFALL_WINE_DISPLAY), or one of its own. Without a display, Wine's desktop,
# which takes the display of the first program of a prefix's session, would leave every later
# program of that session unable to make a window ("CreateWindowEx failed").

# What wine_way exports; a run that must choose again (test-windows' 64-bit-only self-test) unsets
# them.
WINE_WAY_VARIABLES="SPARKFALL_WINE_WAY SPARKFALL_WINE SPARKFALL_WINE_WHY SPARKFALL_WINE_HOME_PREFIX
WINELOADER WINEARCH"

# Chooses the loader and the prefix, once: SPARKFALL_WINE_WAY is "wow64" (both bitnesses) or
# "win64" (64-bit programs only, SPARKFALL_WINE_WHY saying why), SPARKFALL_WINE the loader,
# SPARKFALL_WINE_HOME_PREFIX the prefix of this way when WINEPREFIX names none.
wine_way() {
  [[ -n ${SPARKFALL_WINE_WAY:-} ]] && return 0
  # shellcheck source=machine.sh
  source "$(dirname "${BASH_SOURCE[0]}")/machine.sh"
  if machine_runs_32bit; then
    export SPARKFALL_WINE_WAY=wow64 SPARKFALL_WINE=wine SPARKFALL_WINE_WHY=
    export SPARKFALL_WINE_HOME_PREFIX=$HOME/.wine-sparkfall
  else
    # Debian's `wine` launcher starts the 32-bit loader first; the 64-bit one lives outside PATH.
    # A prefix of its own: a WoW64 prefix made on another machine is not taken for this one, nor
    # the other way round.
    export SPARKFALL_WINE_WAY=win64 SPARKFALL_WINE=/usr/lib/wine/wine64
    export SPARKFALL_WINE_WHY=$MACHINE_WHY
    export SPARKFALL_WINE_HOME_PREFIX=$HOME/.wine-sparkfall-win64
    export WINELOADER=/usr/lib/wine/wine64 WINEARCH=win64
  fi
  export WINEPREFIX=${WINEPREFIX:-$SPARKFALL_WINE_HOME_PREFIX}
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml="  # no offers to install Mono or Gecko into the prefix
}

# wine_bits FILE: 32 or 64 for a PE file of x86 code (its COFF header's machine), nothing else.
wine_bits() {
  local offset machine
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null) || return 0
  [[ -n ${offset// /} ]] || return 0
  machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null) || return 0
  case ${machine// /} in
    014c) echo 32 ;;
    8664) echo 64 ;;
  esac
}

# wine_runs PROGRAM: whether this machine runs it; if not, says why on standard output.
wine_runs() {
  [[ $SPARKFALL_WINE_WAY == win64 && $(wine_bits "$1") == 32 ]] || return 0
  echo "skipped: it runs 32-bit Windows code, and $SPARKFALL_WINE_WHY"
  return 1
}

# wine_has_display: whether DISPLAY is the Xvfb display an outer wine.sh started.
wine_has_display() { [[ -n ${DISPLAY:-} && ${SPARKFALL_WINE_DISPLAY:-} == "$DISPLAY" ]]; }

# wine_with_display COMMAND...: COMMAND on the Xvfb display of an outer wine.sh, or under an Xvfb
# of its own (a start among the high display numbers, so that runs side by side rarely try the
# same one), kept until the prefix's helper processes, which hold their connection to it, have
# ended.
wine_with_display() {
  if wine_has_display; then
    "$@"
    return
  fi
  xvfb-run -a -n $((100 + RANDOM % 400)) -s "-screen 0 1024x768x24" bash -c \
    'export SPARKFALL_WINE_DISPLAY=$DISPLAY; "$@"; status=$?
     timeout 60 wineserver -w; exit $status' wine-display "$@"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -uo pipefail
  wine_way
  case ${1:-} in
    --runs) wine_runs "$2" || exit 77 ;;
    --display)
      shift
      wine_with_display "$@"
      ;;
    *)
      wine_runs "$1" || exit 77
      wine_with_display "$SPARKFALL_WINE" "$@"
      ;;
  esac
fi
