#!/bin/sh
# bench_smoke.sh TUVO_BENCH: the import and export dialog benchmarks on a small generated log, to
# prove that they run; their figures are printed, not judged.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 600 "$dir/log.adi"
out=$("$bench" importdialog "$dir/log.adi" --runs 1)
echo "$out"
case "$out" in
  *'"imported":'[1-9]*) ;;
  *) echo "the import dialog imported nothing"; exit 1 ;;
esac
out=$("$bench" exportdialog "$dir/log.adi" --runs 1)
echo "$out"
case "$out" in
  *'"export_adi_seconds":'*) ;;
  *) echo "the export dialog benchmark did not finish"; exit 1 ;;
esac
