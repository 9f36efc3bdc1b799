#!/usr/bin/env bash
# Checks, without rewriting anything, that every C and C++ source of the tree
# follows .clang-format. Lists the files that differ and fails when
# there are any; `clang-format -i FILE` puts one right.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed" >&2; exit 2; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
else
  mapfile -t sources < <(find . -path ./build -prune -o -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' \
    -o -name '*.h' -o -name '*.hpp' \) -print | sed 's|^\./||' | sort)
fi
differing=()
for file in "${sources[@]}"; do
  clang-format --style=file "$file" | cmp -s - "$file" || differing+=("$file")
done
if [ ${#differing[@]} -ne 0 ]; then
  printf '%s\n' "${differing[@]}"
  echo "check_format: ${#differing[@]} of ${#sources[@]} files differ from .clang-format" >&2
  exit 1
fi
echo "check_format: ${#sources[@]} files follow .clang-format"
