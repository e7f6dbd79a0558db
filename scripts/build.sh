#!/usr/bin/env bash
# Configures and builds one flavour of the suite: release (programs, tools, benchmarks) or test (sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
    release) flags=(-DCMAKE_BUILD_TYPE=Release -DTOLV_BUILD_TESTS=OFF -DTOLV_BUILD_BENCH=ON) ;;
    test)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLV_SANITIZE=ON -DTOLV_BUILD_TESTS=ON
                    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g") ;;
    *) echo "usage: $0 release|test" >&2; exit 2 ;;
esac
# Automoc keeps a stale list when headers come and go between builds: start it afresh then.
sources=$(find src tools tests bench -name '*.h' 2>/dev/null | sort | md5sum | cut -d' ' -f1)
if [ -f "build/$kind/.headers" ] && [ "$(cat "build/$kind/.headers")" != "$sources" ]; then
    rm -rf "build/$kind"/*_autogen "build/$kind"/*/*_autogen
fi
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" >/dev/null
echo "$sources" > "build/$kind/.headers"
cmake --build "build/$kind" --parallel "$(nproc)"
