#!/usr/bin/env bash
# Checks that every C++ file of the project follows .clang-format; prints the
# files that do not and how to fix them. Exits 1 when any file is off.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
off=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || off+=("$file")
done

if ((${#off[@]})); then
  echo "Fora do formato do projeto (.clang-format): ${#off[@]} arquivo(s)" >&2
  printf '  %s\n' "${off[@]}" >&2
  echo "Corrija com: clang-format -i ${off[*]}" >&2
  exit 1
fi
echo "Formato: ${#files[@]} arquivos de acordo com .clang-format"
