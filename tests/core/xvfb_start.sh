#!/bin/sh
# Starts the real tuvo binary under Xvfb and checks that its main window appears.
set -eu
TUVO=$1
# A database holding only empty reference-list addresses keeps the start away from the real
# list providers; the migrations build the schema around it.
data="${XDG_DATA_HOME:-$HOME/.local/share}/vivodada/Tuvo"
mkdir -p "$data"
sqlite3 "$data/tuvo.db" "CREATE TABLE log_param (name TEXT PRIMARY KEY, value TEXT);
  INSERT INTO log_param VALUES ('LOV/cty_url', ''), ('LOV/clublogcty_url', ''), ('LOV/sat_url', ''),
    ('LOV/sotasummits_url', ''), ('LOV/wwffdirectory_url', ''), ('LOV/iota_url', ''),
    ('LOV/pota_url', ''), ('LOV/membershipcontent_url', '');"
export QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1
# -noreset: the server would reset each time its last client goes (a look for the window before
# the program has connected), and drop a program that connects meanwhile.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" sh -c '
  "$0" & pid=$!
  found=1
  for i in $(seq 1 100); do
    # The splash screen is small; the main window is the large one named "Tuvo".
    if xwininfo -root -tree 2>/dev/null \
       | awk "/\"Tuvo\":/ { split(\$0, a, \")\"); split(a[2], g, \"x\"); if (g[1] + 0 >= 600) ok = 1 } END { exit !ok }"; then
      found=0; break
    fi
    sleep 0.2
  done
  # A termination signal closes the program the way its window does.
  kill -TERM $pid 2>/dev/null; rc=0; wait $pid || rc=$?
  [ $found -eq 0 ] && echo "main window shown" || echo "no main window"
  [ $rc -eq 0 ] || { echo "exit code $rc after SIGTERM"; exit 1; }
  exit $found' "$TUVO"
