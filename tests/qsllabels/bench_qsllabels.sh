#!/bin/sh
# bench_qsllabels.sh TUVO_BENCH: the QSL label benchmark on a few labels, to prove that it runs
# and gives all its figures.
set -eu
bench=$1
out=$("$bench" qsllabels --labels 200 --runs 3)
echo "$out"
for figure in render_page_150dpi_ms print_all_s print_all_peak_above_start_mb plain_pdf_s pages; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
