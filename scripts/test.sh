#!/usr/bin/env bash
# Builds and runs every test: the optimised build with warnings as errors, the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the formatting check.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

install_packages "${YATZY_BUILD_PACKAGES[@]}" "${YATZY_TEST_PACKAGES[@]}"
jobs=$(yatzy_jobs)

echo "== Build and test (warnings are errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

echo "== Build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== Formatting"
scripts/format.sh --check
echo "All tests passed."
