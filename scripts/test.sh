#!/usr/bin/env bash
# Builds everything and runs every test under Wine, half as many again at
# once as the machine has cores (QUORVIN_TEST_JOBS to choose; most tests
# spend their time waiting on timers, button polls and other processes),
# each in a test slot of its own (scripts/with-test-slots.sh). Arguments go
# to ctest (-R name).
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/bootstrap.sh"
# The test slots' prepared prefix is made while the build runs.
cmake/wine-prefix.sh "$PWD/build/win32/test-slots/template" >/dev/null 2>&1 &
prefix=$!
scripts/build.sh
wait $prefix || true
cores=$(nproc)
jobs=${QUORVIN_TEST_JOBS:-$((cores + cores / 2))}
scripts/with-test-slots.sh build/win32 "$jobs" ctest --preset win32 -j "$jobs" "$@"
