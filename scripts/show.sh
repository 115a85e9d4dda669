#!/usr/bin/env bash
# Renders the show with the host tool into out/show/ and says where the contact sheet and the
# video are, or says what is still missing.
set -euo pipefail
build=${1:-build}
out=out/show
missing=()
[[ -f "$build/ffglSparkfall.so" ]] || missing+=("the plugin module ($build/ffglSparkfall.so)")
[[ -x "$build/ffgl-host" ]] || missing+=("the host tool ($build/ffgl-host)")
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "make show: the build finished, but the show cannot run yet. Still missing:"
  printf '  - %s\n' "${missing[@]}"
  exit 1
fi
"$build/ffgl-host" render "$build/ffglSparkfall.so" --out "$out"
echo
echo "Contact sheet: $(realpath "$out/contact-sheet.png")"
if [[ -f "$out/show.mp4" ]]; then
  echo "Video:         $(realpath "$out/show.mp4")"
else
  echo "Video:         none (the ffmpeg program is missing: scripts/install-deps.sh show)"
fi
echo "Frames:        $(realpath "$out/frames")/"
