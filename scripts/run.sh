#!/usr/bin/env bash
# Installs what is missing, builds, and starts ruvo with the given arguments.
# The build runs in the checkout; ruvo itself starts in the caller's folder, so that every
# relative path given to it (a folder, a data file, the values of -ini, -log, -o, the batch
# words behind -bcl) means what it means there, as when the program is started directly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-build}"
# A first build makes the program alone; the tests come with ./scripts/test.sh.
tests="${RUVO_TESTS:-}"
case "$build" in
/*) [ -f "$build/build.ninja" ] || tests="${tests:-OFF}" ;;
*) [ -f "$root/$build/build.ninja" ] || tests="${tests:-OFF}" ;;
esac
(cd "$root" && RUVO_TESTS="$tests" bash scripts/build.sh >&2)
case "$build" in
/*) ;;
*) build="$root/$build" ;;
esac
exec "$build/ruvo" "$@"
