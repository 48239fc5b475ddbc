#!/bin/sh
# bench_qsllabels.sh TUVO_BENCH: the QSL label benchmark on a few labels and a small log, to prove
# that it runs and gives all its figures.
set -eu
bench=$1
out=$("$bench" qsllabels --labels 200 --contacts 300 --cards 5 --runs 3)
echo "$out"
for figure in render_page_150dpi_ms print_all_s print_all_peak_above_start_mb plain_pdf_s pages \
    dialog_first_preview_s dialog_refresh_s dialog_update_preview_ms dialog_pdf_s dialog_card_images_s; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
