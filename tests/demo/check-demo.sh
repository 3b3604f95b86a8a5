#!/usr/bin/env bash
# Runs the demo host with a sample and checks that every expected line of
# the printed record appears in its output, and that it exits with 0 (or
# with the status given by --exit).
#   check-demo.sh DEMO_EXE EXPECTED_FILE [--exit STATUS] [demo options...]
set -uo pipefail
demo=$1; expected=$2; shift 2
expected_status=0
if [ "${1:-}" = --exit ]; then expected_status=$2; shift 2; fi
here=$(cd "$(dirname "$0")" && pwd)
# Start from the default settings, whatever earlier tests left.
source "$here/../../cmake/wine-env.sh"
quorvin_wine_env "$(cd "$(dirname "$demo")" && pwd)" || exit 2
rm -rf "$WINEPREFIX/drive_c/ProgramData/Arvensa"
output=$("$here/../../cmake/wine-run.sh" "$demo" --timeout 60 "$@" </dev/null 2>&1)
status=$?
echo "$output"
[ $status -eq "$expected_status" ] || { echo "demo exited with $status, not $expected_status"; exit 1; }
missing=0
while IFS= read -r line; do
    [ -z "$line" ] && continue
    if ! grep -qF -- "$line" <<<"$output"; then
        echo "missing from the demo's output: $line"
        missing=1
    fi
done <"$expected"
exit $missing
