#!/usr/bin/env bash
# Installs the Debian packages a build target needs, only those that are missing.
# Usage: scripts/install-deps.sh GROUP...   (groups: build, host, show, fuzz, mingw, windows64,
# windows, dist)
# Quiet when everything is already there; needs root (or sudo) only when something is missing.
set -euo pipefail

wine_libs() {
  local lib
  for lib in libgl1 libgl1-mesa-dri libxrandr2 libxrender1 libxi6 libxcursor1 libxcomposite1 \
             libxinerama1 libxxf86vm1 libxfixes3; do
    echo -n "$lib${1:-} "
  done
}

packages_for() {
  case "$1" in
    # KissFFT and libsndfile make and read the audio of the onset detector's tests; aubio-tools and
    # lmms-common are the reference detector and the recorded beat loops those tests compare with;
    # colobot-common-sounds (GPL-3+, 62 MB installed) and nexuiz-music (GPL-2+, 86 MB) hold
    # four-on-the-floor tracks whose kicks the tests know (tests/scene/audio/kicks).
    build) echo "build-essential cmake pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev \
                 libgl-dev libegl-dev libglu1-mesa-dev libepoxy-dev libegl-mesa0 libgl1-mesa-dri libstb-dev zlib1g-dev clang-format \
                 libkissfft-dev libsndfile1-dev aubio-tools lmms-common colobot-common-sounds nexuiz-music" ;;
    # ffgl-host's --audio: libsndfile decodes the track, KissFFT makes its spectrum each frame,
    # PulseAudio's simple API plays it in `play` and records `--audio-in`; the tests play it to a
    # PulseAudio server of their own with a null sink, and play a tone into that sink with pacat
    # for the input to hear on its monitor. The tests read check's JUnit reports with a JUnit
    # parser that CI services' own readers resemble.
    host) echo "libglfw3-dev libimgui-dev xvfb xauth libsndfile1-dev libkissfft-dev libpulse-dev \
                pulseaudio pulseaudio-utils python3-junitparser" ;;
    show) echo "ffmpeg" ;;
    # clang with libFuzzer and the sanitizer runtimes; llvm-14 for the symbolizer of its reports.
    fuzz) echo "clang-14 clang libclang-rt-14-dev llvm-14" ;;
    mingw) echo "g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest libstb-dev" ;;
    # Wine merely recommends the GL and X extension libraries its WGL and display driver load, so
    # they are named here. windows64 is Wine's 64-bit half alone, for a machine that runs no
    # 32-bit programs; windows adds the 32-bit half, which pulls in about 1.8 GB.
    windows64) echo "$(packages_for mingw) python3 xvfb xauth wine wine64 $(wine_libs)" ;;
    windows) echo "$(packages_for windows64) wine32:i386 $(wine_libs :i386)" ;;
    # make dist: CPack's Debian package of ffgl-host reads its dependencies with dpkg-shlibdeps;
    # the archive's check tells the Windows programs' kinds with file.
    dist) echo "dpkg-dev file" ;;
    *) echo "install-deps: unknown group '$1'" >&2; exit 2 ;;
  esac
}

native=$(dpkg --print-architecture)

# installed NAME[:ARCH]: whether the package is installed for ARCH (default the machine's own, or
# "all"). dpkg-query lists one line per installed architecture of a multi-arch library, so each
# line is matched on its own.
installed() {
  local name=${1%%:*} arch=$native
  [[ "$1" == *:* ]] && arch=${1##*:}
  dpkg-query -W -f='${Architecture} ${Status}\n' "$name" 2>/dev/null |
    grep -E "^($arch|all) install ok installed$" >/dev/null
}

missing=()
foreign=()
for group in "$@"; do
  for pkg in $(packages_for "$group"); do
    installed "$pkg" || missing+=("$pkg")
    [[ "$pkg" == *:* ]] && foreign+=("${pkg##*:}")
  done
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
for arch in $(printf '%s\n' "${foreign[@]}" | sort -u); do
  [[ "$arch" == "$native" ]] && continue
  dpkg --print-foreign-architectures | grep -x "$arch" >/dev/null || "${sudo_cmd[@]}" dpkg --add-architecture "$arch"
done
# A stale package list is the usual cause of "unable to locate package" on a new machine.
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
