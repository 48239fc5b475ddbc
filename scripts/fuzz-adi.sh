#!/bin/sh
# fuzz-adi.sh [SECONDS] [TARGET] [LARGE_SECONDS]: builds an ADI fuzzer with clang in build-fuzz/
# (only the fuzz target and what it compiles) and runs it for SECONDS (default 60) on the seed
# corpus.
# TARGET: "reader" (default), the ADI reader alone; "import", the reader, the import mapping and
# the import run's checks into a real log database.
# LARGE_SECONDS (default 0: none): a further run of that many seconds on inputs of a few MB,
# from large seeds made here (millions of broken tags, a huge value, an absurd length before
# many records, a huge callsign), so that faults that only size brings out (memory that grows
# with every broken tag, say) show.
# A crashing input is written to build-fuzz/fuzz-artifacts/; keep it as a regression test in
# tests/data/adif/hostile/.
set -eu
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
TARGET=${2:-reader}
LARGE_SECONDS=${3:-0}
BUILD_DIR=build-fuzz

# The import's run keeps caches of Qt and SQLite between inputs, which a leak check after
# every input would take for leaks (and spend most of the time on).
# The leak check at exit still runs.
case "$TARGET" in
  reader) MAX_LEN=65536; LEAKS=1 ;;
  import) MAX_LEN=8192; LEAKS=0 ;;
  *) echo "fuzz-adi: unknown target $TARGET (reader, import)" >&2; exit 2 ;;
esac

sh scripts/fuzz-build.sh "fuzz-adi-$TARGET"

# New inputs go to a scratch corpus; the committed seeds stay as they are.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-adi.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
ARTIFACTS="$BUILD_DIR/fuzz-artifacts"
mkdir -p "$ARTIFACTS"

LOG="$BUILD_DIR/fuzz-adi-$TARGET.log"
SEEDS="fuzz/corpus/adi"
[ -d tests/data/adif/hostile ] && SEEDS="$SEEDS tests/data/adif/hostile"
[ "$TARGET" = import ] && SEEDS="$SEEDS tests/data/logformat/foreign"

rc=0
"$BUILD_DIR/fuzz/fuzz-adi-$TARGET" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
  -max_len="$MAX_LEN" -detect_leaks="$LEAKS" -print_final_stats=1 -dict=fuzz/adi.dict -artifact_prefix="$ARTIFACTS/" \
  "$WORK" $SEEDS >"$LOG" 2>&1 || rc=$?

if [ "$rc" -eq 0 ] && [ "$LARGE_SECONDS" -gt 0 ]; then
  LARGE="$WORK/large"
  mkdir -p "$LARGE"
  # 4 MB of "<A:>"; one value of 3 MB; an absurd length ahead of 40,000 records; a record
  # whose callsign is 2 MB.
  yes '<A:>' | tr -d '\n' | head -c 4194304 >"$LARGE/broken-tags.adi" || true
  { printf '<CALL:3000000>'; head -c 3000000 /dev/zero | tr '\0' 'x'; printf '<EOR>\n'; } >"$LARGE/huge-value.adi"
  { printf '<CALL:4>DL1A<COMMENT:999999999>'
    yes '<CALL:4>DL1A<QSO_DATE:8>20240105<TIME_ON:4>1200<BAND:3>20m<MODE:2>CW<EOR>' | head -n 40000; } \
    >"$LARGE/absurd-length.adi"
  { printf '<CALL:2097152>'; head -c 2097152 /dev/zero | tr '\0' 'K'
    printf '<QSO_DATE:8>20240105<TIME_ON:4>1200<BAND:3>20m<MODE:2>CW<EOR>\n'; } >"$LARGE/huge-callsign.adi"
  # Seeds this large are read as they are (no growing towards the maximum length).
  "$BUILD_DIR/fuzz/fuzz-adi-$TARGET" -max_total_time="$LARGE_SECONDS" -timeout=30 -rss_limit_mb=2048 \
    -max_len=4194304 -len_control=0 -detect_leaks=0 -print_final_stats=1 -dict=fuzz/adi.dict \
    -artifact_prefix="$ARTIFACTS/" "$LARGE" >>"$LOG" 2>&1 || rc=$?
fi
if [ "$rc" -ne 0 ]; then
  tail -n 80 "$LOG" >&2
  echo "fuzz-adi: the $TARGET fuzzer failed on an input kept in $ARTIFACTS/" >&2
  ls -l "$ARTIFACTS" >&2 || true
else
  grep -E '^(Done|stat::)' "$LOG" || true
fi
exit $rc
