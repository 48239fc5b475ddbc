#!/bin/sh
# The third-party check passes on the repository and fails on a copy that gained a file under
# res/ without a row in docs/third-party.md.
set -eu
SRC=$1
python3 "$SRC/scripts/check-third-party.py" "$SRC"

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/docs"
cp -r "$SRC/res" "$TMP/res"
cp "$SRC/docs/third-party.md" "$TMP/docs/"
python3 "$SRC/scripts/check-third-party.py" "$TMP" >/dev/null

mkdir -p "$TMP/res/map"
echo 'L.map()' > "$TMP/res/map/leaflet.js"
if out=$(python3 "$SRC/scripts/check-third-party.py" "$TMP"); then
  echo "FAIL: an unlisted file under res/ passed the check"; exit 1
fi
echo "$out" | grep -q 'not listed in docs/third-party.md: res/map/leaflet.js' || {
  echo "FAIL: the check did not name the unlisted file: $out"; exit 1; }

echo '| Leaflet | npm leaflet 1.9.4 | BSD-2-Clause | `res/map/leaflet.js` |' >> "$TMP/docs/third-party.md"
python3 "$SRC/scripts/check-third-party.py" "$TMP" >/dev/null
test -s "$SRC/LICENSE" && grep -q 'GNU GENERAL PUBLIC LICENSE' "$SRC/LICENSE"
grep -q 'Version 3' "$SRC/LICENSE"
echo "PASS"
