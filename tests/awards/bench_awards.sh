#!/bin/sh
# bench_awards.sh TUVO_BENCH: the award benchmark on a small generated log with small reference
# lists, to prove that it runs and that every award gives the rows of the written-out statement.
set -eu
. "$(dirname "$0")/../common/benchsmoke.sh"

generate_log 400
out=$("$bench" awards "$dir/log.adi" --runs 1 --sota 2000 --pota 1000 --wwff 1000)
echo "$out"
require_figures "$out" award_ms reference_ms dialog_open_ms contacts dxcc grid6 potah uscounty
case "$out" in
  *'"mismatches":0'*) ;;
  *) echo "an award's rows differ from the written-out statement"; exit 1 ;;
esac
require_unreadable_reported awards
