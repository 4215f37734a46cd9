#!/usr/bin/env bash
# Installs what the project needs, builds the test tree in build/test with the
# address and undefined-behaviour sanitizers, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNEOGRID_SANITIZE=ON -DNEOGRID_TESTS=ON >/dev/null
cmake --build build/test -j 2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j 2
