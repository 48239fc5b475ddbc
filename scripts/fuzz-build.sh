#!/bin/sh
# fuzz-build.sh TARGET...: configures (once) and builds the named libFuzzer targets with clang in
# build-fuzz/. The import fuzzer links the program library of the g++ build in build/ (built
# here first when needed) rather than building it a second time with clang.
# The fuzz scripts call this before a run unless TUVO_FUZZ_BUILT is set, which
# scripts/ci-extra.sh does after building every target at once: fuzzers then run side by side
# without two builds in one tree.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=build-fuzz
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
[ -n "${TUVO_FUZZ_BUILT:-}" ] && exit 0
case " $* " in
  *" fuzz-adi-import "*) sh scripts/build.sh build tuvocore tuvodata ;;
esac
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTUVO_FUZZ=ON -DBUILD_TESTING=OFF -DTUVO_FUZZ_HOST_BUILD="$(pwd)/build" >/dev/null
fi
cmake --build "$BUILD_DIR" --target "$@"
