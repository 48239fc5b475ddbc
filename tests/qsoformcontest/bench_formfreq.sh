#!/bin/sh
# bench_formfreq.sh TUVO_BENCH: the QSO form frequency-step benchmark on a small generated log,
# to prove that it runs and reports every figure.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 800 "$dir/log.adi" >/dev/null
out=$("$bench" formfreq "$dir/log.adi" --steps 200)
echo "$out"
for figure in step_median_ms step_p95_ms step_max_ms band_change_median_ms band_change_p95_ms \
              band_change_max_ms; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
case "$out" in
  *'"steps":200'*) ;;
  *) echo "not every step ran"; exit 1 ;;
esac

if "$bench" formfreq "$dir/missing.adi" >/dev/null 2>&1; then
  echo "an unreadable file was not reported"
  exit 1
fi
