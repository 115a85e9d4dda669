#!/usr/bin/env bash
# Checks the release archive that `make dist` made: every module and the tool for each system are
# in it, the Debian package of ffgl-host names what it needs and its program runs and reads the
# archive's own module, and the Windows programs are the right kind of file.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(Sparkfall VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="sparkfall-$version"
archive="dist/$name.tar.gz"
[[ -f $archive ]] || { echo "check-dist: $archive is missing (run make dist)" >&2; exit 2; }

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
tar -C "$unpacked" -xzf "$archive"
root="$unpacked/$name"
failed=0
fail() { echo "check-dist: $*" >&2; failed=1; }

deb="linux-x86_64/ffgl-host_${version}_amd64.deb"
for file in README.md ARCHITECTURE.md docs/windows.md docs/testing.md docs/speed.md LICENSE linux-x86_64/ffglSparkfall.so linux-x86_64/ffglSparkfall2.so "$deb" \
            windows-32bit/ffglSparkfall.dll windows-32bit/ffgl-host.exe \
            windows-64bit/ffglSparkfall.dll windows-64bit/ffglSparkfall2.dll \
            windows-64bit/ffgl-host.exe; do
  [[ -f $root/$file ]] || fail "$file is not in the archive"
done

if [[ -f $root/$deb ]]; then
  depends=$(dpkg-deb -f "$root/$deb" Depends)
  for package in libc6 libepoxy0 libegl1 libsndfile1 libpulse0; do
    [[ $depends == *"$package"* ]] || fail "the package does not name $package: $depends"
  done
  dpkg-deb -x "$root/$deb" "$unpacked/deb"
  "$unpacked/deb/usr/bin/ffgl-host" help >/dev/null || fail "the packaged ffgl-host does not run"
  "$unpacked/deb/usr/bin/ffgl-host" info "$root/linux-x86_64/ffglSparkfall2.so" |
    grep -q 'Skyblooms' || fail "the packaged ffgl-host does not read the archive's module"
fi
file_kind() { file -b "$root/$1" 2>/dev/null; }
[[ $(file_kind windows-64bit/ffgl-host.exe) == *"PE32+ executable (console) x86-64"* ]] ||
  fail "windows-64bit/ffgl-host.exe is not a 64-bit console program: $(file_kind windows-64bit/ffgl-host.exe)"
[[ $(file_kind windows-32bit/ffgl-host.exe) == *"PE32 executable (console) Intel 80386"* ]] ||
  fail "windows-32bit/ffgl-host.exe is not a 32-bit console program: $(file_kind windows-32bit/ffgl-host.exe)"

if [[ $failed -ne 0 ]]; then exit 1; fi
echo "check-dist: $archive holds both modules for each system and ffgl-host for Linux (a Debian" \
  "package) and Windows (64- and 32-bit)"
