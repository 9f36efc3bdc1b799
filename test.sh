#!/usr/bin/env bash
# Sets up, builds the sanitizer configuration and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
# Every C and C++ source follows .clang-format (checked, never rewritten).
tools/check_format.sh
build=build/test
# The benchmark programs are built here too (never timed) so that they keep compiling.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DVRX_SANITIZE=ON -DVRX_WERROR=ON -DVRX_TESTS=ON -DVRX_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# A short run of every fuzz target keeps them building and catches shallow faults;
# the files the targets write go to a folder of their own, which must end empty.
fuzz_tmp=$(mktemp -d)
FUZZ_TMPDIR="$fuzz_tmp" VRX_SKIP_SETUP=1 ./fuzz.sh 3
if [ -n "$(ls -A "$fuzz_tmp")" ]; then
  echo "fuzz targets left files behind:" && ls -A "$fuzz_tmp" && exit 1
fi
rmdir "$fuzz_tmp"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
# Every suite that starts a thread runs again under ThreadSanitizer; any report fails the run.
tsan=build/tsan
threaded=(platform_user32_tests platform_wininet_tests platform_winmm_tests platform_kernel32_tests
          library_system_tests library_windows_tests library_graphics_tests program_tests)
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DVRX_TSAN=ON -DVRX_WERROR=ON -DVRX_TESTS=ON >/dev/null
cmake --build "$tsan" -j "$(nproc)" --target "${threaded[@]}" platform_gdi32_tests
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
ctest --test-dir "$tsan" --output-on-failure -j "$(nproc)" -R "^($(IFS='|'; echo "${threaded[*]}"))\$"
"$tsan"/platform/gdi32/tests/platform_gdi32_tests --gtest_filter='Text.TwoThreadsDrawAtOnce'
