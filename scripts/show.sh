#!/usr/bin/env bash
# Renders the show with the host tool into out/show/, or says what is still missing.
set -euo pipefail
build=${1:-build}
missing=()
[[ -f "$build/ffglSparkfall.so" ]] || missing+=("the plugin module ($build/ffglSparkfall.so)")
[[ -x "$build/ffgl-host" ]] || missing+=("the host tool ($build/ffgl-host)")
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "make show: the build finished, but the show cannot run yet. Still missing:"
  printf '  - %s\n' "${missing[@]}"
  exit 1
fi
exec "$build/ffgl-host" render "$build/ffglSparkfall.so" --out out/show
