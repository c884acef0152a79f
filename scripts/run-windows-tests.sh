#!/usr/bin/env bash
# Runs every headless test program of a Windows build once under Wine, in a fresh Wine prefix
# under out/. Starting Wine costs seconds, so each program runs as a whole, not once per test
# case; one Wine server is kept running for all of them and stopped at the end.
# Usage: run-windows-tests.sh BUILD_DIR
set -euo pipefail
build_dir=$(realpath "${1:?usage: run-windows-tests.sh BUILD_DIR}")
cd "$(dirname "$0")/.."

export WINEPREFIX="$PWD/out/wine-prefix" WINEDEBUG=-all WINEARCH=win64
# Wine's first start asks to install Mono and Gecko; the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"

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

if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed under Wine: ${failed[*]}" >&2
  exit 1
fi
echo "All ${#programs[@]} test programs passed under Wine."
