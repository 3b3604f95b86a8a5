#!/usr/bin/env bash
# Builds everything and runs the demo host on the simulated scanner.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
exec scripts/with-display.sh cmake/wine-run.sh build/win32/bin/quorvin-demo.exe "$@"
