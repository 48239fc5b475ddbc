#!/bin/sh
# tsan_spotcolours.sh [BUILD_DIR]
#
# Runs the TCI driver test's spot-colour rows under ThreadSanitizer: the window's thread stores
# and reloads the status colours in a loop while spots go through the rig worker to a TCI server
# on 127.0.0.1. Fails when the sanitizer finds the rig thread touching the colour table.
#
# The program library, the test helpers and the test are built with -fsanitize=thread in a tree
# of their own (default build-tsan; the first build is a full build of the library, later ones
# are incremental and ccache-backed), so it is kept out of the normal test run and run by hand
# or by a CI job of its own. The normal run proves the same behaviour by its result: each spot
# reaches the rig with the colour it was handed over with.
#
# Qt itself is not instrumented: its locks and queued calls are invisible to the sanitizer, which
# therefore reports races on much that crosses threads through Qt's queues. Only reports about
# the colour table count here; the whole report stays in BUILD_DIR/tsan-spotcolours.* to read.
set -eu
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build-tsan}
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread"
fi
cmake --build "$BUILD_DIR" --target tst_tcirigdrv

report="$PWD/$BUILD_DIR/tsan-spotcolours"
rm -f "$report".*
# Without address-space randomisation: the sanitizer's fixed memory layout can clash with it.
norandom=""
if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
  norandom="setarch $(uname -m) -R"
fi
rc=0
TSAN_OPTIONS="halt_on_error=0 report_signal_unsafe=0 history_size=4 log_path=$report" \
  $norandom tests/tools/isolated.sh "$BUILD_DIR/tests/tst_tcirigdrv" spotColourFromTheWindow || rc=$?
if grep -l -E 'statusToColor|reloadQsoStatusColors|StatusColorTable|statusColorTable' "$report".* >/dev/null 2>&1; then
  echo "tsan_spotcolours: the rig thread and the window's thread both touch the status colour table:" >&2
  grep -h -A14 -E 'WARNING: ThreadSanitizer' "$report".* | grep -B1 -A13 -E 'statusToColor' | head -60 >&2
  exit 1
fi
# 66: the sanitizer's exit code when it reported anything (here only elsewhere); other codes
# are the test's own failures.
if [ "$rc" -ne 0 ] && [ "$rc" -ne 66 ]; then
  echo "tsan_spotcolours: the test failed (exit code $rc)" >&2
  exit 1
fi
echo "tsan_spotcolours: no race on the status colour table"
