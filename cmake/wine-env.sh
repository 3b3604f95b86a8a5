# Sourced: quorvin_wine_env BIN_DIR exports the Wine environment for a
# program of the build. A test run by scripts/test.sh runs in the test slot
# CTest gave it (CTEST_RESOURCE_GROUP_0_WINE=id:<slot>,slots:1): the slot's
# own prefix and display. Otherwise: the build's prefix.
quorvin_wine_env() {
    local bin_dir=$1
    if [ -n "${QUORVIN_TEST_SLOTS:-}" ]; then
        local slot=${CTEST_RESOURCE_GROUP_0_WINE:-}
        slot=${slot#id:}
        slot=${slot%%,*}
        if [ -z "$slot" ]; then
            echo "wine-run: this test holds no test slot (cmake/TestSlots.cmake)" >&2
            return 2
        fi
        export WINEPREFIX=$QUORVIN_TEST_SLOTS/$slot/prefix
        DISPLAY=$(cat "$QUORVIN_TEST_SLOTS/$slot/display")
        export DISPLAY
    else
        export WINEPREFIX=${QUORVIN_WINEPREFIX:-$(dirname "$bin_dir")/wineprefix}
    fi
    export WINEARCH=win32
    export WINEDEBUG=${WINEDEBUG:--all}
    export LC_ALL=${QUORVIN_LOCALE:-C.UTF-8}
}
