#!/bin/sh
# Extra CI steps after the tests (scripts/test.sh runs this file when CI is set).
set -eu
cd "$(dirname "$0")/.."
rc=0
# Every fuzzer is built first, in one build; then they run in pairs, each of a pair on a core of
# its own on a two-core machine, so a pair takes the time of one.
sh scripts/fuzz-build.sh fuzz-adi-reader fuzz-adi-import fuzz-wsjtx-datagram fuzz-fldigi-request || rc=$?
[ "$rc" -eq 0 ] || exit $rc
export TUVO_FUZZ_BUILT=1
# The ADI reader, and the whole import of an ADI file, each against a minute of fuzzed input,
# then a few seconds of inputs of a few MB.
sh scripts/fuzz-adi.sh 60 reader 3 & p1=$!
sh scripts/fuzz-adi.sh 60 import 3 & p2=$!
wait $p1 || rc=$?
wait $p2 || rc=$?
# The WSJT-X datagram reader and the fldigi request parser, 15 seconds each.
sh scripts/fuzz-digital.sh 15 || rc=$?
exit $rc
