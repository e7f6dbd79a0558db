#!/usr/bin/env bash
# Installs what the suite needs, builds it, lays out the demo installation in dist/ and starts TolvProject there.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh release
./build/release/bin/tolvinstall --demo --dest dist --programs build/release/bin
if [ ! -x dist/TolvProject ]; then
    echo "The demo installation is ready in dist/; the main program is not built yet."
    exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "dist/ is ready, but there is no display to show TolvProject on (set DISPLAY)." >&2
    exit 1
fi
cd dist
exec ./TolvProject
