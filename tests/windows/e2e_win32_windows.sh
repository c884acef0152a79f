#!/usr/bin/env bash
# velmora.exe's own windows under Wine, on a private virtual X desktop: the window tests
# (win32_tests.exe, which skip themselves where no window can be made), then one wizard session
# end to end (tests/e2e/run_wine_e2e.sh). Run by scripts/run-windows-tests.sh in its prefix.
#   tests/windows/e2e_win32_windows.sh BUILD_DIR [LINUX_VELMORA_CLI]
set -euo pipefail
build_dir=$(realpath "${1:?usage: e2e_win32_windows.sh BUILD_DIR [LINUX_VELMORA_CLI]}")
linux_cli=${2:-}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)

# A Wine server started without a display would keep its desktop process without one too.
wineserver -k 2>/dev/null || true
VELMORA_WINE_PREFIX="${WINEPREFIX:-}" VELMORA_WINDOW_TESTS="$build_dir/tests/win32_tests.exe" \
  "$root/tests/e2e/run_wine_e2e.sh" "$build_dir/src/win32/velmora.exe" "$build_dir/src/cli/velmora-cli.exe" \
  ${linux_cli:+"$linux_cli"}
