#!/bin/sh
# bench_smoke.sh TUVO_BENCH: the import and export benchmark modes on a small generated log, to
# prove that they run and that a log written to ADI and ADX reads back as the same contacts.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 600 "$dir/log.adi"

out=$("$bench" import "$dir/log.adi")
echo "$out"
imported=$(echo "$out" | sed -n 's/.*"imported":\([0-9]*\).*/\1/p')
if [ -z "$imported" ] || [ "$imported" -lt 500 ]; then
  echo "too few contacts imported"
  exit 1
fi
case "$out" in
  *'"autovalue_equal":true'*) ;;
  *) echo "the base callsigns differ from what the trigger stores"; exit 1 ;;
esac

# The yardstick alone, and the import against it; the ratio is printed, not judged here.
out=$("$bench" rawinsert "$dir/log.adi")
echo "$out"
case "$out" in
  *'"inserted":600,'*) ;;
  *) echo "the raw insert did not insert every record"; exit 1 ;;
esac
out=$("$bench" import --vs-raw "$dir/log.adi" --db "$dir/kept.db" --log "$dir/kept.log")
echo "$out"
case "$out" in
  *'"ratio":'*'"raw_inserted":600,'*) ;;
  *) echo "import --vs-raw printed no ratio"; exit 1 ;;
esac
# The database and the log are kept where asked.
[ "$(head -c 15 "$dir/kept.db")" = "SQLite format 3" ] || { echo "no database kept"; exit 1; }
[ "$(grep -c '\]: Imported (' "$dir/kept.log")" = "$imported" ] || { echo "no import log kept"; exit 1; }

out=$("$bench" roundtrip "$dir/log.adi")
echo "$out"
case "$out" in
  *'"equal":true'*) ;;
  *) echo "the contacts did not come back equal"; exit 1 ;;
esac

# A file that cannot be read is the one reason to fail.
if "$bench" import "$dir/missing.adi" >/dev/null 2>&1; then
  echo "an unreadable file was not reported"
  exit 1
fi

# Memory of an import on broken tags against a clean log, on small inputs: it runs, and both
# imports end; the figures are not judged here.
out=$("$bench" hostileimport --records 300 --hostile-mb 1)
echo "$out"
case "$out" in
  *'"peak_ratio":'*) ;;
  *) echo "hostileimport printed no ratio"; exit 1 ;;
esac
