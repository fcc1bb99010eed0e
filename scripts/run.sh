#!/usr/bin/env bash
# Installs what is missing, builds, and starts ruvo with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >&2
exec "${BUILD_DIR:-build}/ruvo" "$@"
