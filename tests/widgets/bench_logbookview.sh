#!/bin/sh
# bench_logbookview.sh TUVO_BENCH: the logbook panel benchmark on a small generated log, to prove
# that it runs, walks every row, copies and deletes what was selected.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

generate_log 1500
out=$("$bench" logbookview "$dir/log.adi" --runs 2)
echo "$out"
require_figures "$out" open_ms sort_callsign_ms update_ms walk_ms walk_mb update_after_walk_ms copy_ms delete_ms
copied=$(echo "$out" | sed -n 's/.*"copy_rows":\([0-9]*\).*/\1/p')
if [ -z "$copied" ] || [ "$copied" -lt 1000 ]; then
  echo "fewer than 1000 rows copied"
  exit 1
fi

require_unreadable_reported logbookview
