#!/bin/sh
# bench_settingsdialog.sh TUVO_BENCH: the settings dialog benchmark on a small log, to prove that
# it runs end to end: every run opens the dialog and saves it, and every figure is reported.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

generate_log 500
out=$("$bench" settingsdialog "$dir/log.adi" --runs 2 --sota 2000 --pota 1000 --wwff 1000)
echo "$out"
require_figures "$out" open_ms save_ms accepted contacts runs sota pota wwff peak_rss_mb
case "$out" in
  *'"accepted":2'[,}]*) ;;
  *) echo "a run of the dialog was not saved"; exit 1 ;;
esac
