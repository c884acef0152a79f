#!/usr/bin/env bash
# velmora-cli.exe saving through a symbolic link to nothing makes the file the link names and
# leaves the link a link, as on Linux. The link is a Linux one, which Wine cannot open.
# Expects a running Wine server (run-windows-tests.sh starts one).
# Usage: e2e_cli_dangling_link.sh BUILD_DIR LINUX_CLI
set -euo pipefail
cli=$(realpath "${1:?usage: e2e_cli_dangling_link.sh BUILD_DIR LINUX_CLI}")/src/cli/velmora-cli.exe
linux_cli=$(realpath "${2:?usage: e2e_cli_dangling_link.sh BUILD_DIR LINUX_CLI}")
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/elsewhere" "$work/UIRES"
ln -s ../elsewhere/dlgsplash.bmp "$work/UIRES/dlgsplash.bmp"

"$linux_cli" convert "$source_dir/VMR-data/ms_logo.bmp" "$work/expected.bmp" --depth 24
cd "$work/UIRES"
wine "$cli" convert "$source_dir/VMR-data/ms_logo.bmp" dlgsplash.bmp --depth 24

[ -L dlgsplash.bmp ] || { echo "the link to nothing was replaced by a file" >&2; exit 1; }
[ "$(readlink dlgsplash.bmp)" = ../elsewhere/dlgsplash.bmp ] || { echo "the link points elsewhere now" >&2; exit 1; }
cmp -s ../elsewhere/dlgsplash.bmp "$work/expected.bmp" || {
  echo "the file the link names does not hold the converted picture" >&2
  exit 1
}
[ "$(find "$work/elsewhere" "$work/UIRES" -mindepth 1 | wc -l)" -eq 2 ] || {
  echo "a temporary file was left" >&2
  find "$work" >&2
  exit 1
}
echo "the save through a link to nothing made the file it names"
