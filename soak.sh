#!/usr/bin/env bash
# Builds the release configuration and runs many sending sessions in a row in
# one program folder, with faults mixed in (see tools/soak/soak.py).
#   ./soak.sh [SESSIONS]     default: 100
set -euo pipefail
cd "$(dirname "$0")"
sessions="${1:-100}"
[ "${VRX_SKIP_SETUP:-0}" = 1 ] || ./setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target VorlixDemo vorlix-standin
exec python3 tools/soak/soak.py "$build" "$sessions"
