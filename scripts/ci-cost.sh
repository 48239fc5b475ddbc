#!/bin/sh
# ci-cost.sh [--warm] [--keep] [--build-only] [--commit REV] [--first-core N] [CORES]:
# what CI costs on a small machine.
# Clones the current commit (HEAD; uncommitted changes are not part of it) into a temporary
# folder, gives it an empty compiler cache and runs .ci/run there with CI=true, pinned to CORES
# cores (default 2) with taskset. Prints one line per phase (the build also in CPU-seconds, user
# + system, which compare across machines), the total and the compiler cache's hit rate.
# --warm then measures the same clone again with the same cache and build tree:
#   no change: .ci/run once more;
#   one file:  a constant appended to WARM_FILE (default src/ui/qsodetaildialog.cpp), then the
#              build and the tests of label WARM_LABEL (default qsodetail).
# --keep leaves the temporary folder (its path is printed) for a look at the logs.
# --build-only configures and builds the clone as scripts/test.sh does, nothing else, and
#   prints its wall time and CPU-seconds: the way to compare the cold build of an older commit
#   (--commit REV, default HEAD) with today's. --first-core N pins to cores N..N+CORES-1, so two
#   measurements can run side by side on separate cores under the same load.
set -eu
warm=0
keep=0
build_only=0
rev=HEAD
first=0
while [ $# -gt 0 ]; do
  case "$1" in
    --warm) warm=1; shift ;;
    --keep) keep=1; shift ;;
    --build-only) build_only=1; shift ;;
    --commit) rev=$2; shift 2 ;;
    --first-core) first=$2; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
CORES=${1:-2}
WARM_FILE=${WARM_FILE:-src/ui/qsodetaildialog.cpp}
WARM_LABEL=${WARM_LABEL:-qsodetail}

REPO=$(cd "$(dirname "$0")/.." && pwd)
COMMIT=$(git -C "$REPO" rev-parse "$rev")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/ci-cost.XXXXXX")
if [ "$keep" = 0 ]; then trap 'rm -rf "$WORK"' EXIT INT TERM; fi

last=$((first + CORES - 1))
PIN="taskset -c $first-$last"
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
  # A test that passed only when run again counts as a pass in the exit status, not here.
  flaky=$(grep '^WARNING: passed only when run again' "$log" | sed 's/^WARNING: passed only when run again: *//' || true)
  printf '  %-10s %s\n' reruns "${flaky:-none (every test passed on its first run)}"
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
if [ "$build_only" = 1 ]; then
  l0=$(load)
  cpu_file="$WORK/times"
  # CPU-seconds of this shell's finished children: "times" must run in this shell.
  children_cpu() {
    awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.0f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$cpu_file"
  }
  cd "$WORK/tuvo"
  $PIN cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$WORK/configure.log" 2>&1
  ccache -z >/dev/null 2>&1 || true
  times >"$cpu_file"; c0=$(children_cpu)
  s=$(now)
  rc=0
  $PIN cmake --build build >"$WORK/build.log" 2>&1 || rc=$?
  e=$(now)
  times >"$cpu_file"; c1=$(children_cpu)
  steps=$(grep -c . build/.ninja_log || true)
  echo "== build only: $(git log -1 --format=%h), $CORES core(s) from core $first, load before/after: $l0 / $(load)"
  printf '  %-10s %6s s  %s   (%s steps in the Ninja log)\n' build $((e - s)) "$(mmss $((e - s)))" "$steps"
  printf '  %-10s %6s s  %s   (user + system: %s; exit %s)\n' build-cpu $((c1 - c0)) "$(mmss $((c1 - c0)))" \
    "$(awk -v c=$((c1 - c0)) -v w=$((e - s)) 'BEGIN { if (w > 0) printf "%.1f cores busy", c / w }')" "$rc"
  cache_rate
  [ "$keep" = 1 ] && echo "kept: $WORK"
  exit 0
fi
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
