#!/bin/sh
# bench_startup.sh TUVO_BENCH TUVO: the start-up benchmark on an empty and on a small log, and
# once as the day's first start with its backup, to prove that the real program comes up,
# paints its main window and ends on a termination signal each time.
set -eu
bench=$1
tuvo=$2
for options in "--contacts 0 --runs 3" "--contacts 2000 --runs 3" "--contacts 2000 --runs 1 --backup"; do
  # shellcheck disable=SC2086
  out=$("$bench" startup --tuvo "$tuvo" $options)
  echo "$out"
  for figure in median_ms max_ms starts_ms; do
    case "$out" in
      *"\"$figure\""*) ;;
      *) echo "no figure $figure for $options"; exit 1 ;;
    esac
  done
done
