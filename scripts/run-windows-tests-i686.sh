#!/usr/bin/env bash
# The 32-bit Windows programs under Wine's 32-bit side (wine32, in a 64-bit prefix as on 64-bit
# Windows): velmora-cli.exe must write the same bytes as the Linux velmora-cli for every input
# of tests/windows/compare_cli_with_linux.sh, and velmora.exe must go through one wizard session
# (tests/e2e/run_wine_e2e.sh) and save what both command-line tools make.
# Usage: run-windows-tests-i686.sh BUILD_DIR LINUX_CLI
set -euo pipefail
build_dir=$(realpath "${1:?usage: run-windows-tests-i686.sh BUILD_DIR LINUX_CLI}")
linux_cli=$(realpath "${2:?usage: run-windows-tests-i686.sh BUILD_DIR LINUX_CLI}")
cd "$(dirname "$0")/.."

cli=$build_dir/src/cli/velmora-cli.exe
gui=$build_dir/src/win32/velmora.exe
case $(i686-w64-mingw32-objdump -f "$cli") in
  *pei-i386*) ;;
  *) echo "$cli is not a 32-bit Windows program" >&2; exit 1 ;;
esac

export WINEPREFIX="$PWD/out/wine-prefix-i686" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k || true' EXIT
wine wineboot --init > /dev/null 2>&1

failed=0
started=$SECONDS
if tests/windows/compare_cli_with_linux.sh "$linux_cli" "$cli" out/cli-comparison-i686; then
  echo "PASSED the 32-bit velmora-cli.exe against Linux's velmora-cli in $((SECONDS - started)) s"
else
  echo "FAILED the 32-bit velmora-cli.exe against Linux's velmora-cli"
  failed=1
fi
wineserver -k || true

started=$SECONDS
if VELMORA_WINE_PREFIX="$WINEPREFIX" tests/e2e/run_wine_e2e.sh "$gui" "$cli" "$linux_cli"; then
  echo "PASSED one wizard session of the 32-bit velmora.exe in $((SECONDS - started)) s"
else
  echo "FAILED the wizard session of the 32-bit velmora.exe"
  failed=1
fi
exit "$failed"
