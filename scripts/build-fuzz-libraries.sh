#!/usr/bin/env bash
# Builds the picture libraries the readers stand on (libpng1.6, libjpeg-turbo, libwebp, lcms2) from
# Debian's own source packages with clang, AddressSanitizer, UndefinedBehaviorSanitizer and the
# fuzzer's coverage instrumentation, static, into out/fuzz-deps, where the fuzz preset looks
# first: the fuzzer then steers by what happens inside them and the sanitizers check them too.
# The sources come through a private apt state (scripts/lib/debian-sources.sh). zlib stays the
# system's. A stamp naming the source versions makes a second run return at once.
# Usage: build-fuzz-libraries.sh (run by `make fuzz`)
set -euo pipefail
cd "$(dirname "$0")/.."

root=$PWD/out/fuzz-deps
prefix=$root/prefix
stamp=$prefix/built-from
packages=(libjpeg-turbo libpng1.6 libwebp lcms2)

if [ -f "$stamp" ]; then
  echo "Instrumented picture libraries already built: $(tr '\n' ' ' < "$stamp")"
  exit 0
fi

# shellcheck source=lib/debian-sources.sh
. scripts/lib/debian-sources.sh
rm -rf "$root/build" "$prefix"
mkdir -p "$root/build" "$prefix"
fetch_debian_sources "$root" "${packages[@]}"

flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fsanitize=fuzzer-no-link"
common=(-G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_C_FLAGS="$flags" -DCMAKE_BUILD_TYPE=None
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -Wno-dev)
jobs=2

# Without SIMD: the sanitizers cannot see into hand-written assembly. (libwebp's SIMD is C
# intrinsics, which they see; turning it off makes clang refuse its floating-point code.)
build_libjpeg_turbo() {
  local source
  source=$(debian_source "$root" libjpeg-turbo)
  cmake -S "$source" -B "$root/build/jpeg" "${common[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_SIMD=OFF > "$root/build/jpeg.log"
  cmake --build "$root/build/jpeg" -j "$jobs" --target jpeg-static >> "$root/build/jpeg.log"
  install -D -m 644 "$root/build/jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"
  install -D -m 644 "$source/jpeglib.h" "$source/jmorecfg.h" "$source/jerror.h" "$root/build/jpeg/jconfig.h" \
    -t "$prefix/include"
}

build_libpng() {
  local source
  source=$(debian_source "$root" libpng1.6)
  cmake -S "$source" -B "$root/build/png" "${common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF > "$root/build/png.log"
  cmake --build "$root/build/png" -j "$jobs" --target png_static >> "$root/build/png.log"
  install -D -m 644 "$root/build/png/libpng16.a" "$prefix/lib/libpng16.a"
  install -D -m 644 "$source/png.h" "$source/pngconf.h" "$root/build/png/pnglibconf.h" -t "$prefix/include"
}

build_libwebp() {
  local source
  source=$(debian_source "$root" libwebp)
  cmake -S "$source" -B "$root/build/webp" "${common[@]}" -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF \
    -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
    -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF \
    -DWEBP_USE_THREAD=OFF > "$root/build/webp.log"
  cmake --build "$root/build/webp" -j "$jobs" --target webp webpdemux >> "$root/build/webp.log"
  install -D -m 644 "$root/build/webp/libwebp.a" "$root/build/webp/libwebpdemux.a" -t "$prefix/lib"
  install -D -m 644 "$source"/src/webp/{decode,demux,mux_types,types}.h -t "$prefix/include/webp"
}

build_lcms2() {
  local source
  source=$(debian_source "$root" lcms2)
  mkdir -p "$root/build/lcms2"
  (cd "$root/build/lcms2" &&
     "$source/configure" --prefix="$prefix" --libdir="$prefix/lib" --enable-static --disable-shared \
       --without-jpeg --without-tiff --without-zlib CC=clang CFLAGS="$flags" &&
     make -j "$jobs" -C src &&
     make -C src install &&
     make -C include install) > "$root/build/lcms2.log" 2>&1 || { tail -30 "$root/build/lcms2.log" >&2; exit 1; }
}

build_libjpeg_turbo
build_libpng
build_libwebp
build_lcms2

(cd "$root/sources" && ls ./*.dsc | sed 's|^\./||; s|\.dsc$||') > "$stamp"
rm -rf "$root/sources" "$root/build"
echo "Built the instrumented picture libraries from $(tr '\n' ' ' < "$stamp")"
