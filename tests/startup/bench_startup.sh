#!/bin/sh
# bench_startup.sh TUVO_BENCH TUVO: the start-up benchmark on an empty and on a small log, once
# as the day's first start with its backup and once with every dock shown, to prove that the
# real program comes up, paints its main window and its layout and ends on a termination
# signal each time; then each dock's first showing in process.
set -eu
bench=$1
tuvo=$2
for options in "--contacts 0 --runs 3" "--contacts 2000 --runs 3" "--contacts 2000 --runs 1 --backup" \
               "--contacts 0 --runs 1 --layout all"; do
  # shellcheck disable=SC2086
  out=$("$bench" startup --tuvo "$tuvo" $options)
  echo "$out"
  for figure in median_ms max_ms starts_ms layout_median_ms reference_median_ms ratio_to_reference; do
    case "$out" in
      *"\"$figure\""*) ;;
      *) echo "no figure $figure for $options"; exit 1 ;;
    esac
  done
done
out=$("$bench" panels --contacts 2000)
echo "$out"
case "$out" in
  *'"onlineMapDockWidget_page_loaded"'*) ;;
  *) echo "no first showing of the online map"; exit 1 ;;
esac
