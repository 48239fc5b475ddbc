#!/bin/sh
# bench_smoke.sh TUVO_BENCH: the Cabrillo export benchmark on a small generated log, to prove
# that it runs; its figures are printed, not judged.
set -eu
out=$("$1" cabrillo --contacts 500 --runs 1)
echo "$out"
case "$out" in
  *'"exported_qso_lines":500'*) ;;
  *) echo "the Cabrillo export did not write every contact"; exit 1 ;;
esac
