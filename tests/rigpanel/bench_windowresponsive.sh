#!/bin/sh
# bench_windowresponsive.sh TUVO_BENCH: the window responsiveness benchmark once, to prove that
# it runs end to end: every case is set up and runs, with its worker stuck, and every figure is
# reported. How late the window answered is printed, not judged.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" windowresponsive --runs 1)
echo "$out"
require_figures "$out" worst_lateness_ms idle_worst_lateness_ms ratio_to_idle goal_ms worst_lateness_median_ms \
  idle_worst_lateness_median_ms worker_stuck_runs
case "$out" in
  *'"cases_not_run":0'[,}]*) ;;
  *) echo "a case could not run"; exit 1 ;;
esac
# One run each: every worker stayed stuck through the reads.
case "$out" in
  *'"worker_stuck_runs":0'*) echo "a worker was not stuck while the window read"; exit 1 ;;
esac
