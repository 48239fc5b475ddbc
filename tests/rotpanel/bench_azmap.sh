#!/bin/sh
# bench_azmap.sh TUVO_BENCH: the rotator map benchmark with few runs, to prove that it runs and
# projects a disc of the world.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" azmap --runs 2)
echo "$out"
require_figures "$out" picture_load_ms projection_ms redraw_new_place_ms redraw_same_place_ms disc_pixels
disc=$(echo "$out" | sed -n 's/.*"disc_pixels":\([0-9]*\).*/\1/p')
if [ -z "$disc" ] || [ "$disc" -lt 700000 ]; then
  echo "no disc projected"
  exit 1
fi
