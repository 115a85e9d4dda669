#!/usr/bin/env bash
# Installs the Debian packages a build target needs, only those that are missing.
# Usage: scripts/install-deps.sh GROUP...   (groups: build, host, show, fuzz, windows)
# Quiet when everything is already there; needs root (or sudo) only when something is missing.
set -euo pipefail

packages_for() {
  case "$1" in
    build) echo "build-essential cmake pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev \
                 libgl-dev libegl-dev libglu1-mesa-dev libepoxy-dev libegl-mesa0 libgl1-mesa-dri libpng-dev" ;;
    host) echo "libglfw3-dev libimgui-dev xvfb xauth" ;;
    show) echo "ffmpeg" ;;
    fuzz) echo "clang libclang-rt-14-dev" ;;
    windows) echo "g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest xvfb xauth" ;;
    *) echo "install-deps: unknown group '$1'" >&2; exit 2 ;;
  esac
}

missing=()
for group in "$@"; do
  for pkg in $(packages_for "$group"); do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
  done
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# A stale package list is the usual cause of "unable to locate package" on a new machine.
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
