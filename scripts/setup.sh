#!/usr/bin/env bash
# Installs what the project needs and builds the release tree in build/release.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DNEOGRID_TESTS=OFF -DNEOGRID_BENCH=ON >/dev/null
cmake --build build/release -j 2
