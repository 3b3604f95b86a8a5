#!/usr/bin/env bash
# Runs a Windows program of the build under 32-bit Wine, in the build's own
# prefix (created on first use), with one persistent wineserver.
set -euo pipefail
program=$1; shift
bin_dir=$(cd "$(dirname "$program")" && pwd)
export WINEPREFIX=${QUORVIN_WINEPREFIX:-$(dirname "$bin_dir")/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=${QUORVIN_LOCALE:-C.UTF-8}
if [ -z "${DISPLAY:-}" ]; then
    echo "wine-run: no DISPLAY; start Xvfb first (scripts/with-display.sh)" >&2
    exit 2
fi
"$(dirname "$0")/wine-prefix.sh" "$WINEPREFIX"
exec wine "$program" "$@"
