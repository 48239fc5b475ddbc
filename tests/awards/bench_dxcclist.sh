#!/bin/sh
# bench_dxcclist.sh TUVO_BENCH: the DXCC submission list benchmark on a small generated log, to
# prove that it runs and that every refresh gives the rows of the written-out statement.
set -eu
. "$(dirname "$0")/../common/benchsmoke.sh"

generate_log 400
out=$("$bench" dxcclist "$dir/log.adi" --runs 1)
echo "$out"
require_figures "$out" dialog_open_ms refresh_ms reference_ms export_ms entity_mixed entity_cw all_bands listed
case "$out" in
  *'"mismatches":0'*) ;;
  *) echo "a refresh's rows differ from the written-out statement"; exit 1 ;;
esac
case "$out" in
  *'"listed":0'*) echo "the small log lists nothing"; exit 1 ;;
esac
require_unreadable_reported dxcclist
