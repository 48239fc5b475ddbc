#!/bin/sh
# ci-cost.sh [--warm] [--keep] [CORES]: what CI costs on a small machine.
# Clones the current commit (HEAD; uncommitted changes are not part of it) into a temporary
# folder, gives it an empty compiler cache and runs .ci/run there with CI=true, pinned to CORES
# cores (default 2) with taskset. Prints one line per phase (the build also in CPU-seconds, user
# + system, which compare across machines), the total and the compiler cache's hit rate.
# --warm then measures the same clone again with the same cache and build tree:
#   no change: .ci/run once more;
#   one file:  a constant appended to WARM_FILE (default src/ui/qsodetaildialog.cpp), then the
#              build and the tests of label WARM_LABEL (default qsodetail).
# --keep leaves the temporary folder (its path is printed) for a look at the logs.
set -eu
warm=0
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --warm) warm=1; shift ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
CORES=${1:-2}
WARM_FILE=${WARM_FILE:-src/ui/qsodetaildialog.cpp}
WARM_LABEL=${WARM_LABEL:-qsodetail}

REPO=$(cd "$(dirname "$0")/.." && pwd)
COMMIT=$(git -C "$REPO" rev-parse HEAD)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/ci-cost.XXXXXX")
if [ "$keep" = 0 ]; then trap 'rm -rf "$WORK"' EXIT INT TERM; fi

last=$((CORES - 1))
PIN="taskset -c 0-$last"
now() { date +%s; }
mmss() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
load() { cut -d' ' -f1-3 /proc/loadavg; }
# busy CPU_SECONDS TIMES_LINE: how many cores the build kept busy on average.
busy() {
  wall=$(echo "$2" | sed -n 's/.* build \([0-9]*\) s,.*/\1/p')
  awk -v c="$1" -v w="${wall:-0}" 'BEGIN { if (w > 0) printf "%.1f cores busy", c / w; else printf "no wall time" }'
}

git clone -q "$REPO" "$WORK/tuvo"
git -C "$WORK/tuvo" checkout -q "$COMMIT"
export CCACHE_DIR="$WORK/ccache"
mkdir -p "$CCACHE_DIR"
export CI=true

# One .ci/run in the clone; prints its phases from the "times:" line of scripts/test.sh.
run_ci() {
  label=$1
  log="$WORK/$label.log"
  ccache -z >/dev/null 2>&1 || true
  s=$(now)
  rc=0
  (cd "$WORK/tuvo" && $PIN bash .ci/run) >"$log" 2>&1 </dev/null || rc=$?
  e=$(now)
  echo "== $label: $(git -C "$WORK/tuvo" log -1 --format=%h), $CORES core(s), load before/after: $2 / $(load)"
  times=$(grep '^times:' "$log" | tail -n 1 || true)
  if [ -n "$times" ]; then
    echo "$times" | sed 's/^times: //' | tr ',' '\n' | while read -r phase secs unit; do
      case "$phase" in
        '') ;;
        # The build's CPU-seconds compare across machines where its wall time does not.
        build-cpu) printf '  %-10s %6s s  %s   (user + system: %s through the build)\n' "$phase" "$secs" \
                     "$(mmss "$secs")" "$(busy "$secs" "$times")" ;;
        *) printf '  %-10s %6s s  %s\n' "$phase" "$secs" "$(mmss "$secs")" ;;
      esac
    done
  fi
  printf '  %-10s %6s s  %s   (exit %s)\n' total $((e - s)) "$(mmss $((e - s)))" "$rc"
  cache_rate
  if [ "$rc" -ne 0 ]; then
    echo "  failing lines:"; grep -E 'tests failed|\*\*\*Failed|Timeout|Error|error:' "$log" | head -n 20 | sed 's/^/    /'
  fi
}

cache_rate() {
  ccache --print-stats 2>/dev/null | awk '
    $1=="direct_cache_hit"||$1=="preprocessed_cache_hit"{h+=$2}
    $1=="cache_miss"{m+=$2}
    END{t=h+m; if(t>0) printf "  ccache     %d of %d compilations hit (%.0f%%)\n", h, t, 100*h/t}'
}

echo "ci-cost: $COMMIT in $WORK"
run_ci cold "$(load)"

if [ "$warm" = 1 ]; then
  run_ci warm-no-change "$(load)"

  l0=$(load)
  # A change the compiler sees (a comment alone would be a cache hit).
  printf '\nnamespace { [[maybe_unused]] const int ciCostChange = %s; }\n' "$(date +%s)" >>"$WORK/tuvo/$WARM_FILE"
  ccache -z >/dev/null 2>&1 || true
  s=$(now)
  rc=0
  (cd "$WORK/tuvo" && $PIN sh scripts/build.sh build) >"$WORK/one-file-build.log" 2>&1 || rc=$?
  b=$(now)
  (cd "$WORK/tuvo" && QTWEBENGINE_DISABLE_SANDBOX=1 $PIN ctest --test-dir build -j "$CORES" -L "$WARM_LABEL") \
    >"$WORK/one-file-tests.log" 2>&1 || rc=$?
  e=$(now)
  echo "== one file ($WARM_FILE, label $WARM_LABEL), load before/after: $l0 / $(load)"
  printf '  %-10s %6s s  %s\n' build $((b - s)) "$(mmss $((b - s)))" tests $((e - b)) "$(mmss $((e - b)))"
  printf '  %-10s %6s s  %s   (exit %s)\n' total $((e - s)) "$(mmss $((e - s)))" "$rc"
  cache_rate
fi
[ "$keep" = 1 ] && echo "kept: $WORK"
exit 0
