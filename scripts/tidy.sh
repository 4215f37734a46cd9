#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the project's own source
# files in the test tree's compile database (build/test, made by
# scripts/test.sh), or over the files whose paths match the patterns given.
# Exits 1 when any check fires.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f build/test/compile_commands.json ] || { echo "Falta build/test: rode scripts/test.sh antes" >&2; exit 2; }
if (($#)); then
  patterns=("$@")
else
  patterns=("^$(pwd)/(src|tests)/.*\\.cpp$")
fi
# GCC's warning options mean nothing to clang; the checks are what matters.
run-clang-tidy -quiet -p build/test -j "${TIDY_JOBS:-2}" -extra-arg=-Wno-unknown-warning-option "${patterns[@]}"
