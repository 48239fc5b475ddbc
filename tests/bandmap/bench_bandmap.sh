#!/bin/sh
# bench_bandmap.sh TUVO_BENCH: the band-map benchmark on a small log, to prove that it runs end
# to end: every spot of 20 m gets its label and every figure is reported.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" bandmap --contacts 2000 --spots 2000 --runs 2)
echo "$out"
require_figures "$out" contacts spots band_spots labels rebuild_ms update_zoom6_ms dense_scale_ms \
  rebuild_3windows_ms add_spot_median_us upkeep_ms recalc_status_ms peak_rss_mb
value() { echo "$out" | sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p"; }
if [ "$(value band_spots)" -lt 1 ] || [ "$(value labels)" != "$(value band_spots)" ]; then
  echo "the labels of 20 m do not match its spots"
  exit 1
fi
