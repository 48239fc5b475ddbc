#!/bin/sh
# build.sh [BUILD_DIR] [TARGET...]: configures (once) and builds with Ninja and ccache.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
[ $# -gt 0 ] && shift
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# With Ninja, automoc misses QObject headers added to an existing build tree unless its
# stamp goes; rescanning costs about a second.
rm -f "${BUILD_DIR:-build}"/src/tuvo*_autogen/timestamp
cmake --build "$BUILD_DIR" ${1:+--target "$@"}
