#!/usr/bin/env bash
# Checks the C++ sources of src/, tests/, bench/ and fuzz/ against .clang-format: lists every
# file that clang-format would change, with the number of its lines that would change, and exits
# with 1 when there is any.
# Run from anywhere in the repository; needs clang-format (Debian's clang-format package).
set -euo pipefail

cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
if ! command -v clang-format > /dev/null; then
  echo "$0: clang-format is missing (apt-get install clang-format)" >&2
  exit 2
fi

lines=0
files=0
while IFS= read -r file; do
  changed=$(clang-format --style=file "$file" | diff "$file" - | grep -c '^<' || true)
  if [ "$changed" -gt 0 ]; then
    echo "$file: $changed lines"
    files=$((files + 1))
    lines=$((lines + changed))
  fi
done < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')

if [ "$files" -gt 0 ]; then
  echo "clang-format would change $lines lines in $files files" >&2
  exit 1
fi
echo "every file is formatted as .clang-format describes"
