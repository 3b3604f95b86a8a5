# Sourced: quorvin_wine_env BIN_DIR exports the Wine environment for a
# program of the build. A test run by scripts/test.sh runs in the test slot
# it holds (QUORVIN_TEST_SLOT, cmake/hold-test-slot.sh): the slot's own
# prefix and display. Otherwise: the build's prefix.
quorvin_wine_env() {
    local bin_dir=$1
    if [ -n "${QUORVIN_TEST_SLOTS:-}" ]; then
        local slot=${QUORVIN_TEST_SLOT:-}
        if [ -z "$slot" ]; then
            echo "wine-run: this test holds no test slot (cmake/TestSlots.cmake)" >&2
            return 2
        fi
        export WINEPREFIX=$slot/prefix
        DISPLAY=$(cat "$slot/display")
        export DISPLAY
    else
        export WINEPREFIX=${QUORVIN_WINEPREFIX:-$(dirname "$bin_dir")/wineprefix}
    fi
    export WINEARCH=win32
    export WINEDEBUG=${WINEDEBUG:--all}
    export LC_ALL=${QUORVIN_LOCALE:-C.UTF-8}
}
