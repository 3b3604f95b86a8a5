#!/usr/bin/env bash
# Compiles Free Pascal's win32 runtime units from its sources, as its own
# makefile does: the system unit, objpas, then every other unit through
# buildrtl.pp, and lineinfo for tracebacks with line numbers. The sources'
# own warnings are left out of the build log.
#   fpc-runtime.sh COMPILER RTL_SOURCES OUTPUT_DIR
set -euo pipefail
compiler=$1; sources=$2; output=$3
mkdir -p "$output"
cd "$sources/win32"
paths=()
for dir in inc i386 win win32 objpas objpas/sysutils objpas/classes win/wininc; do
    paths+=(-Fi../$dir -Fu../$dir)
done
compile() {
    "$compiler" -n -Twin32 -Pi386 -FU"$output" -Fu"$output" "${paths[@]}" "$@" >"$output/build.log" 2>&1 ||
        { grep -v ' Warning: ' "$output/build.log" >&2; exit 1; }
}
compile -Us -Sg system.pp
compile ../objpas/objpas.pp
compile buildrtl.pp
compile ../inc/lineinfo.pp
