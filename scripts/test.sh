#!/usr/bin/env bash
# Builds and runs every test: the optimised build with warnings as errors (unit, command-line,
# save-format interop against Mono), the same suite under AddressSanitizer +
# UndefinedBehaviorSanitizer, a bounded libFuzzer run on the save-format reader, and the
# formatting check.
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

echo "== Fuzzing the save-format reader (libFuzzer, bounded time)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz

echo "== Formatting"
scripts/format.sh --check
echo "All tests passed."
