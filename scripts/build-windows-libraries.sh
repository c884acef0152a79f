#!/usr/bin/env bash
# Cross-builds the picture libraries for the Windows build, static and for one mingw-w64 target
# (64-bit x86_64-w64-mingw32 by default, or 32-bit i686-w64-mingw32), from Debian's own source
# packages (libjpeg-turbo, libpng1.6, libwebp and lcms2 of the archive the machine's package
# sources name, with Debian's patches applied), so that Windows decodes with the same versions as
# Linux. zlib comes from Debian's libz-mingw-w64-dev. Each library's build is a function of its
# own, apart from the choice of target.
#
# Everything lives under out/windows-deps: a private apt state holding the deb-src entry and its
# lists (scripts/lib/debian-sources.sh; the system's own apt set-up is left alone), the unpacked
# sources, the build folders and the installed result in out/windows-deps/<target triplet>, which
# the mingw toolchain files search. A stamp naming the source versions makes a second run return
# at once.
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
packages=(libjpeg-turbo libpng1.6 libwebp lcms2)

if [ -f "$stamp" ]; then
  echo "Windows picture libraries already built: $(tr '\n' ' ' < "$stamp")"
  exit 0
fi

# Fresh sources each time the stamp is missing: a half-finished earlier run leaves nothing behind.
# shellcheck source=lib/debian-sources.sh
. scripts/lib/debian-sources.sh
sources=$root/sources
rm -rf "$root/build" "$prefix"
mkdir -p "$root/build" "$prefix"
fetch_debian_sources "$root" "${packages[@]}"
jpeg_source=$(debian_source "$root" libjpeg-turbo)
png_source=$(debian_source "$root" libpng1.6)
webp_source=$(debian_source "$root" libwebp)
lcms_source=$(debian_source "$root" lcms2)

# A toolchain file for the libraries: the same compiler as the program, searching only the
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

mkdir -p "$prefix/licences"

# libjpeg-turbo: the libjpeg 6b interface, as Debian's libjpeg62-turbo, with its SIMD (nasm).
build_libjpeg_turbo() {
  cmake -S "$jpeg_source" -B "$root/build/jpeg" "${common[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm > "$root/build/jpeg.log"
  cmake --build "$root/build/jpeg" -j "$jobs" --target jpeg-static >> "$root/build/jpeg.log"
  install -D -m 644 "$root/build/jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"
  install -D -m 644 "$jpeg_source/jpeglib.h" "$jpeg_source/jmorecfg.h" "$jpeg_source/jerror.h" \
    "$root/build/jpeg/jconfig.h" -t "$prefix/include"
  cp "$jpeg_source/debian/copyright" "$prefix/licences/libjpeg-turbo.txt"
}

# libpng with zlib from libz-mingw-w64-dev.
build_libpng() {
  cmake -S "$png_source" -B "$root/build/png" "${common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="/usr/$triplet/include" > "$root/build/png.log"
  cmake --build "$root/build/png" -j "$jobs" --target png_static >> "$root/build/png.log"
  install -D -m 644 "$root/build/png/libpng16.a" "$prefix/lib/libpng.a"
  install -D -m 644 "$png_source/png.h" "$png_source/pngconf.h" "$root/build/png/pnglibconf.h" -t "$prefix/include"
  cp "$png_source/debian/copyright" "$prefix/licences/libpng.txt"
}

# libwebp's decoder and demuxer (the demuxer reads the ICCP and EXIF chunks and animations), with
# its SIMD; none of its tools.
build_libwebp() {
  cmake -S "$webp_source" -B "$root/build/webp" "${common[@]}" -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF \
    -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
    -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF \
    -DWEBP_USE_THREAD=OFF > "$root/build/webp.log"
  cmake --build "$root/build/webp" -j "$jobs" --target webp webpdemux >> "$root/build/webp.log"
  install -D -m 644 "$root/build/webp/libwebp.a" "$root/build/webp/libwebpdemux.a" -t "$prefix/lib"
  install -D -m 644 "$webp_source"/src/webp/{decode,demux,mux_types,types}.h -t "$prefix/include/webp"
  cp "$webp_source/debian/copyright" "$prefix/licences/libwebp.txt"
}

# Little CMS 2, the library alone (its tools would need libjpeg and libtiff).
build_lcms2() {
  mkdir -p "$root/build/lcms2"
  (cd "$root/build/lcms2" &&
     "$lcms_source/configure" --host="$triplet" --prefix="$prefix" --libdir="$prefix/lib" --enable-static \
       --disable-shared --without-jpeg --without-tiff --without-zlib CC="$triplet-gcc-posix" &&
     make -j "$jobs" -C src &&
     make -C src install &&
     make -C include install) > "$root/build/lcms2.log" 2>&1 || { tail -30 "$root/build/lcms2.log" >&2; exit 1; }
  cp "$lcms_source/debian/copyright" "$prefix/licences/lcms2.txt"
}

build_libjpeg_turbo
build_libpng
build_libwebp
build_lcms2

(cd "$sources" && ls ./*.dsc | sed 's|^\./||; s|\.dsc$||') > "$stamp"
rm -rf "$sources" "$root/build"
echo "Built the Windows picture libraries from $(tr '\n' ' ' < "$stamp")"
