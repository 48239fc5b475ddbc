#!/bin/sh
# bench_statistics.sh TUVO_BENCH: the statistics benchmark on a small generated log, to prove that
# it runs and reports every figure.
set -eu
. "$(dirname "$0")/../common/benchsmoke.sh"

generate_log 400
out=$("$bench" statistics "$dir/log.adi" --runs 1)
echo "$out"
require_figures "$out" construct_ms first_show_ms chart_ms year distance refresh_shown_ms refresh_hidden_ms map_qsos_ms \
  map_grids_ms map_odx_ms map_unchanged_ms
require_unreadable_reported statistics
