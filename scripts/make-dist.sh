#!/usr/bin/env bash
# Packs the plugin modules, ffgl-host, the README and the licence into dist/sparkfall-VERSION.zip
# and .tar.gz (with the pages and pictures the README links to): the FFGL 1.5 module for Linux and both Windows
# bitnesses, and the FFGL 2.1 module for Linux and 64-bit Windows, the only platforms FFGL 2 hosts
# run on; ffgl-host for Linux as a Debian package that names the packages it needs, and
# ffgl-host.exe for 64-bit Windows and, for 32-bit FFGL 1.5 plugins, 32-bit Windows.
# Expects build/ffglSparkfall.so, ffglSparkfall2.so and ffgl-host, build-win32/ffglSparkfall.dll
# and ffgl-host.exe, build-win64/ffglSparkfall.dll, ffglSparkfall2.dll and ffgl-host.exe.
set -euo pipefail
build=${1:-build}
version=$(sed -n 's/^project(Sparkfall VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="sparkfall-$version"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

modules=("$build/ffglSparkfall.so:linux-x86_64" "$build/ffglSparkfall2.so:linux-x86_64"
         "build-win32/ffglSparkfall.dll:windows-32bit"
         "build-win64/ffglSparkfall.dll:windows-64bit" "build-win64/ffglSparkfall2.dll:windows-64bit"
         "build-win32/ffgl-host.exe:windows-32bit" "build-win64/ffgl-host.exe:windows-64bit")
for entry in "${modules[@]}"; do
  file=${entry%%:*}
  folder=${entry##*:}
  if [[ ! -f "$file" ]]; then
    echo "make dist: $file is missing (run make build and make windows first)" >&2
    exit 2
  fi
  mkdir -p "$staging/$name/$folder"
  cp "$file" "$staging/$name/$folder/"
done
# The tool's debug information is for this tree's developers, not for the archive (it is nine
# tenths of the file).
x86_64-w64-mingw32-strip "$staging/$name/windows-64bit/ffgl-host.exe"
i686-w64-mingw32-strip "$staging/$name/windows-32bit/ffgl-host.exe"
# The Debian package of ffgl-host (cmake/HostPackage.cmake).
if [[ ! -x "$build/ffgl-host" ]]; then
  echo "make dist: $build/ffgl-host is missing (run make build first)" >&2
  exit 2
fi
cpack --config "$build/CPackConfig.cmake" -B "$staging/cpack" >/dev/null
cp "$staging"/cpack/ffgl-host_*.deb "$staging/$name/linux-x86_64/"
rm -rf "$staging/cpack"
# The README and the pages it links to, with their pictures, so that its links hold in the archive.
cp README.md ARCHITECTURE.md LICENSE "$staging/$name/"
mkdir -p "$staging/$name/docs" && cp docs/*.md docs/*.png "$staging/$name/docs/"

mkdir -p dist
rm -f "dist/$name.zip" "dist/$name.tar.gz"
tar -C "$staging" -czf "dist/$name.tar.gz" "$name"
(cd "$staging" && python3 -m zipfile -c "$OLDPWD/dist/$name.zip" "$name")
echo "dist/$name.zip and dist/$name.tar.gz:"
tar -tzf "dist/$name.tar.gz" | sed 's/^/  /'
