#!/bin/sh
# bench_smoke.sh TUVO_BENCH: the whole-log ADI export benchmark on a small generated log, to
# prove that it runs, exports every stored contact and keeps the file where asked.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 300 "$dir/log.adi"
out=$("$bench" import "$dir/log.adi" --db "$dir/kept.db")
imported=$(echo "$out" | sed -n 's/.*"imported":\([0-9]*\).*/\1/p')
[ -n "$imported" ] || { echo "the log was not imported: $out"; exit 1; }

out=$("$bench" exportadi "$dir/kept.db" --runs 2 --out "$dir/export.adi")
echo "$out"
case "$out" in
  *'"contacts":'"$imported"','*'"mode":"exportadi"'*) ;;
  *) echo "the export did not write every contact"; exit 1 ;;
esac
[ "$(grep -c '<eor>' "$dir/export.adi")" = "$imported" ] || { echo "no whole file kept"; exit 1; }

# A database that cannot be read is reported.
if "$bench" exportadi "$dir/missing.db" >/dev/null 2>&1; then
  echo "a missing database was not reported"
  exit 1
fi
