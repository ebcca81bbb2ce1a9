#!/usr/bin/env bash
# Builds and runs every test: the optimised build with warnings as errors (unit, command-line,
# save-format interop against Mono), the same suite under AddressSanitizer +
# UndefinedBehaviorSanitizer, the tests that run threads under ThreadSanitizer, a bounded
# libFuzzer run on the save-format and localization readers, and the formatting check.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

install_packages "${YATZY_BUILD_PACKAGES[@]}" "${YATZY_TEST_PACKAGES[@]}"
jobs=$(yatzy_jobs)

logs=build/logs
echo "Build logs go to $logs/."
step "Configuring the warnings-as-errors build" $logs/ci-configure.log cmake --preset ci
step "Building it" $logs/ci-build.log cmake --build --preset ci -j "$jobs"
step "Testing it" $logs/ci-test.log ctest --preset ci -j "$jobs" --output-on-failure

step "Configuring the AddressSanitizer + UndefinedBehaviorSanitizer build" \
    $logs/asan-configure.log cmake --preset asan
step "Building it" $logs/asan-build.log cmake --build --preset asan -j "$jobs"
step "Testing it" $logs/asan-test.log ctest --preset asan -j "$jobs" --output-on-failure

# Only the tests that run threads, and only their targets: a few minutes, not a third build.
step "Configuring the ThreadSanitizer build" $logs/tsan-configure.log cmake --preset tsan
step "Building its threaded tests" $logs/tsan-build.log cmake --build --preset tsan -j "$jobs"
step "Testing them" $logs/tsan-test.log ctest --preset tsan -L threads -j "$jobs" --output-on-failure

step "Configuring the fuzzing build" $logs/fuzz-configure.log cmake --preset fuzz
step "Building it" $logs/fuzz-build.log cmake --build --preset fuzz -j "$jobs"
step "Fuzzing the save-format and localization readers (libFuzzer, bounded time)" \
    $logs/fuzz-test.log ctest --preset fuzz --output-on-failure

step "Checking the formatting" $logs/format.log scripts/format.sh --check
echo "All tests passed."
