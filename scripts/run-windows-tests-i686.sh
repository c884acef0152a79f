#!/usr/bin/env bash
# The 32-bit Windows programs under Wine's 32-bit side (wine32, in a 64-bit prefix as on 64-bit
# Windows): velmora-cli.exe must write the same bytes as the Linux velmora-cli for every input
# of tests/windows/compare_cli_with_linux.sh, and velmora.exe must go through one wizard session
# (tests/e2e/run_wine_e2e.sh) and save what both command-line tools make.
# Wine's 32-bit side needs a kernel that runs 32-bit x86 programs; where it cannot (no IA32
# emulation, as on the virtual machines this project is built on), the script says so and exits
# 77 without installing wine32, which would break Wine for 64-bit programs too.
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

# The smallest 32-bit x86 Linux program: exit(0) through int 0x80.
probe=$(mktemp)
python3 -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(sys.argv[1]))' \
  7f454c46010101000000000000000000020003000100000054800408340000000000000000000000340020000100000000000000010000000000000000800408008004085d0000005d0000000500000000100000b80100000031dbcd80 \
  > "$probe"
chmod +x "$probe"
if ! "$probe" 2> /dev/null; then
  rm -f "$probe"
  echo "skipped: this kernel does not run 32-bit x86 programs, so Wine cannot run 32-bit Windows programs here"
  exit 77
fi
rm -f "$probe"
./scripts/install-deps.sh wine32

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
