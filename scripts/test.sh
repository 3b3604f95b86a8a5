#!/usr/bin/env bash
# Builds everything and runs every test under Wine with a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
status=0
scripts/with-display.sh ctest --preset win32 "$@" || status=$?
# Leave no wineserver behind.
WINEPREFIX="$PWD/build/win32/wineprefix" wineserver -k 2>/dev/null || true
exit $status
