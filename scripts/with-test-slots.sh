#!/usr/bin/env bash
# Runs a command (the test runner) with COUNT test slots, each a Wine
# prefix, a wineserver and an X display of its own, so that tests can run
# at once without seeing each other's settings, files, windows or focus.
#   with-test-slots.sh BUILD_DIR COUNT command...
# The slots are folders of BUILD_DIR/test-slots, each with a lock file that
# cmake/hold-test-slot.sh locks for the test that holds it; the tests find
# them through QUORVIN_TEST_SLOTS. Each run starts from fresh copies of one
# prepared prefix.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
count=$2
shift 2
source "$here/xvfb.sh"
slots=$build/test-slots
mkdir -p "$slots"
# One run at a time in a build directory. The lock stays with this script:
# what it starts (Xvfb, wineservers, the tests) does not inherit it.
exec 9>"$slots/.lock"
flock 9

stop_wineserver() {
    WINEPREFIX=$1 wineserver -k </dev/null >/dev/null 2>&1 || true
    WINEPREFIX=$1 wineserver -w </dev/null >/dev/null 2>&1 || true
}

# The prepared prefix, made once (scripts/test.sh makes it while it
# builds): its wineserver stopped so that the registry is on disk before it
# is copied.
template=$slots/template
if [ ! -f "$template/.quorvin-ready" ]; then
    "$here/../cmake/wine-prefix.sh" "$template" 9>&-
fi
stop_wineserver "$template"

# A copy shares Wine's installed binaries with the template (hard links,
# never written) and owns everything else: registry, settings, users.
copy_prefix() {
    cp -al "$1" "$2"
    find "$2" -type f ! \( -name '*.dll' -o -name '*.exe' -o -name '*.nls' -o -name '*.sys' \
        -o -name '*.drv' -o -name '*.vxd' -o -name '*.ocx' -o -name '*.cpl' -o -name '*.acm' \
        -o -name '*.tlb' -o -name '*.ds' -o -name '*.ax' \) \
        -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done' sh {} +
}

xvfb_pids=()
cleanup() {
    local stopping=()
    for ((i = 0; i < count; i++)); do
        stop_wineserver "$slots/slot$i/prefix" &
        stopping+=($!)
    done
    wait "${stopping[@]}"
    for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

for ((i = 0; i < count; i++)); do
    slot=$slots/slot$i
    [ -d "$slot/prefix" ] && stop_wineserver "$slot/prefix"
    rm -rf "$slot"
    mkdir -p "$slot"
    copy_prefix "$template" "$slot/prefix"
    start_xvfb 9>&-
    xvfb_pids+=("$xvfb_pid")
    echo "$xvfb_display" >"$slot/display"
    : >"$slot/lock"
done

export QUORVIN_TEST_SLOTS=$slots
"$@" 9>&-
