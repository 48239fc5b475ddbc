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
