#!/bin/sh
# bench_nightoverlay.sh TUVO_BENCH: the image map's night-side redraw once, to prove that it runs
# on the built-in pictures and reports its figures.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" nightoverlay --runs 1)
echo "$out"
require_figures "$out" redraw_best_ms redraw_median_ms construction_ms pixels
case "$out" in
  *'"pixels":720000'*) ;;
  *) echo "not the built-in 1200 x 600 picture"; exit 1 ;;
esac
