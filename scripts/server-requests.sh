#!/usr/bin/env bash
# Counts the window-server requests one document costs the library and its
# bare counterpart: runs bench_document_time for two documents under a
# wineserver that logs every request, then reads the log. The counts do not
# depend on the machine's speed.
#   scripts/server-requests.sh [build directory]     (default: build/win32)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/win32}" && pwd)
log=$build/server-requests.log
source cmake/wine-env.sh
quorvin_wine_env "$build/bin"
cmake/wine-prefix.sh "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -f -d1 2>"$log" &
server=$!
trap 'wineserver -k 2>/dev/null || true; wait $server 2>/dev/null || true' EXIT
sleep 1
scripts/with-display.sh cmake/wine-run.sh "$build/bin/bench_document_time.exe" 2 >/dev/null
wineserver -k 2>/dev/null || true
wait $server 2>/dev/null || true
trap - EXIT
python3 benchmarks/server_requests.py "$log"
