#!/bin/sh
# Writes the world picture of the maps, res/map/nasabluemarble.jpg: Debian's xplanet-images
# earth.jpg (NASA Visible Earth, equirectangular, 2048x1024, column 0 at 180 W and row 0 at
# 90 N) scaled to 1200x600. Needs ImageMagick and xplanet-images. Run from the repository
# root: sh tools/gen-map.sh
set -eu
cd "$(dirname "$0")/.."
SOURCE=/usr/share/xplanet/images/earth.jpg
OUT=res/map
mkdir -p "$OUT"
# Exact size, whatever the aspect; no metadata, so that the file only changes when the picture does.
convert "$SOURCE" -resize '1200x600!' -strip -quality 90 "$OUT/nasabluemarble.jpg"
echo "$OUT/nasabluemarble.jpg written"
