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
[ -f "$x64/velmora.exe" ] || { echo "no $x64/velmora.exe: run make windows-package first" >&2; exit 1; }
# The 32-bit programs where a 32-bit build was packaged (make windows-package-i686).
x86_option=()
if [ -f "$x86/velmora.exe" ]; then
  x86_option=(-DX86_DIR="$x86")
else
  echo "note: no $x86/velmora.exe; the installer holds the 64-bit programs only" >&2
fi

# make_installer FILE [MAKENSIS_OPTION...]
make_installer() {
  local installer=$1
  shift
  makensis -V2 -INPUTCHARSET UTF8 "$@" \
    -DVERSION="$version" -DFILE_VERSION="$file_version" -DOUT_FILE="$installer" \
    -DX64_DIR="$x64" "${x86_option[@]}" -DDATA_DIR="$x64/VMR-data" -DLICENCES_DIR="$x64/LICENSES" \
    -DREADME="$x64/README.txt" -DICON="$PWD/resources/velmora.ico" \
    packaging/windows-installer.nsi
  echo "Wrote $installer ($(stat -c %s "$installer") bytes)"
}
make_installer "$out_dir/velmora-$version-setup.exe"
make_installer "$out_dir/velmora-$version-setup-x64.exe" -DTARGET_AMD64
