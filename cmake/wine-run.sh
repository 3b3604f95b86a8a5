#!/usr/bin/env bash
# Runs a Windows program of the build under 32-bit Wine, in the build's own
# prefix (created on first use) or the test slot's, with one persistent
# wineserver per prefix.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1; shift
source "$here/wine-env.sh"
quorvin_wine_env "$(cd "$(dirname "$program")" && pwd)"
if [ -z "${DISPLAY:-}" ]; then
    echo "wine-run: no DISPLAY; start Xvfb first (scripts/with-display.sh)" >&2
    exit 2
fi
"$here/wine-prefix.sh" "$WINEPREFIX"
exec wine "$program" "$@"
