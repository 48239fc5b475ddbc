#!/bin/sh
# bench_uploadqso.sh TUVO_BENCH: the upload dialog's two benchmarks on a small log, to prove
# that they run end to end: every service chooses every contact, and every contact sent to the
# local QRZ.com server is marked with today's date.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" uploadselect --contacts 2000 --runs 3)
echo "$out"
require_figures "$out" open_seconds requery_median_seconds requery_max_seconds empty_dialog_mb above_empty_mb chosen

out=$("$bench" uploadqueue --contacts 300)
echo "$out"
require_figures "$out" seconds ms_per_contact marked requests
case "$out" in
  *'"marked":300,'*) ;;
  *) echo "not every contact was marked"; exit 1 ;;
esac
case "$out" in
  *'QSO(s) were uploaded to the selected services'*) ;;
  *) echo "the run did not end with its message"; exit 1 ;;
esac
