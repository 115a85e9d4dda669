#!/bin/sh
# Runs a Windows program under Wine as this machine runs it: SPARKFALL_WINE names the loader
# (scripts/test-windows.sh sets Wine's 64-bit loader on a machine that runs no 32-bit programs),
# or the `wine` launcher. The cross builds' ctest runs their test programs through it.
exec "${SPARKFALL_WINE:-wine}" "$@"
