#!/usr/bin/env bash
# Writes the kick times of a recording's first 30 s, one a line in seconds, as aubio hears them:
# of each beat that aubiotrack finds, the nearest onset that aubioonset finds in the track
# low-passed at 150 Hz (four two-pole filters), when it lies within 50 ms of the beat.
# Usage: make-kicks.sh TRACK > NAME.kicks         (needs aubio-tools, ffmpeg and python3-numpy)
#        make-kicks.sh ARCHIVE ENTRY > NAME.kicks  (the track stored in a zip archive; needs unzip)
# colobot-*.kicks: make-kicks.sh /usr/share/games/colobot/music/{music002,Hv2}.ogg
# nexuiz-subcities.kicks: make-kicks.sh /usr/share/games/nexuiz/data/music.pk3 \
#   sound/cdtracks/subcities.ogg
set -euo pipefail
track=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ $# -ge 2 ]]; then
  unzip -p "$track" "$2" > "$work/track.${2##*.}"
  track="$work/track.${2##*.}"
fi
ffmpeg -v error -i "$track" -ac 1 -ar 44100 "$work/mono.wav"
ffmpeg -v error -i "$work/mono.wav" -af "lowpass=f=150,lowpass=f=150,lowpass=f=150,lowpass=f=150" \
  "$work/low.wav"
aubiotrack -i "$work/mono.wav" > "$work/beats"
aubioonset -i "$work/low.wav" > "$work/onsets"
/usr/bin/python3 - "$work/beats" "$work/onsets" <<'PY'
import sys
import numpy as np
beats = np.loadtxt(sys.argv[1], ndmin=1)
onsets = np.loadtxt(sys.argv[2], ndmin=1)
kicks = []
for beat in beats[beats < 30.0]:
    nearest = onsets[np.argmin(np.abs(onsets - beat))]
    if abs(nearest - beat) <= 0.05 and (not kicks or nearest != kicks[-1]):
        kicks.append(nearest)
for kick in kicks:
    print(f"{kick:.4f}")
PY
