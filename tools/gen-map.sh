#!/bin/sh
# Writes the world pictures of the maps from Debian's xplanet-images (NASA Visible Earth,
# equirectangular, 2048x1024, column 0 at 180 W and row 0 at 90 N), each scaled to 1200x600:
# res/map/nasabluemarble.jpg from earth.jpg (the day side) and res/map/nasaearthlights.jpg from
# night.jpg (the city lights of the night side). Needs ImageMagick and xplanet-images. Run from
# the repository root: sh tools/gen-map.sh
set -eu
cd "$(dirname "$0")/.."
IMAGES=/usr/share/xplanet/images
OUT=res/map
mkdir -p "$OUT"
# Exact size, whatever the aspect; no metadata, so that the file only changes when the picture does.
scale() {
  convert "$IMAGES/$1" -resize '1200x600!' -strip -quality 90 "$OUT/$2"
  echo "$OUT/$2 written"
}
scale earth.jpg nasabluemarble.jpg
scale night.jpg nasaearthlights.jpg
