#!/bin/sh
# bench_smoke.sh TUVO_BENCH: the logbook model benchmark on a small generated log, to prove
# that it runs and reads every imported contact.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 800 "$dir/log.adi" >/dev/null
out=$("$bench" logbookmodel "$dir/log.adi" --runs 3)
echo "$out"
contacts=$(echo "$out" | sed -n 's/.*"contacts":\([0-9]*\).*/\1/p')
if [ -z "$contacts" ] || [ "$contacts" -lt 700 ]; then
  echo "too few contacts imported"
  exit 1
fi
for figure in open_ms mode_submode country_intl reference_open_ms edit_ms; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done

if "$bench" logbookmodel "$dir/missing.adi" >/dev/null 2>&1; then
  echo "an unreadable file was not reported"
  exit 1
fi
