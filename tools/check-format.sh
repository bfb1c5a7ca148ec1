#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree differs from .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
else
  mapfile -t files < <(find android bench desktop engine game tests -name '*.cpp' -o -name '*.h')
fi
off=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || off+=("$f")
done
if ((${#off[@]})); then
  echo "check-format: these files differ from .clang-format (run clang-format -i on them):"
  printf '  %s\n' "${off[@]}"
  exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format"
