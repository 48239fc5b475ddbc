#!/bin/sh
# bench_dxcctable.sh TUVO_BENCH: the band status table benchmark on a small generated log, to
# prove that it runs, finds an entity and a callsign, and agrees with its reference.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

generate_log 800
out=$("$bench" dxcctable "$dir/log.adi" --runs 3)
echo "$out"
require_figures "$out" setDxcc_ms setDxCallsign_ms setDxcc_profile_ms setDxCallsign_profile_ms \
  reference_setDxcc_ms reference_setDxCallsign_ms entity_contacts callsign_contacts
entity=$(echo "$out" | sed -n 's/.*"entity_contacts":\([0-9]*\).*/\1/p')
if [ -z "$entity" ] || [ "$entity" -lt 10 ]; then
  echo "no busy entity found"
  exit 1
fi

require_unreadable_reported dxcctable
