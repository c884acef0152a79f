#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, skipping those that
# are already there. Runs apt-get as root, or through sudo when that is available.
# With the argument "windows" it installs what the Windows cross build needs instead: the
# mingw-w64 compiler and resource compiler, GoogleTest's sources, what cross-builds the picture
# libraries from Debian's sources (dpkg-dev unpacks them, nasm assembles libjpeg-turbo's SIMD,
# libz-mingw-w64-dev is libpng's zlib; scripts/build-windows-libraries.sh builds them), Wine to
# run the results (wine64, and wine for its commands on the PATH) and zip to package them. They
# are kept apart so a machine that only builds for Linux never needs Wine.
# With the argument "aarch64" it installs the 64-bit ARM cross compiler, qemu-user and
# GoogleTest's sources, for scripts/check-aarch64.sh.
set -euo pipefail

if [ "${1:-}" = aarch64 ]; then
  packages=(g++-aarch64-linux-gnu qemu-user googletest)
elif [ "${1:-}" = windows ]; then
  packages=(
    cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
    dpkg-dev nasm libz-mingw-w64-dev
    wine wine64 zip
  )
else
  packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config python3
    libgtest-dev libgmock-dev libbenchmark-dev
    libpng-dev libjpeg62-turbo-dev libjpeg-turbo-progs libwebp-dev liblcms2-dev
    qt6-base-dev libgl-dev
    xvfb xdotool openbox x11-apps x11-utils imagemagick xauth
    fonts-wine
    # setfacl/getfacl and setfattr/getfattr: the tests of the ACLs and attributes a save keeps
    acl attr
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
run_as_root=()
[ "$(id -u)" -ne 0 ] && run_as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -qq
"${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
