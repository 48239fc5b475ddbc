#!/bin/sh
# bench_smoke.sh TUVO_BENCH: the logbook model benchmark on a small generated log, to prove
# that it runs and reads every imported contact.
set -eu
# shellcheck source-path=SCRIPTDIR source=../common/benchsmoke.sh
. "$(dirname "$0")/../common/benchsmoke.sh"

generate_log 800
out=$("$bench" logbookmodel "$dir/log.adi" --runs 3)
echo "$out"
contacts=$(echo "$out" | sed -n 's/.*"contacts":\([0-9]*\).*/\1/p')
if [ -z "$contacts" ] || [ "$contacts" -lt 700 ]; then
  echo "too few contacts imported"
  exit 1
fi
require_figures "$out" open_ms mode_submode country_intl reference_open_ms edit_ms

require_unreadable_reported logbookmodel
