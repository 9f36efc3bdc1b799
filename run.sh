#!/usr/bin/env bash
# Sets up, builds and runs VorlixDemo's main job headless: the whole program
# as a person uses it, played by program/samples/tour.script in a fresh
# program directory against the local stand-in for the outside world
# (127.0.0.1 only): start, load the sample project, open the general
# information and the engine choice, send, read the Information Viewer, quit.
# Then it prints what a person would have seen and names the snapshots.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target VorlixDemo vorlix-standin

home="$build/home"
rm -rf "$home"
mkdir -p "$home"
cp -r program/shipped/. "$home/"
cp program/samples/demo.vlx "$home/"
export VORLIX_HOME="$PWD/$home"
export WINLAYER_TRANSCRIPT="$VORLIX_HOME/agent-transcript.txt"
export WINLAYER_SNAPSHOTS="$VORLIX_HOME/snapshots"
mkdir -p "$WINLAYER_SNAPSHOTS"

# The shipped configuration names this port of the loopback address.
port=18611
# The stand-in plays the site too: the tour puts the IndexNow key file there.
cp -r tools/servers/maker "$home/site"
"$build/tools/servers/vorlix-standin" --root "$home/site" --port "$port" \
  --record "$home/standin-requests.txt" --lifetime 900 >"$home/standin.out" 2>&1 &
standin=$!
trap 'kill "$standin" 2>/dev/null || true; wait "$standin" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q listening "$home/standin.out" 2>/dev/null && break
  kill -0 "$standin" 2>/dev/null || { cat "$home/standin.out"; exit 1; }
  sleep 0.1
done

# From the program directory: a page the session saves under its bare name lands there.
status=0
program="$PWD/$build/program/VorlixDemo"
script="$PWD/program/samples/tour.script"
(cd "$home" && "$program" --script "$script") || status=$?
echo "--- what the user saw"
cat "$WINLAYER_TRANSCRIPT" 2>/dev/null || true
echo "--- snapshots in $WINLAYER_SNAPSHOTS"
ls "$WINLAYER_SNAPSHOTS"
python=python3
"$python" -c 'import PIL' 2>/dev/null || python=/usr/bin/python3
if "$python" -c 'import PIL' 2>/dev/null; then
  "$python" program/samples/contact_sheet.py "$WINLAYER_SNAPSHOTS" "$home/contact-sheet.png" &&
    echo "--- all of them on one page: $home/contact-sheet.png"
fi
echo "--- requests the stand-in received: $home/standin-requests.txt"
if [ "$status" -eq 0 ]; then
  echo "--- session report: $VORLIX_HOME/report.htm"
fi
exit "$status"
