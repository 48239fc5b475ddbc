#!/bin/sh
# bench_clusterflood.sh TUVO_BENCH: the cluster flood benchmark once, to prove that it runs end
# to end: every flood is taken whole (its spot announced, its bytes read, no unfinished line
# left) and every figure is reported. How late the window answered is printed, not judged.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" clusterflood --runs 1)
echo "$out"
require_figures "$out" worst_lateness_ms idle_worst_lateness_ms ratio_to_idle goal_ms worst_lateness_median_ms \
  idle_worst_lateness_median_ms passes_median
case "$out" in
  *'"not_taken_whole":0'[,}]*) ;;
  *) echo "a flood was not taken whole"; exit 1 ;;
esac
