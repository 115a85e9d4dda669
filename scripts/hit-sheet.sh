#!/usr/bin/env bash
# A contact sheet of the show at the hits of a track. Cuts the excerpt of the track, renders the
# FFGL 2 module with it as the host's audio (ffgl-host render writes every frame), finds the
# excerpt's onsets with aubioonset (Debian's aubio-tools), and tiles twelve frames four by three,
# each the frame 0.1 s after an onset, the onsets spread evenly over the clip from its second
# second on. The render's own options (--set, --size, --fps, ...) follow a "--".
#
# Usage: scripts/hit-sheet.sh TRACK OUT_DIR [--from SECONDS] [--seconds SECONDS] [-- OPTIONS...]
# Writes OUT_DIR/hit-sheet.png beside the render's frames, contact sheet and video, and prints
# the onset times it took. Needs ffmpeg, aubioonset, build/ffgl-host and build/ffglSparkfall2.so
# (BUILD=dir names another build tree).
set -euo pipefail
usage() { sed -n '9p' "$0" | sed 's/^# //' >&2; exit 2; }
[[ $# -ge 2 ]] || usage
track=$1 out=$2
shift 2
from=0 seconds=12 fps=30
while [[ $# -gt 0 ]]; do
  case $1 in
    --from) from=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
options=("$@")
for ((i = 0; i < ${#options[@]}; ++i)); do
  [[ ${options[i]} == --fps ]] && fps=${options[i + 1]}
done
build=${BUILD:-build}
for tool in ffmpeg aubioonset "$build/ffgl-host"; do
  command -v "$tool" >/dev/null || { echo "hit-sheet: $tool is missing" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -v error -ss "$from" -t "$seconds" -i "$track" "$work/excerpt.flac"
"$build/ffgl-host" render "$build/ffglSparkfall2.so" --audio "$work/excerpt.flac" \
  --seconds "$seconds" --fps "$fps" "${options[@]}" --out "$out"
aubioonset -i "$work/excerpt.flac" > "$work/onsets"

# For each of twelve even marks from 1 s on, the first onset at or after it; its frame is the
# first whose audio holds it (frame n, from 0, shows n / fps s), and 0.1 s later the burst has
# opened. ffgl-host numbers its frames from 1.
awk -v seconds="$seconds" -v fps="$fps" '
  { onsets[n++] = $1 }
  END {
    for (k = 0; k < 12; ++k) {
      mark = 1 + k * (seconds - 1.5) / 12
      for (i = 0; i < n && onsets[i] < mark; ++i) {}
      if (i == n || onsets[i] == taken) continue
      taken = onsets[i]
      frame = int(onsets[i] * fps + 0.999) + int(0.1 * fps + 0.5)
      printf "%.3f %d\n", onsets[i], frame + 1
    }
  }' "$work/onsets" > "$work/hits"
count=0
while read -r onset frame; do
  file=$(printf '%s/frames/frame-%05d.png' "$out" "$frame")
  [[ -f $file ]] || continue
  cp "$file" "$(printf '%s/%02d.png' "$work" "$count")"
  echo "hit at $onset s: frame $frame"
  count=$((count + 1))
done < "$work/hits"
[[ $count -gt 0 ]] || { echo "hit-sheet: no onset found in the excerpt" >&2; exit 1; }
ffmpeg -v error -y -i "$work/%02d.png" -frames:v 1 \
  -vf "tile=4x3:padding=8:margin=8:color=0x1c1c1c" "$out/hit-sheet.png"
echo "hit sheet: $out/hit-sheet.png ($count frames)"
