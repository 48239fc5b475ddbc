#!/bin/sh
# bench_chatusers.sh TUVO_BENCH: the chat user-list benchmark on a small log, to prove that it
# runs end to end: every list comes back whole and every figure is reported.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" chatusers --contacts 2000 --users 200 --runs 2)
echo "$out"
require_figures "$out" contacts users user_list_ms qso_added_ms sort_distance_ms peak_rss_mb
value() { echo "$out" | sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p"; }
if [ "$(value users)" != "200" ]; then
  echo "the user list came back short"
  exit 1
fi
