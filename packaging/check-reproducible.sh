#!/usr/bin/env bash
# Builds the released files a second time from the same commit and compares them byte for byte
# with the first build's: velmora.exe and velmora-cli.exe for 64-bit and for 32-bit Windows, both
# zips, both builds of the installer and the .deb. The two Windows build folders are made afresh
# at the same place (only the two programs are built the second time), the .deb is built as
# make deb builds it.
# With ccache the second build's compilations are the first's objects: what it checks is the
# linking (no time stamps in the programs) and the packaging (times and order in the archives).
# Usage: packaging/check-reproducible.sh   (make check-reproducible, after the first build)
set -euo pipefail
cd "$(dirname "$0")/.."
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
compared=out/reproducible

# collect FOLDER: the released files of the build now in out/, under names of their own.
collect() {
  mkdir -p "$1"
  cp out/build/windows/src/win32/velmora.exe "$1/velmora-win64.exe"
  cp out/build/windows/src/cli/velmora-cli.exe "$1/velmora-cli-win64.exe"
  cp out/build/windows-i686/src/win32/velmora.exe "$1/velmora-win32.exe"
  cp out/build/windows-i686/src/cli/velmora-cli.exe "$1/velmora-cli-win32.exe"
  cp out/windows/velmora-"$version"-win64.zip out/windows/velmora-"$version"-win32.zip \
     out/windows/velmora-"$version"-setup.exe out/windows/velmora-"$version"-setup-x64.exe out/deb/velmora_"$version"_*.deb "$1/"
}

rm -rf "$compared"
collect "$compared/first"

started=$SECONDS
for preset in windows windows-i686; do
  rm -rf "out/build/$preset"
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset" --target velmora velmora-cli > /dev/null
  ./scripts/package-windows.sh "out/build/$preset" out/windows > /dev/null
done
./packaging/build-windows-installer.sh out/windows > /dev/null
./packaging/build-deb.sh > /dev/null
echo "second build: $((SECONDS - started)) s"
collect "$compared/second"

differing=0
printf '%-36s %10s  %s\n' file bytes "sha256 (both builds)"
for first in "$compared"/first/*; do
  name=$(basename "$first")
  second=$compared/second/$name
  if cmp -s "$first" "$second"; then
    printf '%-36s %10s  %s\n' "$name" "$(stat -c %s "$first")" "$(sha256sum < "$first" | cut -c1-16)"
  else
    printf '%-36s DIFFERS: %s / %s\n' "$name" "$(sha256sum < "$first" | cut -c1-16)" "$(sha256sum < "$second" | cut -c1-16)"
    differing=$((differing + 1))
  fi
done
[ "$differing" -eq 0 ] || { echo "$differing files differ between two builds of one commit" >&2; exit 1; }
echo "Both builds gave the same bytes."
