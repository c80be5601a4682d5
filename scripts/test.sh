#!/usr/bin/env bash
# Builds Zelvaro with its tests and benchmarks and runs the tests.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build-test"

source "$repo/scripts/ccache.sh"

"$repo/scripts/deps.sh"

cmake -S "$repo" -B "$build" -G Ninja
cmake --build "$build" -j"${ZELVARO_JOBS:-$(nproc)}"
cd "$build"
ctest --output-on-failure --timeout 600 -j"${ZELVARO_JOBS:-$(nproc)}"
