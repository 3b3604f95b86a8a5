#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12.
# Returns at once when everything is present.
set -euo pipefail
packages=(
    cmake ninja-build
    gcc-mingw-w64-i686-win32 g++-mingw-w64-i686-win32 binutils-mingw-w64-i686
    wine wine32:i386 fonts-wine
    xvfb x11-utils xauth xdotool
    llvm clang lld
    googletest libstb-dev imagemagick python3
    libboost-dev nlohmann-json3-dev chromium
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
