#!/usr/bin/env bash
# Starts velmora from the repository root, the folder that holds VMR-data (the program reads its
# stock pictures from "./VMR-data").
#   scripts/run-velmora.sh BUILD_DIR      for instance: scripts/run-velmora.sh out/build/ci
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program="$build_dir/src/qt/velmora"

if [ ! -x "$program" ]; then
  echo "velmora is not built in $build_dir (expected $program)." >&2
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<MESSAGE
velmora needs a display, and none was found (DISPLAY and WAYLAND_DISPLAY are not set).
On a machine without one, run it under a virtual X server (Debian's xvfb package):
  xvfb-run -a $0 $1
or start one yourself:
  Xvfb :99 -screen 0 1280x1024x24 &
  DISPLAY=:99 $0 $1
MESSAGE
  exit 1
fi

cd "$root"
exec "$program"
