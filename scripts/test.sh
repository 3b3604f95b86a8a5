#!/usr/bin/env bash
# Builds everything and runs every test under Wine with a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec scripts/with-display.sh ctest --preset win32 "$@"
