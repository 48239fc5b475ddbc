#!/bin/sh
# bench_qslstore.sh TUVO_BENCH: the card store benchmark on a small generated log with few small
# cards, to prove that it runs and gives back what it stored.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 300 "$dir/log.adi" >/dev/null
out=$("$bench" qslstore "$dir/log.adi" --cards 60 --kb 4 --runs 3)
echo "$out"
for figure in filter_values_ms all_ms year_month_ms favorites_ms card_bytes_ms cards; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
