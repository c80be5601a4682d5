#!/usr/bin/env bash
# Builds Zelvaro with its tests and benchmarks and runs the tests.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build-test"

# ccache: hits across clones in other folders, and for sources built with precompiled headers.
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# The plain and the sanitizer builds together outgrow ccache's default 5 GB, which would evict
# the one while filling the other.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-25G}"

"$repo/scripts/deps.sh"

cmake -S "$repo" -B "$build" -G Ninja
cmake --build "$build" -j"${ZELVARO_JOBS:-$(nproc)}"
cd "$build"
ctest --output-on-failure --timeout 600 -j"${ZELVARO_JOBS:-$(nproc)}"
