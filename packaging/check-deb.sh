#!/usr/bin/env bash
# Checks the Debian package as Debian's tools and a user see it (as root, on a machine where
# velmora is not installed otherwise):
# - lintian shows no error and no warning (overrides, each with its reason, are in
#   packaging/debian/velmora.lintian-overrides); appstreamcli and desktop-file-validate pass on
#   the installed description and desktop entry;
# - apt-get installs it with its dependencies; the installed velmora-cli, started from /, makes
#   with the installed stock pictures the file the build tree's velmora-cli makes with the
#   repository's; the installed velmora, started from a scratch $HOME on a virtual X desktop,
#   shows the wizard and no error box;
# - apt-get purge leaves no file of the package behind (dpkg -L against the file system).
# Usage: packaging/check-deb.sh DEB_DIR BUILD_DIR   (make check-deb)
set -euo pipefail
deb_dir=$(realpath "${1:?usage: check-deb.sh DEB_DIR BUILD_DIR}")
build_dir=$(realpath "${2:?usage: check-deb.sh DEB_DIR BUILD_DIR}")
root=$(cd "$(dirname "$0")/.." && pwd -P)
deb=$(find "$deb_dir" -maxdepth 1 -name 'velmora_*.deb' -print -quit)
[ -n "$deb" ] || { echo "no velmora_*.deb in $deb_dir: run make deb first" >&2; exit 1; }
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

echo "--- lintian $(basename "$deb")"
lintian_output=$(lintian --fail-on error,warning --display-info "$deb") || fail "lintian reports errors or warnings"
echo "${lintian_output:-(nothing to report)}"

work=$(mktemp -d)
export DEBIAN_FRONTEND=noninteractive
trap 'rm -rf "$work"' EXIT
# Not through install-deps.sh: this is the package's own dependency resolution.
apt-get install -y -qq "$deb" > "$work/apt-install.log" 2>&1 || { cat "$work/apt-install.log" >&2; exit 1; }
dpkg -L velmora | grep -vx "/\." | sort > "$work/files"

echo "--- appstreamcli validate"
appstreamcli validate --no-net /usr/share/metainfo/example.kestelwyn.velmora.metainfo.xml || fail "appstreamcli validate"
echo "--- desktop-file-validate"
desktop-file-validate /usr/share/applications/velmora.desktop && echo "velmora.desktop: valid" ||
  fail "desktop-file-validate"

echo "--- the installed velmora-cli, from /"
picture=$root/tests/data/bmpsuite/g/rgb24.bmp
"$build_dir/src/cli/velmora-cli" compose "$picture" "$work/expected.bmp" --data "$root/VMR-data"
(cd / && /usr/bin/velmora-cli compose "$picture" "$work/installed.bmp")
if cmp -s "$work/expected.bmp" "$work/installed.bmp"; then
  echo "same file as the build tree's velmora-cli ($(stat -c %s "$work/installed.bmp") bytes)"
else
  fail "the installed velmora-cli made another file than the build tree's"
fi

echo "--- the installed velmora, from a scratch \$HOME on a virtual desktop"
"$root/packaging/check-installed-wizard.sh" /usr/bin/velmora || fail "the installed velmora did not show the wizard"

echo "--- apt-get purge velmora"
apt-get purge -y -qq velmora > "$work/apt-purge.log" 2>&1 || { cat "$work/apt-purge.log" >&2; exit 1; }
left=0
while read -r path; do
  # Folders the package shares with others (/usr/bin, /usr/share/man/man1) stay; its own go.
  if [ -L "$path" ] || [ -f "$path" ] || { [ -d "$path" ] && ! dpkg -S "$path" > /dev/null 2>&1; }; then
    echo "left behind: $path" >&2
    left=$((left + 1))
  fi
done < "$work/files"
if [ "$left" -eq 0 ]; then
  echo "no file of the package is left ($(wc -l < "$work/files") paths checked)"
else
  fail "$left paths of the package are left after purging"
fi

[ "$failures" -eq 0 ] || { echo "$failures checks of the package failed" >&2; exit 1; }
echo "The package passes its checks."
