#!/usr/bin/env bash
# Sets up, builds and runs VorlixDemo's main job headless, with the sample
# project, in a fresh program directory; then prints what a person would
# have seen.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target VorlixDemo

home="$build/home"
rm -rf "$home"
mkdir -p "$home"
cp -r program/shipped/. "$home/"
cp program/samples/demo.vlx "$home/"
export VORLIX_HOME="$PWD/$home"
export WINLAYER_TRANSCRIPT="$home/agent-transcript.txt"
"$build/program/VorlixDemo" "$VORLIX_HOME/demo.vlx"
echo "--- what the user saw"
cat "$WINLAYER_TRANSCRIPT" 2>/dev/null || true
