#!/bin/sh
# bench_formfreq.sh TUVO_BENCH [OPTION...]: the QSO form frequency-step benchmark on a small
# generated log, with the options given (--rig: the reports through the rig worker), to prove
# that it runs and reports every figure.
set -eu
bench=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 800 "$dir/log.adi" >/dev/null
out=$("$bench" formfreq "$dir/log.adi" --steps 200 "$@")
echo "$out"
for figure in step_median_ms step_p95_ms step_max_ms band_change_median_ms band_change_p95_ms \
              band_change_max_ms; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
case "$out" in
  *'"steps":200'*'"band_changes":50'*|*'"band_changes":50'*'"steps":200'*) ;;
  *) echo "not every step ran"; exit 1 ;;
esac
case " $* " in
  *" --rig "*) path=rig ;;
  *) path=form ;;
esac
case "$out" in
  *"\"path\":\"$path\""*) ;;
  *) echo "the reports did not take the $path path"; exit 1 ;;
esac

if "$bench" formfreq "$dir/missing.adi" >/dev/null 2>&1; then
  echo "an unreadable file was not reported"
  exit 1
fi
