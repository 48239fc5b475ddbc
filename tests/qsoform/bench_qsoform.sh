#!/bin/sh
# bench_qsoform.sh TUVO_BENCH: the QSO form typing benchmark on a small generated log, to prove
# that it runs, types, saves and reports every figure.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 800 "$dir/log.adi" >/dev/null
out=$("$bench" qsoform "$dir/log.adi" --runs 1)
echo "$out"
for figure in keystroke_keep_median_ms keystroke_keep_max_ms keystroke_change_median_ms \
              keystroke_change_max_ms tables_median_ms tables_max_ms save_median_ms save_max_ms; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
case "$out" in
  *'"saves":0'*) echo "nothing saved"; exit 1 ;;
esac

if "$bench" qsoform "$dir/missing.adi" >/dev/null 2>&1; then
  echo "an unreadable file was not reported"
  exit 1
fi
