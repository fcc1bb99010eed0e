#!/usr/bin/env bash
# Configures build/ once and builds incrementally (ccache when present).
#   RUVO_TESTS=ON|OFF   build the tests, benchmarks and fuzz drivers or not; a build folder
#                       configured the other way is reconfigured. Unset: a new build folder
#                       gets ON, an existing one stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
        -DRUVO_TESTS="${RUVO_TESTS:-ON}" ${CMAKE_ARGS:-}
elif [ -n "${RUVO_TESTS:-}" ] &&
    ! grep -qx "RUVO_TESTS:BOOL=${RUVO_TESTS}" "$BUILD_DIR/CMakeCache.txt"; then
    cmake -S . -B "$BUILD_DIR" -DRUVO_TESTS="${RUVO_TESTS}"
fi
cmake --build "$BUILD_DIR" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
