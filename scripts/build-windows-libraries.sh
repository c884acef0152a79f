#!/usr/bin/env bash
# Cross-builds the picture libraries for the Windows build, static and for one mingw-w64 target
# (64-bit x86_64-w64-mingw32 by default, or 32-bit i686-w64-mingw32), from
# Debian's own source packages (libjpeg-turbo and libpng1.6 of the archive the machine's package
# sources name, with Debian's patches applied), so that Windows decodes with the same versions as
# Linux. zlib comes from Debian's libz-mingw-w64-dev.
#
# Everything lives under out/windows-deps: a private apt state holding the deb-src entry and its
# lists (the system's own apt set-up is left alone), the unpacked sources, the build folders and
# the installed result in out/windows-deps/<target triplet>, which the mingw toolchain files
# search. A stamp naming the source versions makes a second run return at once.
# Usage: build-windows-libraries.sh [TRIPLET]
#   (run by `make windows-deps` and `make windows-deps-i686` after install-deps.sh windows)
set -euo pipefail
cd "$(dirname "$0")/.."

# The target: the only thing that differs between the two builds, chosen here once.
triplet=${1:-x86_64-w64-mingw32}
case $triplet in
  x86_64-w64-mingw32) processor=AMD64 ;;
  i686-w64-mingw32) processor=x86 ;;
  *) echo "build-windows-libraries.sh: unknown target $triplet (x86_64-w64-mingw32 or i686-w64-mingw32)" >&2; exit 2 ;;
esac

root=$PWD/out/windows-deps
prefix=$root/$triplet
stamp=$prefix/built-from
packages=(libjpeg-turbo libpng1.6)

if [ -f "$stamp" ]; then
  echo "Windows picture libraries already built: $(tr '\n' ' ' < "$stamp")"
  exit 0
fi

# The private apt state: the system's archive and suites, as source entries.
apt_dir=$root/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
system_sources=/etc/apt/sources.list.d/debian.sources
[ -f "$system_sources" ] || { echo "no $system_sources to take the archive from" >&2; exit 1; }
sed 's/^Types:.*/Types: deb-src/' "$system_sources" > "$apt_dir/debian-src.sources"
apt_options=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$apt_dir"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Dir::Etc::preferencesparts=/dev/null
             -o APT::Sandbox::User=root -qq)
apt-get "${apt_options[@]}" update

# Fresh sources each time the stamp is missing: a half-finished earlier run leaves nothing behind.
sources=$root/sources
rm -rf "$sources" "$root/build" "$prefix"
mkdir -p "$sources" "$root/build" "$prefix"
# Each package's newest source; should a mirror lack a security update's files, the version of
# the release itself (a later fix of the same upstream version changes no picture's pixels).
for package in "${packages[@]}"; do
  (cd "$sources" && { apt-get "${apt_options[@]}" source "$package" ||
                      apt-get "${apt_options[@]}" source "$package/bookworm"; } >> apt-source.log 2>&1) ||
    { cat "$sources/apt-source.log" >&2; exit 1; }
done
jpeg_source=$(find "$sources" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' -print -quit)
png_source=$(find "$sources" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*' -print -quit)
[ -n "$jpeg_source" ] && [ -n "$png_source" ] || { echo "apt-get source unpacked nothing" >&2; exit 1; }

# A toolchain file for both libraries: the same compiler as the program, searching only the
# mingw folders and this prefix, static libraries only (libz.dll.a would make the program need
# zlib1.dll).
cat > "$root/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $processor)
set(CMAKE_C_COMPILER $triplet-gcc-posix)
set(CMAKE_RC_COMPILER $triplet-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triplet $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -Wno-dev)
jobs=$(nproc)

# libjpeg-turbo: the libjpeg 6b interface, as Debian's libjpeg62-turbo, with its SIMD (nasm).
cmake -S "$jpeg_source" -B "$root/build/jpeg" "${common[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm > "$root/build/jpeg.log"
cmake --build "$root/build/jpeg" -j "$jobs" --target jpeg-static >> "$root/build/jpeg.log"
install -D -m 644 "$root/build/jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"
install -D -m 644 "$jpeg_source/jpeglib.h" "$jpeg_source/jmorecfg.h" "$jpeg_source/jerror.h" \
  "$root/build/jpeg/jconfig.h" -t "$prefix/include"

# libpng with zlib from libz-mingw-w64-dev.
cmake -S "$png_source" -B "$root/build/png" "${common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="/usr/$triplet/include" > "$root/build/png.log"
cmake --build "$root/build/png" -j "$jobs" --target png_static >> "$root/build/png.log"
install -D -m 644 "$root/build/png/libpng16.a" "$prefix/lib/libpng.a"
install -D -m 644 "$png_source/png.h" "$png_source/pngconf.h" "$root/build/png/pnglibconf.h" -t "$prefix/include"

# Their licences, for the Windows package.
mkdir -p "$prefix/licences"
cp "$jpeg_source/debian/copyright" "$prefix/licences/libjpeg-turbo.txt"
cp "$png_source/debian/copyright" "$prefix/licences/libpng.txt"

(cd "$sources" && ls ./*.dsc | sed 's|^\./||; s|\.dsc$||') > "$stamp"
rm -rf "$sources" "$root/build"
echo "Built the Windows picture libraries from $(tr '\n' ' ' < "$stamp")"
