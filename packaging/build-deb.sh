#!/usr/bin/env bash
# Writes out/deb/velmora_<version>_amd64.deb with debhelper (packaging/debian), from a copy of
# the sources the build needs in out/deb/source/velmora-<version>, so the working tree gets no
# debian/ folder and no build files. The version is the CMake project's; debian/changelog is
# written from it and from the commit (its date is SOURCE_DATE_EPOCH, which dpkg, debhelper and
# CMake take for every time stamp, so two builds of one commit give the same bytes).
# Usage: packaging/build-deb.sh   (make deb)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

out=$root/out/deb
source_dir=$out/source/velmora-$version
rm -rf "$out/source"
mkdir -p "$source_dir"
# The tracked files of what the build reads (the tests and benchmarks are not built here).
git ls-files -z -- CMakeLists.txt cmake src resources VMR-data packaging |
  xargs -0 cp --parents -t "$source_dir"
cp -a packaging/debian "$source_dir/debian"

changelog_date=$(date -u -R -d "@$SOURCE_DATE_EPOCH")
cat > "$source_dir/debian/changelog" <<CHANGELOG
velmora ($version) unstable; urgency=medium

  * Velmora $version, built from commit $(git rev-parse --short=12 HEAD).

 -- Kestelwyn <info@kestelwyn.example>  $changelog_date
CHANGELOG

(cd "$source_dir" && DEB_BUILD_OPTIONS="parallel=$(nproc) noautodbgsym ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage --build=binary --no-sign --root-command=fakeroot > "$out/build.log" 2>&1) ||
  { tail -n 40 "$out/build.log" >&2; exit 1; }

deb=velmora_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
mv "$out/source/$deb" "$out/$deb"
rm -rf "$out/source"
echo "Wrote out/deb/$deb ($(stat -c %s "$out/$deb") bytes)"
