#!/usr/bin/env bash
# Creates a 32-bit Wine prefix once and keeps its wineserver alive.
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
mkdir -p "$(dirname "$prefix")"
create() {
    wineboot -i >/dev/null 2>&1
    # Unmanaged windows close at once under a bare X server.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    touch "$prefix/.quorvin-ready"
}
if [ ! -f "$prefix/.quorvin-ready" ]; then
    export -f create
    export prefix
    # -o: the lock is not inherited by the wineserver that wineboot starts.
    flock -o "$prefix.lock" bash -c '[ -f "$prefix/.quorvin-ready" ] || create'
fi
# This Wine looks for its own fonts (MS Sans Serif, Tahoma) in the prefix
# only: link them there from the fonts-wine package.
fonts=$prefix/drive_c/windows/Fonts
if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] && [ ! -e "$fonts/sserife.fon" ]; then
    ln -sf /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
fi
wineserver -p </dev/null >/dev/null 2>&1 || true
# Start the prefix's services here, detached, should they not run yet: the
# first program would start them itself, and they would hold its output
# pipe open (and the test runner with it) for as long as they live.
wineboot </dev/null >/dev/null 2>&1 || true
