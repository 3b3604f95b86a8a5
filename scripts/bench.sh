#!/usr/bin/env bash
# Runs the benchmark programs under Wine with a virtual display and prints
# their figures as one table. Figures only: nothing is judged.
#   scripts/bench.sh [build directory]     (default: build/win32, built first)
# Every program runs twice: free (on any core) and pinned (the program, its
# wineserver and its Xvfb all on one core, QUORVIN_BENCH_CORE, 0 by
# default), and the table shows both figures side by side. Under Wine every
# message call is a round trip to the wineserver, which costs far more
# across cores than on one: the pinned figures show the library's work
# with less of that cost. QUORVIN_BENCH_MODES=free (or pinned) runs one;
# QUORVIN_BENCH_ONLY="scan_wait scan_window_wait" runs only those programs.
# The soaks (bench_*soak*) count memory, not time: they run once, free,
# last; the button soak with QUORVIN_SOAK_CYCLES cycles (200 by default),
# the record soak with its own 10,000 records, three runs.
# A ratio comes with its spread over the run's cycles (median, 10th and 90th
# percentiles); scripts/bench-ranges.py gives the ranges over several runs'
# bench.tsv.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/win32}
if [ $# -eq 0 ]; then scripts/build.sh >/dev/null; fi
shopt -s nullglob
programs=() soaks=()
only=${QUORVIN_BENCH_ONLY:-}
for program in "$build"/bin/bench_*.exe; do
    name=${program##*/bench_}
    if [ -n "$only" ] && [[ " $only " != *" ${name%.exe} "* ]]; then continue; fi
    case $program in *soak*) soaks+=("$program") ;; *) programs+=("$program") ;; esac
done
if [ $((${#programs[@]} + ${#soaks[@]})) -eq 0 ]; then
    echo "bench: no benchmark programs in $build/bin${only:+ named $only}" >&2
    exit 1
fi
modes=${QUORVIN_BENCH_MODES:-free pinned}
core=${QUORVIN_BENCH_CORE:-0}
stop_wineserver() { WINEPREFIX="$PWD/$build/wineprefix" wineserver -k 2>/dev/null || true; }

status=0
: >"$build/bench.tsv"
run() {  # mode, arguments for each program, programs...
    local mode=$1 arguments=$2 pin=()
    shift 2
    # A fresh wineserver for each mode, so that a pinned run's is pinned too.
    stop_wineserver
    [ "$mode" = pinned ] && pin=(taskset -c "$core")
    "${pin[@]}" scripts/with-display.sh bash -c \
        'arguments=$1; shift; failed=0
         for program; do cmake/wine-run.sh "$program" $arguments || failed=1; done; exit $failed' \
        bench "$arguments" "$@" | sed "s/\r$//; s/^/$mode\t/" >>"$build/bench.tsv" || status=$?
}
if [ ${#programs[@]} -gt 0 ]; then
    for mode in $modes; do run "$mode" "" "${programs[@]}"; done
fi
for soak in "${soaks[@]}"; do
    case $soak in
        *button_soak*) run free "${QUORVIN_SOAK_CYCLES:-200}" "$soak" ;;
        *) run free "" "$soak" ;;  # its own defaults
    esac
done
stop_wineserver

awk -F'\t' -v modes="$modes" '
    BEGIN { n = split(modes, mode, " ") }
    NF < 5 { print substr($0, length($1) + 2); next }  # a soak'"'"'s counters line
    { key = $2 SUBSEP $3
      if (!(key in seen)) { seen[key] = 1; order[++rows] = key; bench[rows] = $2; name[rows] = $3; unit[rows] = $5 }
      value[key, $1] = $4 }
    END {
      printf "%-44s", ""; for (m = 1; m <= n; m++) printf " %12s", mode[m]; printf "\n"
      for (r = 1; r <= rows; r++) {
        if (bench[r] != last) { printf "\n%s\n", bench[r]; last = bench[r] }
        printf "  %-42s", name[r]
        for (m = 1; m <= n; m++) { v = value[order[r], mode[m]]; printf " %12s", v == "" ? "-" : v }
        printf " %s\n", unit[r]
      }
    }' "$build/bench.tsv"
echo
echo "Raw figures (mode, benchmark, figure, value, unit): $build/bench.tsv"
exit $status
