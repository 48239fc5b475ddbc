#!/bin/sh
# bench_logbookfilter.sh TUVO_BENCH: the logbook search and filter benchmark on a small generated
# log, to prove that it runs and that every filter shows the contacts the database counts.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

generate_log 1500
out=$("$bench" logbookfilter "$dir/log.adi" --runs 2)
echo "$out"
require_figures "$out" search_callsign_ms form_callsign_ms band_filter_ms user_filter_ms band_rows

require_unreadable_reported logbookfilter
