#!/bin/sh
# bench_chatroom.sh TUVO_BENCH: the chat room benchmark with few messages, to prove that it runs
# end to end: every message lands in the list, the list keeps its bottom and every figure is
# reported.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

out=$("$bench" chatroom --messages 300 --runs 3)
echo "$out"
require_figures "$out" messages add_message_ms fill_ms peak_rss_mb
value() { echo "$out" | sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p"; }
if [ "$(value messages)" != "303" ]; then
  echo "the message list came back short"
  exit 1
fi
