#!/bin/sh
# bench_formfreqrig.sh TUVO_BENCH: the rig-report path of the QSO form frequency benchmark (the
# worker's reports queued to the rig panel and the form) on a small generated log, to prove that
# it runs and reports every figure.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 800 "$dir/log.adi" >/dev/null
out=$("$bench" formfreq "$dir/log.adi" --steps 200 --rig)
echo "$out"
for figure in step_median_ms step_p95_ms step_max_ms band_change_median_ms band_change_p95_ms \
              band_change_max_ms; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
case "$out" in
  *'"path":"rig"'*) ;;
  *) echo "the reports did not travel through the rig worker"; exit 1 ;;
esac
case "$out" in
  *'"steps":200'*) ;;
  *) echo "not every report arrived"; exit 1 ;;
esac
case "$out" in
  *'"band_changes":50'*) ;;
  *) echo "not every band change arrived"; exit 1 ;;
esac
