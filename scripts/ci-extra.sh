#!/bin/sh
# Extra CI steps after the tests (scripts/test.sh runs this file when CI is set).
set -eu
cd "$(dirname "$0")/.."
rc=0
# The ADI reader, then the whole import of an ADI file, each against a minute of fuzzed input.
sh scripts/fuzz-adi.sh 60 reader || rc=$?
sh scripts/fuzz-adi.sh 60 import || rc=$?
# The WSJT-X datagram reader and the fldigi request parser, 15 seconds each.
sh scripts/fuzz-digital.sh 15 || rc=$?
exit $rc
