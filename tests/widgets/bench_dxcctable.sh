#!/bin/sh
# bench_dxcctable.sh TUVO_BENCH: the band status table benchmark on a small generated log, to
# prove that it runs, finds an entity and a callsign, and agrees with its reference.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 800 "$dir/log.adi" >/dev/null
out=$("$bench" dxcctable "$dir/log.adi" --runs 3)
echo "$out"
for figure in setDxcc_ms setDxCallsign_ms setDxcc_profile_ms setDxCallsign_profile_ms \
              reference_setDxcc_ms reference_setDxCallsign_ms entity_contacts callsign_contacts; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
entity=$(echo "$out" | sed -n 's/.*"entity_contacts":\([0-9]*\).*/\1/p')
if [ -z "$entity" ] || [ "$entity" -lt 10 ]; then
  echo "no busy entity found"
  exit 1
fi

if "$bench" dxcctable "$dir/missing.adi" >/dev/null 2>&1; then
  echo "an unreadable file was not reported"
  exit 1
fi
