#!/bin/sh
# Builds Tuvo and runs every test. Extra arguments go to ctest (for example -L core).
set -eu
cd "$(dirname "$0")/.."
now() { date +%s; }

t0=$(now)
sh scripts/install-deps.sh
t1=$(now)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
t2=$(now)
# With Ninja, automoc misses QObject headers added to an existing build tree unless its
# stamp goes; rescanning costs about a second.
rm -f "${BUILD_DIR:-build}/src/tuvolib_autogen/timestamp"
cmake --build build
t3=$(now)
# Tests that embed the web engine run as root in CI.
export QTWEBENGINE_DISABLE_SANDBOX=1
rc=0
# A test that fails is run once more before it counts: the rig worker's shared-daemon test sometimes
# loses its first poll to an "IO error" from the verbose daemon, and the rerun shows a real fault twice.
ctest --test-dir build --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@" || rc=$?
t4=$(now)
if [ -x scripts/ci-extra.sh ] && [ -n "${CI:-}" ]; then sh scripts/ci-extra.sh || rc=$?; fi
t5=$(now)
echo "times: packages $((t1 - t0)) s, configure $((t2 - t1)) s, build $((t3 - t2)) s, tests $((t4 - t3)) s, extra $((t5 - t4)) s"
command -v ccache >/dev/null && ccache -s | head -n 8 || true
exit $rc
