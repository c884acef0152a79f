#!/usr/bin/env bash
# Runs every headless test program of a Windows build once under Wine, in a fresh Wine prefix
# under out/. Starting Wine costs seconds, so each program runs as a whole, not once per test
# case; one Wine server is kept running for all of them and stopped at the end. Given the Linux
# velmora-cli as well, it then checks that velmora-cli.exe writes the same bytes.
# Usage: run-windows-tests.sh BUILD_DIR [LINUX_CLI]
set -euo pipefail
build_dir=$(realpath "${1:?usage: run-windows-tests.sh BUILD_DIR [LINUX_CLI]}")
linux_cli=${2:-}
cd "$(dirname "$0")/.."

export WINEPREFIX="$PWD/out/wine-prefix" WINEDEBUG=-all WINEARCH=win64
# Wine's first start asks to install Mono and Gecko; the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"

seconds_since() { echo $(( $(date +%s) - $1 )); }

started=$(date +%s)
wineserver -p
trap 'wineserver -k || true' EXIT
wine wineboot --init >/dev/null 2>&1
echo "Wine prefix ready in $(seconds_since "$started") s"

mapfile -t programs < <(find "$build_dir/tests" -maxdepth 1 -name '*_tests.exe' | sort)
[ ${#programs[@]} -gt 0 ] || { echo "no test programs in $build_dir/tests" >&2; exit 1; }

failed=()
for program in "${programs[@]}"; do
  started=$(date +%s)
  if wine "$program" --gtest_brief=1; then
    echo "PASSED $(basename "$program") in $(seconds_since "$started") s"
  else
    echo "FAILED $(basename "$program") in $(seconds_since "$started") s"
    failed+=("$(basename "$program")")
  fi
done

if [ -n "$linux_cli" ]; then
  started=$(date +%s)
  if tests/windows/compare_cli_with_linux.sh "$linux_cli" "$build_dir/src/cli/velmora-cli.exe" out/cli-comparison; then
    echo "PASSED the comparison with Linux's velmora-cli in $(seconds_since "$started") s"
  else
    failed+=("comparison with Linux's velmora-cli")
  fi
fi

# End-to-end tests of the Windows front end: each tests/windows/e2e_*.sh runs with the build
# folder and the Linux velmora-cli while this Wine server and prefix are up.
for e2e in tests/windows/e2e_*.sh; do
  [ -e "$e2e" ] || continue
  started=$(date +%s)
  if "$e2e" "$build_dir" "$linux_cli"; then
    echo "PASSED $(basename "$e2e") in $(seconds_since "$started") s"
  else
    failed+=("$(basename "$e2e")")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed under Wine: ${failed[*]}" >&2
  exit 1
fi
echo "Every Windows test passed under Wine."
