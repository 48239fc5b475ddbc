#!/bin/sh
# bench_spots.sh TUVO_BENCH: the DX spot benchmark on a small log, to prove that it runs end to
# end: every spot is announced, spots are listed and the search finds rows, and the same spots
# arrive as cluster lines through the panel's connection.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" spots --contacts 2000 --spots 1500 --cluster)
echo "$out"
require_figures "$out" spots announced listed spots_per_s p99_spot_ms search_ms search_rows peak_rss_mb \
  cluster_ratio cluster_spots_per_s console_chars console_heap_mb
value() { echo "$out" | sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p"; }
if [ "$(value announced)" != 1500 ] || [ "$(value listed)" -lt 1 ] || [ "$(value search_rows)" -lt 1 ]; then
  echo "spots were not all announced, or none was listed or found"
  exit 1
fi
