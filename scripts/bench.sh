#!/usr/bin/env bash
# Runs the benchmark programs under Wine with a virtual display and prints
# their figures as one table. Figures only: nothing is judged.
#   scripts/bench.sh [build directory]     (default: build/win32, built first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/win32}
if [ $# -eq 0 ]; then scripts/build.sh >/dev/null; fi
shopt -s nullglob
programs=("$build"/bin/bench_*.exe)
if [ ${#programs[@]} -eq 0 ]; then
    echo "bench: no benchmark programs in $build/bin" >&2
    exit 1
fi
status=0
scripts/with-display.sh bash -c 'for program; do cmake/wine-run.sh "$program" || exit 1; done' \
    bench "${programs[@]}" >"$build/bench.tsv" || status=$?
awk -F'\t' '
    { if ($1 != last) { printf "\n%s\n", $1; last = $1 }
      printf "  %-40s %12s %s\n", $2, $3, $4 }' "$build/bench.tsv"
echo
echo "Raw figures: $build/bench.tsv"
WINEPREFIX="$PWD/$build/wineprefix" wineserver -k 2>/dev/null || true
exit $status
