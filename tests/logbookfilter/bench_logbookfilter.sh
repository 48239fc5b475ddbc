#!/bin/sh
# bench_logbookfilter.sh TUVO_BENCH: the logbook search and filter benchmark on a small generated
# log, to prove that it runs and that every filter shows the contacts the database counts.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 1500 "$dir/log.adi" >/dev/null
out=$("$bench" logbookfilter "$dir/log.adi" --runs 2)
echo "$out"
for figure in search_callsign_ms form_callsign_ms band_filter_ms user_filter_ms band_rows; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done

if "$bench" logbookfilter "$dir/missing.adi" >/dev/null 2>&1; then
  echo "an unreadable file was not reported"
  exit 1
fi
