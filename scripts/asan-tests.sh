#!/bin/sh
# asan-tests.sh [LABEL]: builds the program, the benchmarks and the tests of LABEL (default rig)
# with AddressSanitizer in build-asan/ (GCC) and runs those tests; fails when no test has that
# label. The frames of functions that have returned stay poisoned, so a late write into a
# function's locals (a timer's lambda that outlives them, say) is caught where it happens.
#
# What is not checked, and where:
# - Leaks, in every test and program: Qt and the libraries keep memory to the end on purpose.
# - The checks C library functions make of their arguments while Hamlib is on the stack (its own
#   calls, and those of the callbacks it runs), in every test and program (tests/tools/asan.supp):
#   Hamlib 4.5's rig_open gives setlocale() a name an earlier call freed.
# - A delete through a type of another size, only in a test whose run was stopped by such a
#   report from inside Qt WebEngine (its Chromium makes one as a web page goes): that test is run
#   once more with the check off, in the test and in the programs it starts, this program's own
#   code there included. Every other test keeps the check.
#
# Each test's reports are kept in build-asan/asan-reports/<test>/ and shown when it fails.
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
# A mistyped label would otherwise build the program and report success for no test at all.
tests=$(ctest --test-dir "$BUILD_DIR" -L "^$LABEL\$" -N | sed -n 's/^ *Test *#[0-9]*: *\([^ ]*\)$/\1/p')
if [ -z "$tests" ]; then
  echo "asan-tests.sh: no test has the label \"$LABEL\"" >&2
  exit 1
fi
targets=$(printf '%s\n' $tests | grep '^tst_' || true)
cmake --build "$BUILD_DIR" --target tuvo tuvo-bench $targets

checks="detect_stack_use_after_return=1:detect_leaks=0:suppressions=$(pwd)/tests/tools/asan.supp"
reports="$(pwd)/$BUILD_DIR/asan-reports"
rm -rf "$reports"
# tests/tools/isolated.sh gives each test a folder there for the reports of all its processes.
export TUVO_ASAN_LOG_DIR="$reports"

# True when the test left at least one report and every one is of a delete through a type of
# another size made from inside Qt WebEngine: the caller of operator delete (frame #1) lies in
# its library.
only_web_engine_mismatches() {
  found=0
  for report in "$reports/$1"/report.*; do
    [ -f "$report" ] || continue
    found=1
    grep -q 'ERROR: AddressSanitizer: new-delete-type-mismatch' "$report" \
      && grep -m 1 '^ *#1 ' "$report" | grep -q 'libQt6WebEngineCore\.so' || return 1
  done
  [ "$found" = 1 ]
}

show_reports() {
  for test in "$@"; do
    for report in "$reports/$test"/report.*; do
      if [ -f "$report" ]; then echo "--- $test: $report"; cat "$report"; fi
    done
  done
}

rc=0
ASAN_OPTIONS="$checks" ctest --test-dir "$BUILD_DIR" -L "^$LABEL\$" --no-tests=error --output-on-failure \
  -j "$(nproc)" || rc=$?
[ "$rc" = 0 ] && exit 0

failed=$(sed 's/^[0-9]*://' "$BUILD_DIR/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)
[ -n "$failed" ] || exit "$rc"
again=""
kept=""
for test in $failed; do
  if only_web_engine_mismatches "$test"; then again="$again $test"; else kept="$kept $test"; fi
done
show_reports $kept
status=0
[ -z "$kept" ] || status=1
if [ -n "$again" ]; then
  echo "Stopped by a delete through a type of another size inside Qt WebEngine, run again with that check off:$again"
  for test in $again; do rm -rf "${reports:?}/$test"; done
  if ! ASAN_OPTIONS="$checks:new_delete_type_mismatch=0" ctest --test-dir "$BUILD_DIR" \
    -R "^($(echo $again | tr ' ' '|'))\$" --no-tests=error --output-on-failure -j "$(nproc)"; then
    show_reports $(sed 's/^[0-9]*://' "$BUILD_DIR/Testing/Temporary/LastTestsFailed.log")
    status=1
  fi
fi
if [ "$status" = 0 ]; then
  echo "Every test of \"$LABEL\" passed, run again with the type-mismatch check off:$again"
else
  echo "asan-tests.sh: tests of \"$LABEL\" failed, reports above" >&2
fi
exit "$status"
