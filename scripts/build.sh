#!/usr/bin/env bash
# Configures and builds the win32 preset.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/bootstrap.sh"
cmake --preset win32 >/dev/null
cmake --build --preset win32
