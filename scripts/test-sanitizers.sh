#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs
# them; CI (.ci/run) runs it after scripts/test.sh. Any report ends the test that made it, so
# the run fails. ZELVARO_JOBS limits the build and the tests to fewer parallel jobs than the
# machine's cores (e.g. ZELVARO_JOBS=4 on a machine that others share).
# Arguments go to ctest, e.g.: scripts/test-sanitizers.sh -R FiltroRelatorio
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build-asan"

source "$repo/scripts/ccache.sh"

"$repo/scripts/deps.sh"

# Any finding ends the test that made it, so ctest reports it as a failure. -O1 keeps the
# checks and halves the run against unoptimised code, which CI pays twice (build and tests).
# Line tables (-g1) are all the reports' stacks need for file and line; full debug information
# made the test programs twice as large, and their links and the compile cache slower with them.
flags="-O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVARO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
cmake --build "$build" -j"${ZELVARO_JOBS:-$(nproc)}"

# The embedded Firebird engine (libfbclient and the libEngine12 it loads) runs inside the test
# processes but is not built with the sanitizers. Leak checking is off by default because of it:
# the engine keeps its memory pools until the process ends, and its threads, still running at
# exit, can make LeakSanitizer's own tracer crash ("Tracer caught signal 11") after a test has
# passed, which fails it. To look for leaks by hand, on a few tests at a time:
#   ASAN_OPTIONS=detect_leaks=1 scripts/test-sanitizers.sh -R TDados
# The engine's memory is then left out by sanitizers/lsan.supp.
export ASAN_OPTIONS="detect_leaks=0:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$repo/scripts/sanitizers/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cd "$build"
ctest --output-on-failure --timeout 1800 -j"${ZELVARO_JOBS:-$(nproc)}" "$@"
