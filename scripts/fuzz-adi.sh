#!/bin/sh
# fuzz-adi.sh [SECONDS] [TARGET]: builds an ADI fuzzer with clang in build-fuzz/ (only the fuzz
# target and what it compiles) and runs it for SECONDS (default 60) on the seed corpus.
# TARGET: "reader" (default), the ADI reader alone; "import", the reader, the import mapping and
# the import run's checks into a real log database.
# A crashing input is written to build-fuzz/fuzz-artifacts/; keep it as a regression test in
# tests/data/adif/hostile/.
set -eu
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
TARGET=${2:-reader}
BUILD_DIR=build-fuzz

# The import's run keeps caches of Qt and SQLite between inputs, which a leak check after
# every input would take for leaks (and spend most of the time on).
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
if [ "$rc" -ne 0 ]; then
  tail -n 80 "$LOG" >&2
  echo "fuzz-adi: the $TARGET fuzzer failed on an input kept in $ARTIFACTS/" >&2
  ls -l "$ARTIFACTS" >&2 || true
else
  grep -E '^(Done|stat::)' "$LOG" || true
fi
exit $rc
