#!/usr/bin/env bash
# Installs the Debian 12 packages the suite builds, runs and tests with.
# `deps.sh --list` prints the list, one package a line, and installs nothing (scripts/check-deps.sh reads it).
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev
    libgl-dev libsqlite3-dev libzip-dev libcurl4-openssl-dev libjpeg-dev
    qt6-translations-l10n
    fonts-liberation fonts-dejavu-core
    poppler-utils unrtf python3 python3-pyftpdlib
    zip unzip
    x11-xserver-utils
)
if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
