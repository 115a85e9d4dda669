#!/usr/bin/env bash
# The Windows cases that only read the cross-built files, with the tree's MinGW binutils (OBJDUMP,
# NM): they run on any machine, whether or not it runs the files' code. One case a run; ctest runs
# them (tests/windows/FileCases.cmake):
#   file-cases.sh pe-format FILE FORMAT             objdump's name of the file's format
#   file-cases.sh exports FILE NAME...              the export table holds these names alone
#   file-cases.sh imports-only FILE DLL...          every imported DLL is one of these
#   file-cases.sh imports-all FILE DLL...           every one of these DLLs is imported
#   file-cases.sh no-emulated-thread-locals FILE
#   file-cases.sh stdcall-entry FILE                the 32-bit plugMain pops its own arguments
#   file-cases.sh sse2-everywhere COMPILE_COMMANDS  every compile asks for SSE2 arithmetic
# Exit status 0 when the file passes, 1 when not, saying why.
set -euo pipefail

# The names in the file's export table, sorted, one a line.
export_names() {
  "$OBJDUMP" -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -n 's/^\s\+\[ *[0-9]*\] //p' | LC_ALL=C sort
}

# The DLLs the file imports, in lower case, one a line.
imported_dlls() {
  "$OBJDUMP" -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'
}

pe_format() {  # pe_format FILE FORMAT: the architecture the file is built for
  "$OBJDUMP" -f "$1" | grep -q "file format $2" || { "$OBJDUMP" -f "$1"; return 1; }
  echo "file format $2"
}

exports() {  # exports FILE NAME...: the module's entry points alone
  local file=$1 names wanted
  shift
  names=$(export_names "$file" | tr '\n' ' ')
  wanted=$(printf '%s\n' "$@" | LC_ALL=C sort | tr '\n' ' ')
  echo "exports: $names(wanted: $wanted)"
  [[ $names == "$wanted" ]]
}

imports_only() {  # imports_only FILE DLL...: nothing but DLLs that every Windows machine has
  local file=$1 name ok=0
  shift
  for name in $(imported_dlls "$file"); do
    echo "imports $name"
    [[ " $* " == *" $name "* ]] || { echo "  not a system DLL"; ok=1; }
  done
  return $ok
}

imports_all() {  # imports_all FILE DLL...: each of the DLLs is in the import table
  local file=$1 name ok=0 names
  shift
  names=" $(imported_dlls "$file" | tr '\n' ' ') "
  for name in "$@"; do
    [[ $names == *" $name "* ]] || { echo "does not import $name"; ok=1; }
  done
  [[ $ok -eq 0 ]] && echo "imports all $# system DLLs:$names"
  return $ok
}

# no_emulated_thread_locals FILE: the module keeps its per-thread pointers in Win32 TLS indices
# (src/platform/runtime/ThreadPointer.h), not in MinGW's emulated thread_local, whose blocks a
# host's threads would lose when it unloads the module; the C++ runtime's own exception state is
# the one emulated thread-local allowed.
no_emulated_thread_locals() {
  local names
  names=$("$NM" "$1" | sed -n 's/^.*__emutls_v\.\(.*\)$/\1/p' | LC_ALL=C sort -u)
  echo "emulated thread-locals: ${names:-none}"
  [[ -z $(echo "$names" | grep -vx '_ZZN12_GLOBAL__N_110get_globalEvE6global' | grep .) ]]
}

stdcall_entry() {  # stdcall_entry FILE: the 32-bit plugMain pops its 12 bytes of arguments itself
  local rets
  rets=$("$OBJDUMP" -d --no-show-raw-insn "$1" |
    awk '/^[0-9a-f]+ <_plugMain@12>:$/ {inside = 1; next} /^[0-9a-f]+ <.*>:$/ {inside = 0}
         inside && /\tret/ {sub(/^.*\tret/, "ret"); print}' | sort | uniq -c)
  echo "plugMain returns with: ${rets:-nothing found}"
  [[ -n $rets && $(echo "$rets" | wc -l) -eq 1 && $rets == *'ret    $0xc' ]]
}

sse2_everywhere() {  # sse2_everywhere COMPILE_COMMANDS: every command asks for SSE2 arithmetic
  local commands sse
  commands=$(grep -c '"command"' "$1")
  sse=$(grep '"command"' "$1" | grep -c -- '-msse2 -mfpmath=sse' || true)
  echo "$sse of $commands compile commands use -msse2 -mfpmath=sse"
  [[ $commands -gt 0 && $sse -eq $commands ]]
}

case=${1:?usage: file-cases.sh CASE FILE ARGUMENTS...}
shift
[[ -e ${1:?no file named} ]] || { echo "$1 is missing: build the tree"; exit 1; }
case $case in
  pe-format) pe_format "$@" ;;
  exports) exports "$@" ;;
  imports-only) imports_only "$@" ;;
  imports-all) imports_all "$@" ;;
  no-emulated-thread-locals) no_emulated_thread_locals "$@" ;;
  stdcall-entry) stdcall_entry "$@" ;;
  sse2-everywhere) sse2_everywhere "$@" ;;
  *) echo "file-cases.sh: unknown case $case" >&2; exit 2 ;;
esac
