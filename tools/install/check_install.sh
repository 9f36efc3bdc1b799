#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves it (the tree must be
# relocatable), and checks it as its users would.
#   check_install.sh BUILD_DIR THIS_FOLDER CXX "SANITIZER_FLAGS"
set -euo pipefail
build=$1 here=$2 cxx=$3 flags=$4
work=$(mktemp -d)
standin=""
cleanup() {
  [ -n "$standin" ] && kill "$standin" 2>/dev/null && wait "$standin" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

# Headers in folders of their own, never a bare windows.h.
[ -f "$prefix/include/vrx32/vrx32.h" ] || fail "no vrx32.h"
[ -f "$prefix/include/winlayer/windows.h" ] || fail "no layer windows.h"
[ ! -e "$prefix/include/windows.h" ] || fail "windows.h in the shared include folder"
for lib in vrx32 winlayer; do
  soname=$(objdump -p "$prefix/lib/lib$lib.so" | awk '/SONAME/ {print $2}')
  [ "$soname" = "lib$lib.so.1" ] || fail "lib$lib.so has soname '$soname'"
done

# A program through pkg-config, its resources compiled by the installed compiler.
mkdir "$work/pc"
"$prefix/bin/vrx_rc" "$here/sample/sample.rc" "$work/pc/sample_rc.cpp" \
  -I "$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --variable=includedir winlayer)/winlayer"
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++17 $flags -o "$work/pc/sample" "$here/sample/sample.cpp" "$work/pc/sample_rc.cpp" \
  $(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags vrx32) -L"$prefix/lib" -lwinlayer_main \
  $(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --libs vrx32) -Wl,-rpath,"$prefix/lib"
expected="installed $("$work/pc/sample" | awk '{print $2}')"
[ "$("$work/pc/sample")" = "$expected" ] || fail "the pkg-config sample printed '$("$work/pc/sample")'"

# The same program through find_package, with the installed resource helper.
cmake -S "$here/sample" -B "$work/cm" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_BUILD_RPATH="$prefix/lib" >/dev/null
cmake --build "$work/cm" >/dev/null
[ "$("$work/cm/sample")" = "$expected" ] || fail "the find_package sample printed '$("$work/cm/sample")'"
echo "install check: pkg-config and find_package samples print '$expected'"

# The installed program keeps its files in the user's home: the first start
# makes the folder from the shipped files, later starts keep what the user
# changed (here: the stand-in's port, on a port of its own choosing).
export HOME=$work/home XDG_DATA_HOME= WINLAYER_PACE=20
unset VORLIX_HOME
mkdir -p "$HOME"
userdir=$HOME/.local/share/vorlix
"$prefix/bin/VorlixDemo" --send "$work/no-such-project.vlx" >"$work/first.out" 2>&1 \
  && fail "a session ran without its project"
[ -f "$userdir/servers.cfg" ] && [ -f "$userdir/Config.src" ] || fail "the first start made no per-user folder"
"$prefix/bin/vorlix-standin" --root "$prefix/share/vorlix/maker" --port 0 --lifetime 300 \
  >"$work/standin.out" 2>&1 &
standin=$!
for _ in $(seq 50); do grep -q listening "$work/standin.out" && break; sleep 0.1; done
port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/standin.out")
[ -n "$port" ] || fail "the stand-in did not start: $(cat "$work/standin.out")"
sed -i "s/127.0.0.1:18611/127.0.0.1:$port/g" "$userdir/servers.cfg" "$userdir/Config.src" "$userdir/Config.bak"
"$prefix/bin/VorlixDemo" --send "$prefix/share/vorlix/samples/demo.vlx" >"$work/session.out" 2>&1 \
  || fail "the session: $(tail -5 "$work/session.out")"
[ -f "$userdir/report.htm" ] || fail "the session left no report in $userdir"
grep -q "127.0.0.1:$port" "$userdir/servers.cfg" || fail "a later start replaced the user's servers.cfg"
[ -z "$(find "$prefix/share/vorlix" -newer "$work/first.out" -print -quit)" ] || fail "the data folder was written"
echo "install check: a session from $userdir"

# The Debian package: its files and dependencies.
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/*.deb)
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/VorlixDemo ./usr/bin/vorlix-standin ./usr/bin/vrx_rc ./usr/lib/libvrx32.so.1 \
  ./usr/include/winlayer/windows.h ./usr/lib/cmake/vrx32/vrx32Config.cmake ./usr/lib/pkgconfig/vrx32.pc \
  ./usr/share/applications/vorlix.desktop ./usr/share/man/man1/VorlixDemo.1 ./usr/share/vorlix/shipped/servers.cfg; do
  grep -qx "$path" <<<"$files" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libcurl4 libtiff6 libjpeg62-turbo libgif7 libfreetype6 libfontconfig1 libcairo2 libpng16-16 fonts-liberation2; do
  grep -q "$dep" <<<"$depends" || fail "the package does not depend on $dep"
done
echo "install check: $(basename "$deb") with $(wc -l <<<"$files") entries"
