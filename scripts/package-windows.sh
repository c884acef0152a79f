#!/usr/bin/env bash
# Writes the Windows package of a 64-bit or a 32-bit Windows build, OUT_DIR/velmora-VERSION-win64.zip
# or velmora-VERSION-win32.zip: the programs (velmora.exe where the build has the front end,
# velmora-cli.exe), the stock pictures, a readme for Windows users and the licences of the runtime
# libraries linked into the programs. The folder it zips stays beside the zip, for the installer.
# Every file has the commit's time (SOURCE_DATE_EPOCH) and the zip lists them in name order, so
# two builds of one commit give the same zip.
# Usage: package-windows.sh BUILD_DIR OUT_DIR
set -euo pipefail
build_dir=$(realpath "${1:?usage: package-windows.sh BUILD_DIR OUT_DIR}")
out_dir=${2:?usage: package-windows.sh BUILD_DIR OUT_DIR}
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# The build's target, from the name of the toolchain file it was configured with (its name only:
# the folders above it may hold anything, "i686" too).
toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
case ${toolchain##*/} in
  *i686*) triplet=i686-w64-mingw32 system=win32 runtime=i686 ;;
  *) triplet=x86_64-w64-mingw32 system=win64 runtime=x86-64 ;;
esac
name="velmora-$version-$system"
mkdir -p "$out_dir"
out_dir=$(realpath "$out_dir")
staging="$out_dir/$name"
rm -rf "$staging" "$out_dir/$name.zip"
mkdir -p "$staging/VMR-data" "$staging/LICENSES"

cli="$build_dir/src/cli/velmora-cli.exe"
[ -f "$cli" ] || { echo "no $cli: run make windows first" >&2; exit 1; }
cp "$cli" "$staging/"
gui=$(find "$build_dir/src" -name velmora.exe -print -quit)
if [ -n "$gui" ]; then
  cp "$gui" "$staging/"
else
  echo "note: this build has no velmora.exe; the package holds velmora-cli.exe only" >&2
fi
cp VMR-data/*.bmp "$staging/VMR-data/"

# Windows users read text files in Notepad: CRLF line ends.
to_crlf() { sed 's/\r*$/\r/' "$1" > "$2"; }
sed "s/@VERSION@/$version/" resources/windows/README.txt > "$staging/README.tmp"
to_crlf "$staging/README.tmp" "$staging/README.txt"
rm "$staging/README.tmp"
# The programs are linked statically, so these runtimes' and the picture libraries' licences
# travel with them: libjpeg-turbo's, libpng's, libwebp's and Little CMS's from the Debian sources
# they were built from (make windows-deps keeps them), zlib's from libz-mingw-w64-dev.
libraries=out/windows-deps/$triplet/licences
[ -d "$libraries" ] || { echo "no $libraries: run make windows-deps first" >&2; exit 1; }
to_crlf /usr/share/doc/mingw-w64-$runtime-dev/copyright "$staging/LICENSES/mingw-w64-runtime-and-winpthreads.txt"
to_crlf /usr/share/doc/gcc-mingw-w64-$runtime-posix-runtime/copyright "$staging/LICENSES/gcc-runtime-libstdc++-libgcc.txt"
to_crlf "$libraries/libjpeg-turbo.txt" "$staging/LICENSES/libjpeg-turbo.txt"
to_crlf "$libraries/libpng.txt" "$staging/LICENSES/libpng.txt"
to_crlf "$libraries/libwebp.txt" "$staging/LICENSES/libwebp.txt"
to_crlf "$libraries/lcms2.txt" "$staging/LICENSES/lcms2.txt"
to_crlf /usr/share/doc/libz-mingw-w64-dev/copyright "$staging/LICENSES/zlib.txt"

find "$staging" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
(cd "$out_dir" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$name.zip")
echo "Wrote $out_dir/$name.zip:"
unzip -l "$out_dir/$name.zip"
