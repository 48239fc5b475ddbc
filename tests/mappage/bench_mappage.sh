#!/bin/sh
# bench_mappage.sh TUVO_BENCH: the map page benchmark with 3,000 points (above the fast-marker
# threshold), to prove that it runs and reports its figures.
set -eu
out=$("$1" mappage --points 3000 --runs 1)
echo "$out"
for figure in statement_ms fast_layer_drawn_ms pan_redraw_ms; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
case "$out" in
  *'"fast_layer":true'*) ;;
  *) echo "no fast marker layer"; exit 1 ;;
esac
