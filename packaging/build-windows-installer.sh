#!/usr/bin/env bash
# Writes OUT_DIR/velmora-<version>-setup.exe with makensis (packaging/windows-installer.nsi) from
# the folders scripts/package-windows.sh left beside the zips: velmora-<version>-win64 and
# velmora-<version>-win32 (so the installer holds exactly the zips' files). makensis is given
# the commit's time (SOURCE_DATE_EPOCH) and stores no file times, so two builds of one commit
# give the same installer.
# Also writes OUT_DIR/velmora-<version>-setup-x64.exe, the same installer as a 64-bit program:
# it installs on 64-bit Windows only, and it is the one Wine can run where the kernel runs no
# 32-bit programs (packaging/check-windows-installer.sh tests it).
# Usage: packaging/build-windows-installer.sh OUT_DIR   (make windows-installer)
set -euo pipefail
out_dir=$(realpath "${1:?usage: build-windows-installer.sh OUT_DIR}")
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# Windows' version records have four numbers.
IFS=. read -r major minor patch _ <<<"$version.0.0"
file_version="$major.$minor.${patch:-0}.0"

x64=$out_dir/velmora-$version-win64
x86=$out_dir/velmora-$version-win32
# Each folder's programs must be of its build: a mix-up would install programs that do not start.
# require_programs FOLDER OBJDUMP FORMAT MAKE_TARGET
require_programs() {
  local program
  for program in velmora.exe velmora-cli.exe; do
    [ -f "$1/$program" ] || { echo "no $1/$program: run make $4 first" >&2; exit 1; }
    [[ $("$2" -f "$1/$program") == *"file format $3"* ]] ||
      { echo "$1/$program is not a $3 program" >&2; exit 1; }
  done
}
require_programs "$x64" x86_64-w64-mingw32-objdump pei-x86-64 windows-package
require_programs "$x86" i686-w64-mingw32-objdump pei-i386 windows-package-i686

# make_installer FILE [MAKENSIS_OPTION...]
make_installer() {
  local installer=$1
  shift
  makensis -V2 -INPUTCHARSET UTF8 "$@" \
    -DVERSION="$version" -DFILE_VERSION="$file_version" -DOUT_FILE="$installer" \
    -DX64_DIR="$x64" -DX86_DIR="$x86" -DDATA_DIR="$x64/VMR-data" -DLICENCES_DIR="$x64/LICENSES" \
    -DREADME="$x64/README.txt" -DICON="$PWD/resources/velmora.ico" \
    packaging/windows-installer.nsi
  echo "Wrote $installer ($(stat -c %s "$installer") bytes)"
}
make_installer "$out_dir/velmora-$version-setup.exe"
make_installer "$out_dir/velmora-$version-setup-x64.exe" -DTARGET_AMD64
