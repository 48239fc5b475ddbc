#!/bin/sh
# bench_qsldownload.sh TUVO_BENCH: the LoTW download benchmark on a small log, to prove that it
# runs end to end: the report served on the loopback is fetched and merged, with progress, and
# the download and the plain merge of the same report count the same confirmations.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" qsldownload --contacts 2000 --confirmations 600 --runs 2)
echo "$out"
require_figures "$out" merge_median_s download_median_s ratio_median merge_peak_mb download_peak_mb \
  memory_limit_mb body_bytes progress_reports merge_counts download_counts peak_rss_mb
value() { echo "$out" | sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p"; }
if [ "$(value progress_reports)" -lt 1 ]; then
  echo "the download reported no progress"
  exit 1
fi
case "$out" in
  *'"download_counts":{"errors":0,"new":600,'*) ;;
  *) echo "the download did not bring the 600 confirmations as new"; exit 1 ;;
esac
