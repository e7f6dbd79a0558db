#!/usr/bin/env bash
# Installs what the suite needs, builds it with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh test
# A package this machine happens to have, missing from deps.sh, would break the build elsewhere.
./scripts/check-deps.sh build/test
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build/test
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
