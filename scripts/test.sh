#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal build (build/), then
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer (build-san/, its two libraries
# shared so that the test programs stay small).
#   ./scripts/test.sh                 both builds, every test
#   ./scripts/test.sh -R TestAuxZip   ctest arguments are passed on (here: one test)
#   RUVO_NO_SANITIZE=1 ./scripts/test.sh   the normal build only
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
RUVO_TESTS=ON bash scripts/build.sh
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure -j "$(nproc)" "$@")
if [ "${RUVO_NO_SANITIZE:-0}" = 1 ]; then
    exit 0
fi
RUVO_TESTS=ON BUILD_DIR="${SAN_BUILD_DIR:-build-san}" BUILD_TYPE=Debug CMAKE_ARGS="-DRUVO_SANITIZE=address,undefined -DRUVO_SHARED_LIBS=ON" \
    bash scripts/build.sh
cd "$ROOT/${SAN_BUILD_DIR:-build-san}"
exec ctest --output-on-failure -j "$(nproc)" "$@"
