#!/bin/sh
# bench_gallery.sh TUVO_BENCH: the card gallery benchmark on a small generated log with a few
# small cards, scans and PDFs, to prove that it runs and lists what it stored.
set -eu
bench=$1
out=$("$bench" gallery --contacts 300 --cards 60 --scans 4 --pdfs 3 --kb 4 --scan-kb 64 --runs 2)
echo "$out"
for figure in dialog_ms first_screen_ms first_screen_jpeg_ms search_ms scroll_step_ms rss_growth_mb cards; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
