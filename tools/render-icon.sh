#!/bin/sh
# Renders the program icon and splash picture from its SVG source (needs librsvg2-bin).
set -eu
cd "$(dirname "$0")/../res"
rsvg-convert -w 256 -h 256 tuvo.svg -o tuvo.png
