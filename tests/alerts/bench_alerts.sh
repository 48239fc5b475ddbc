#!/bin/sh
# bench_alerts.sh TUVO_BENCH: the alert and notification benchmark on a small log, to prove
# that it runs end to end: decodes arrive, the WSJT-X panel lists stations, spots raise alerts,
# and listeners hear of them; the alert panel takes and refreshes its rows.
set -eu
bench=$1
out=$("$bench" alerts --contacts 2000 --rules 50 --bursts 3)
echo "$out"
for figure in decodes alerts notifications_received p95_burst_ms decodes_per_s evaluator_spots_per_s table_rows panel_rows panel_insert_p95_ms panel_contact_refresh_median_ms; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done
value() { echo "$out" | sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p"; }
if [ "$(value decodes)" -lt 1 ] || [ "$(value alerts)" -lt 1 ] || [ "$(value alert_notifications_received)" -lt 1 ]; then
  echo "no decode, no alert or no notification of one"
  exit 1
fi
if [ "$(value panel_rows)" -ne 2000 ]; then
  echo "the alert panel did not keep 2000 rows"
  exit 1
fi
if [ "$(value table_rows)" -lt 1 ]; then
  echo "the WSJT-X panel listed no station"
  exit 1
fi
