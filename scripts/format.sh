#!/usr/bin/env bash
# The project's C++ sources in the format of the root .clang-format.
#   scripts/format.sh check   names every file that drifts from it and fails if any does;
#   scripts/format.sh fix     rewrites those files.
# Sources are the files git tracks (or would track) with a C or C++ extension, outside build trees.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z $formatter ]]; then
  echo "format: clang-format is missing (Debian: clang-format)" >&2
  exit 2
fi

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format: the sources are found through git; run it in a clone of the project" >&2
  exit 2
fi
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
  '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | while read -r f; do [[ -f $f ]] && echo "$f"; done)

if [[ ${#files[@]} -eq 0 ]]; then
  echo "format: git names no C or C++ sources here" >&2
  exit 2
fi

case "${1:-}" in
  check)
    drifting=()
    for file in "${files[@]}"; do
      "$formatter" --dry-run --Werror "$file" >/dev/null 2>&1 || drifting+=("$file")
    done
    if [[ ${#drifting[@]} -gt 0 ]]; then
      echo "format: ${#drifting[@]} of ${#files[@]} sources drift from .clang-format (make format fixes them):" >&2
      printf '  %s\n' "${drifting[@]}" >&2
      exit 1
    fi
    ;;
  fix)
    "$formatter" -i "${files[@]}"
    ;;
  *)
    echo "usage: scripts/format.sh check | fix" >&2
    exit 2
    ;;
esac
