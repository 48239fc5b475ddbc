#!/bin/sh
# fuzz-digital.sh [SECONDS]: builds the fuzzers of the digital-mode links (the WSJT-X datagram
# reader and the fldigi request parser) with clang in build-fuzz/ and runs both at once for SECONDS
# (default 15) on its seed corpus. A crashing input is written to build-fuzz/fuzz-artifacts/.
set -eu
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-15}
BUILD_DIR=build-fuzz
sh scripts/fuzz-build.sh fuzz-wsjtx-datagram fuzz-fldigi-request

ARTIFACTS="$BUILD_DIR/fuzz-artifacts"
mkdir -p "$ARTIFACTS"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-digital.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

# The two run side by side, each on a core of its own where there are two.
run_one() {
  target=$1; corpus=$2; maxlen=$3
  mkdir -p "$WORK/$corpus"
  LOG="$BUILD_DIR/$target.log"
  trc=0
  "$BUILD_DIR/fuzz/$target" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$maxlen" -print_final_stats=1 -dict="fuzz/$corpus.dict" -artifact_prefix="$ARTIFACTS/" \
    "$WORK/$corpus" "fuzz/corpus/$corpus" >"$LOG" 2>&1 || trc=$?
  if [ "$trc" -ne 0 ]; then
    tail -n 80 "$LOG" >&2
    echo "$target: failed on an input kept in $ARTIFACTS/" >&2
  else
    echo "$target:"; grep -E '^(Done|stat::number_of_executed_units)' "$LOG" || true
  fi
  return $trc
}

rc=0
run_one fuzz-wsjtx-datagram wsjtx 4096 & p1=$!
run_one fuzz-fldigi-request fldigi 65536 & p2=$!
wait $p1 || rc=$?
wait $p2 || rc=$?
exit $rc
