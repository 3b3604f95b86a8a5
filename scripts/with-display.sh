#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi
source "$(dirname "$0")/xvfb.sh"
start_xvfb
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$xvfb_display
"$@"
