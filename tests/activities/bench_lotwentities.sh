#!/bin/sh
# bench_lotwentities.sh TUVO_BENCH: the own-entity query benchmark on a small generated log, to
# prove that it runs; its figures are printed, not judged.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 600 "$dir/log.adi"
out=$("$bench" lotwentities "$dir/log.adi" --runs 2)
echo "$out"
case "$out" in
  *'"mode":"lotwentities"'*) ;;
  *) echo "the own-entity benchmark did not report"; exit 1 ;;
esac
