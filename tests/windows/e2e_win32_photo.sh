#!/usr/bin/env bash
# A 16:9 photo through velmora.exe under Wine with fill, fit and the question, and a first
# argument walked back and forth (tests/e2e/run_wine_e2e_photo.sh). Run by
# scripts/run-windows-tests.sh in its prefix.
#   tests/windows/e2e_win32_photo.sh BUILD_DIR [LINUX_VELMORA_CLI]
set -euo pipefail
build_dir=$(realpath "${1:?usage: e2e_win32_photo.sh BUILD_DIR [LINUX_VELMORA_CLI]}")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)

# A Wine server started without a display would keep its desktop process without one too.
wineserver -k 2>/dev/null || true
VELMORA_WINE_PREFIX="${WINEPREFIX:-}" \
  "$root/tests/e2e/run_wine_e2e_photo.sh" "$build_dir/src/win32/velmora.exe" "$build_dir/src/cli/velmora-cli.exe"
