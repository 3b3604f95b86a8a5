#!/usr/bin/env bash
# Runs a test's command in a test slot of its own when scripts/test.sh
# offers slots (QUORVIN_TEST_SLOTS, made by scripts/with-test-slots.sh):
# takes the first free slot, waiting for one if need be, holds it until the
# command has ended, and tells cmake/wine-run.sh which it is
# (QUORVIN_TEST_SLOT). Otherwise runs the command as it is.
#   hold-test-slot.sh command...
set -euo pipefail
[ -n "${QUORVIN_TEST_SLOTS:-}" ] || exec "$@"
if ! compgen -G "$QUORVIN_TEST_SLOTS/slot*/lock" >/dev/null; then
    echo "hold-test-slot: no test slots in $QUORVIN_TEST_SLOTS" >&2
    exit 2
fi
# A slot is held by a lock on its file; the lock goes with this shell, so
# a test that ends in any way gives its slot back.
while :; do
    for lock in "$QUORVIN_TEST_SLOTS"/slot*/lock; do
        exec {held}>>"$lock"
        if flock -n "$held"; then
            export QUORVIN_TEST_SLOT=${lock%/lock}
            # What the test starts (wineservers among them) does not inherit the lock.
            status=0
            "$@" {held}>&- || status=$?
            exit $status
        fi
        exec {held}>&-
    done
    sleep 0.05
done
