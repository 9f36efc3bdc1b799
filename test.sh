#!/usr/bin/env bash
# Sets up, builds the sanitizer configuration and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
build=build/test
# The benchmark programs are built here too (never timed) so that they keep compiling.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DVRX_SANITIZE=ON -DVRX_WERROR=ON -DVRX_TESTS=ON -DVRX_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# A short run of every fuzz target keeps them building and catches shallow faults.
VRX_SKIP_SETUP=1 ./fuzz.sh 3
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
# The timers call back on the layer's timer thread, and two threads may draw text at once: those
# tests run again under ThreadSanitizer.
tsan=build/tsan
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DVRX_TSAN=ON -DVRX_WERROR=ON -DVRX_TESTS=ON >/dev/null
cmake --build "$tsan" -j "$(nproc)" --target platform_winmm_tests library_windows_tests \
  platform_gdi32_tests
"$tsan"/platform/platform_winmm_tests
"$tsan"/library/Windows/tests/library_windows_tests --gtest_filter='Timer*:ClockTiming*:Mouse*'
"$tsan"/platform/gdi32/tests/platform_gdi32_tests --gtest_filter='Text.TwoThreadsDrawAtOnce'
