#!/bin/sh
# Renders the program icon and splash picture from its SVG source (needs librsvg2-bin).
# Source: res/tuvo.svg, drawn for Tuvo (our own work).
set -eu
cd "$(dirname "$0")/../res"
rsvg-convert -w 256 -h 256 tuvo.svg -o tuvo.png
