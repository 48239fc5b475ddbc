#!/bin/sh
# bench_logbookview.sh TUVO_BENCH: the logbook panel benchmark on a small generated log, to prove
# that it runs, walks every row, copies and deletes what was selected.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 1500 "$dir/log.adi" >/dev/null
out=$("$bench" logbookview "$dir/log.adi" --runs 2)
echo "$out"
for figure in open_ms sort_callsign_ms update_ms walk_ms walk_mb update_after_walk_ms copy_ms delete_ms; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
copied=$(echo "$out" | sed -n 's/.*"copy_rows":\([0-9]*\).*/\1/p')
if [ -z "$copied" ] || [ "$copied" -lt 1000 ]; then
  echo "fewer than 1000 rows copied"
  exit 1
fi

if "$bench" logbookview "$dir/missing.adi" >/dev/null 2>&1; then
  echo "an unreadable file was not reported"
  exit 1
fi
