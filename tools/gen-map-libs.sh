#!/bin/sh
# Copies the map page's libraries into res/map/lib (each with its licence) and draws the green
# and gold pins from Leaflet's blue one. The page loads all of them by relative address, so it
# draws without the network.
#
# Needs: Debian libjs-leaflet 1.7.1~dfsg-7, npm, ImageMagick (convert).
# Usage: sh tools/gen-map-libs.sh  (from the repository root)
set -eu

out=res/map/lib
leaflet=/usr/share/javascript/leaflet
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

test -f "$leaflet/leaflet.js" || { echo "libjs-leaflet is not installed" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/leaflet/images" "$out/geodesic" "$out/heatmap"

cp "$leaflet/leaflet.js" "$leaflet/leaflet.css" "$out/leaflet/"
for image in layers.png layers-2x.png marker-icon.png marker-icon-2x.png marker-shadow.png; do
    cp "$leaflet/images/$image" "$out/leaflet/images/"
done
cp /usr/share/doc/libjs-leaflet/copyright "$out/leaflet/COPYRIGHT"

(cd "$work" && npm pack --silent leaflet.geodesic@2.6.1 heatmap.js@2.0.5 leaflet-heatmap@1.0.0 >/dev/null)
for package in leaflet.geodesic-2.6.1 heatmap.js-2.0.5 leaflet-heatmap-1.0.0; do
    mkdir -p "$work/$package"
    tar xzf "$work/$package.tgz" -C "$work/$package"
done
cp "$work/leaflet.geodesic-2.6.1/package/dist/leaflet.geodesic.umd.min.js" "$out/geodesic/"
cp "$work/leaflet.geodesic-2.6.1/package/LICENSE" "$out/geodesic/LICENSE"
cp "$work/heatmap.js-2.0.5/package/build/heatmap.min.js" "$out/heatmap/"
cp "$work/heatmap.js-2.0.5/package/LICENSE" "$out/heatmap/LICENSE"
# The overlay package ships no licence file of its own: its header names the same terms as
# heatmap.js, whose LICENSE sits beside it.
cp "$work/leaflet-heatmap-1.0.0/package/leaflet-heatmap.js" "$out/heatmap/"

# Green and gold pins: Leaflet's blue pin with its hue turned; the white dot and the outline stay.
icons=res/map/icons
mkdir -p "$icons"
convert "$leaflet/images/marker-icon-2x.png" -modulate 95,110,50 -strip "$icons/marker-icon-2x-green.png"
convert "$leaflet/images/marker-icon-2x.png" -modulate 105,130,8 -strip "$icons/marker-icon-2x-gold.png"
convert "$leaflet/images/marker-icon.png" -modulate 105,130,8 -strip "$icons/marker-icon-gold.png"
