#!/usr/bin/env bash
# Takes docs/images/tester.png: starts the tester host on the simulated
# scanner, has it scan a sample (the Spanish passport with a misread zone)
# through a scanner button (2, the passport's), closes the scan window once
# the document is read, and captures the tester's window with the record
# and the zone's verdict the after-scan handler shows.
#   scripts/screenshot-tester.sh [BUILD_DIR] [OUTPUT.png] [SAMPLE] [BUTTON]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/win32}
output=${2:-docs/images/tester.png}
sample=${3:-es_passport_misread}
button=${4:-2}
[ -n "${QUORVIN_SCREENSHOT_DISPLAY:-}" ] || exec env QUORVIN_SCREENSHOT_DISPLAY=1 \
    scripts/with-display.sh "$0" "$build" "$output" "$sample" "$button"

# The top-level window of that exact caption, waited for.
find_window() {
    for _ in $(seq 150); do
        xdotool search --name "^$1\$" 2>/dev/null | head -n 1 | grep . && return
        sleep 0.2
    done
    echo "screenshot-tester: no window \"$1\"" >&2
    return 1
}

images=("$build"/wineprefix/drive_c/users/Public/Documents/Im*genes\ Quorvin)
rm -f "${images[0]}"/tester[ABFS].*

clicks=(IDInitSystem IDSetAfterScanEvent IDSetNombreBaseImg IDGetPathImg IDGetExtImg
        ID_ISO3166_3TOA3 IDStartMonitorizarSucesos "Put in tray" "Press button $button")
arguments=(--sample "$sample")
for caption in "${clicks[@]}"; do arguments+=(--click "$caption"); done
cmake/wine-run.sh "$build/bin/quorvin-tester.exe" "${arguments[@]}" &
tester=$!
trap 'kill $tester 2>/dev/null || true' EXIT

tester_window=$(find_window "Quorvin tester")
scan_window=$(find_window "Quorvin v1.1")
# The document is read once its image is saved; the face and signature follow.
for _ in $(seq 150); do
    compgen -G "$build/wineprefix/drive_c/users/Public/Documents/Im*genes Quorvin/testerA.*" \
        >/dev/null && break
    sleep 0.2
done
sleep 2
# The close box of the caption bar that Wine draws on unmanaged windows.
eval "$(xdotool getwindowgeometry --shell "$scan_window")"
xdotool mousemove $((X + WIDTH - 12)) $((Y + 12)) click 1
sleep 2
mkdir -p "$(dirname "$output")"
import -window "$tester_window" "$output"
echo "$output"
