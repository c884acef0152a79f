#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, skipping those that
# are already there. Runs apt-get as root, or through sudo when that is available.
# With the argument "windows" it installs what the Windows cross build needs instead: the
# mingw-w64 compiler and resource compiler, GoogleTest's sources, what cross-builds the picture
# libraries from Debian's sources (dpkg-dev unpacks them, nasm assembles libjpeg-turbo's SIMD,
# libz-mingw-w64-dev is libpng's zlib; scripts/build-windows-libraries.sh builds them), Wine to
# run the results (wine64, and wine for its commands on the PATH) and zip to package them. They
# are kept apart so a machine that only builds for Linux never needs Wine.
# With the argument "ccache" it installs ccache alone (CI builds through it). With "deb" it installs what builds and checks the Debian package, with "installer"
# Debian's NSIS (makensis) for the Windows installer.
# With the argument "aarch64" it installs the 64-bit ARM cross compiler, qemu-user and
# GoogleTest's sources, for scripts/check-aarch64.sh.
set -euo pipefail

if [ "${1:-}" = aarch64 ]; then
  packages=(g++-aarch64-linux-gnu qemu-user googletest)
elif [ "${1:-}" = windows ]; then
  packages=(
    cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686
    dpkg-dev nasm libz-mingw-w64-dev
    wine wine64 zip
  )
elif [ "${1:-}" = wine32 ]; then
  # Wine's 32-bit side, for the 32-bit Windows programs; it needs the i386 architecture (added
  # below) and a kernel that runs 32-bit programs. Where the kernel cannot, installing it breaks
  # Wine for 64-bit programs as well (/usr/bin/wine then starts the 32-bit loader first), so
  # scripts/run-windows-tests-i686.sh asks for it only after checking the kernel.
  packages=(wine32:i386)
elif [ "${1:-}" = ccache ]; then
  packages=(ccache)
elif [ "${1:-}" = installer ]; then
  packages=(nsis)
elif [ "${1:-}" = deb ]; then
  # The package's build (debhelper, with its build dependencies from packaging/debian/control)
  # and its checks: lintian, the AppStream and desktop-entry validators.
  packages=(
    debhelper fakeroot dpkg-dev cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libpng-dev
    libjpeg62-turbo-dev libwebp-dev liblcms2-dev imagemagick lintian appstream desktop-file-utils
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
    # memcheck, for the test that converts damaged pictures under it
    valgrind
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
if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${run_as_root[@]}" dpkg --add-architecture i386
fi
"${run_as_root[@]}" apt-get update -qq
"${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
