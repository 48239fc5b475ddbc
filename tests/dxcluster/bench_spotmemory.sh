#!/bin/sh
# bench_spotmemory.sh TUVO_BENCH: the spot-memory benchmark over a few simulated minutes, to prove
# that it runs end to end: every line of the feed is announced and the figures are there.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" spotmemory --contacts 500 --hours 0.2 --rate 20)
echo "$out"
require_figures "$out" spots announced table_rows console_blocks bandmap_spots rss_end_mb last_hour_growth_mb samples
value() { echo "$out" | sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p"; }
if [ "$(value announced)" != "$(value spots)" ] || [ "$(value table_rows)" -lt 1 ]; then
  echo "spots were not all announced, or none was listed"
  exit 1
fi
