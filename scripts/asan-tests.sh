#!/bin/sh
# asan-tests.sh [LABEL]: builds the program, the benchmarks and the tests of LABEL (default rig)
# with AddressSanitizer in build-asan/ (GCC) and runs those tests. The frames of functions that
# have returned stay poisoned, so a late write into a function's locals (a timer's lambda that
# outlives them, say) is caught where it happens.
# Left out, as faults of libraries rather than of this program: Hamlib 4.5's rig_open, which
# gives setlocale() a name an earlier call freed (tests/tools/asan.supp), and Qt WebEngine's
# Chromium, which deletes objects through a type of another size (new_delete_type_mismatch).
# Leaks are not checked: Qt and these libraries keep memory to the end on purpose.
set -eu
cd "$(dirname "$0")/.."
LABEL=${1:-rig}
BUILD_DIR=build-asan
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
flags="-fsanitize=address -fno-omit-frame-pointer --param=asan-use-after-return=1"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address >/dev/null
fi
targets=$(ctest --test-dir "$BUILD_DIR" -L "^$LABEL\$" -N | sed -n 's/^ *Test *#[0-9]*: \(tst_[a-z0-9_]*\)$/\1/p')
cmake --build "$BUILD_DIR" --target tuvo tuvo-bench $targets
export ASAN_OPTIONS="detect_stack_use_after_return=1:detect_leaks=0:new_delete_type_mismatch=0:suppressions=$(pwd)/tests/tools/asan.supp"
ctest --test-dir "$BUILD_DIR" -L "^$LABEL\$" --output-on-failure -j "$(nproc)"
