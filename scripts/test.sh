#!/usr/bin/env bash
# Builds everything and runs every test under Wine, as many at once as the
# machine has cores (QUORVIN_TEST_JOBS to choose), each in a test slot of
# its own (scripts/with-test-slots.sh). Arguments go to ctest (-R name).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
jobs=${QUORVIN_TEST_JOBS:-$(nproc)}
scripts/with-test-slots.sh build/win32 "$jobs" \
    ctest --preset win32 -j "$jobs" --resource-spec-file "$PWD/build/win32/test-slots/resources.json" "$@"
