#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a while.
#   ./fuzz.sh [SECONDS_PER_TARGET] [NAME_FILTER]     default: 60 seconds, every target
# With FUZZ_RUNS=N a target also stops after N executions (a campaign:
# FUZZ_RUNS=10000000 ./fuzz.sh 36000, an hour for the picture readers).
set -euo pipefail
cd "$(dirname "$0")"
seconds="${1:-60}"
filter="${2:-}"
[ "${VRX_SKIP_SETUP:-0}" = 1 ] || ./setup.sh
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DVRX_FUZZ=ON -DVRX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target vrx_fuzz_all
# The targets that read files (pictures, icons, archives) write each input
# under their TMPDIR: FUZZ_TMPDIR, else TMPDIR, else a memory file system
# where there is one.
work_tmp="${FUZZ_TMPDIR:-${TMPDIR:-}}"
if [ -z "$work_tmp" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then work_tmp=/dev/shm; fi
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
ran=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  [[ -n "$filter" && "$name" != *"$filter"* ]] && continue
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # The seeds kept in the tree start every run deep; new finds go to the corpus.
  seeds=()
  [ -d "$build/fuzz-seeds/$name" ] && seeds=("$build/fuzz-seeds/$name/")
  echo "fuzz: $name for ${seconds}s"
  runs=()
  [ -n "${FUZZ_RUNS:-}" ] && runs=(-runs="$FUZZ_RUNS")
  TMPDIR="${work_tmp:-/tmp}" "$target" -max_total_time="$seconds" "${runs[@]}" -artifact_prefix="$build/" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" "${seeds[@]}" \
    2>"$build/$name.log" \
    || { tail -n 40 "$build/$name.log"; echo "fuzz: $name FAILED"; exit 1; }
  # The last status line: executions, coverage and corpus size reached.
  grep -E '^#[0-9]+' "$build/$name.log" | tail -n 1 | sed "s/^/fuzz: $name /" || true
  ran=$((ran + 1))
done
echo "fuzz: $ran targets ran clean"
