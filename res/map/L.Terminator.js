/*
 * Day and night for Leaflet: the night side of the earth with its twilight zones.
 *
 * L.terminator() is a layer of three polygons: "civil" (the sun below the horizon),
 * "nautical" (below 6 degrees) and "astronomical" (below 12 degrees); each is drawn over the
 * previous, so the night darkens towards its middle. setTime(date) sets the time (now without a
 * date), redraw() draws again, getTerminator(name) gives the polygon of a zone.
 *
 * Part of Tuvo; GPL-3.0-or-later.
 */
(function () {
    'use strict';

    var RAD = Math.PI / 180;
    var ZONES = [
        {name: 'civil', depression: 0},
        {name: 'nautical', depression: 6},
        {name: 'astronomical', depression: 12}
    ];

    // Right ascension, declination (degrees) and Greenwich sidereal time (degrees) at a time.
    function sunPosition(date) {
        var julian = date.getTime() / 86400000 + 2440587.5;
        var n = julian - 2451545.0;
        var meanLongitude = (280.460 + 0.9856474 * n) % 360;
        var anomaly = ((357.528 + 0.9856003 * n) % 360) * RAD;
        var eclipticLongitude = (meanLongitude + 1.915 * Math.sin(anomaly) + 0.020 * Math.sin(2 * anomaly)) * RAD;
        var obliquity = (23.439 - 0.0000004 * n) * RAD;
        var ra = Math.atan2(Math.cos(obliquity) * Math.sin(eclipticLongitude), Math.cos(eclipticLongitude)) / RAD;
        var dec = Math.asin(Math.sin(obliquity) * Math.sin(eclipticLongitude)) / RAD;
        var gmst = ((18.697374558 + 24.06570982441908 * n) % 24) * 15;
        return {ra: ra, dec: dec, gmst: gmst};
    }

    // The outline of the area where the sun is more than depression degrees below the horizon.
    // That area is a spherical cap around the anti-solar point: on every meridian it is one
    // interval, so the outline is its northern edge west to east and its southern edge back.
    function zoneRing(sun, depression) {
        var limit = -Math.sin(depression * RAD);
        var sinDec = Math.sin(sun.dec * RAD), cosDec = Math.cos(sun.dec * RAD);
        var antiSolar = sun.ra - sun.gmst + 180;
        var north = [], south = [];
        for (var lng = antiSolar - 180; lng <= antiSolar + 180 + 1e-9; lng += 2) {
            var cosH = Math.cos((sun.gmst + lng - sun.ra) * RAD);
            var lo = null, hi = null;
            for (var lat = -90; lat <= 90; lat += 0.5) {
                var phi = lat * RAD;
                if (Math.sin(phi) * sinDec + Math.cos(phi) * cosDec * cosH < limit) {
                    if (lo === null)
                        lo = lat;
                    hi = lat;
                }
            }
            if (lo !== null) {
                north.push([hi, lng]);
                south.unshift([lo, lng]);
            }
        }
        return north.concat(south);
    }

    function shifted(ring, offset) {
        return ring.map(function (p) { return [p[0], p[1] + offset]; });
    }

    L.Terminator = L.LayerGroup.extend({
        initialize: function (options) {
            L.LayerGroup.prototype.initialize.call(this);
            L.setOptions(this, options);
            this._time = options && options.time ? new Date(options.time) : new Date();
            this._zones = {};
            for (var i = 0; i < ZONES.length; ++i) {
                var polygon = L.polygon([], {stroke: true, weight: 1, interactive: false});
                this._zones[ZONES[i].name] = polygon;
                this.addLayer(polygon);
            }
            this.redraw();
        },

        setTime: function (date) {
            this._time = date ? new Date(date) : new Date();
            return this;
        },

        getTime: function () {
            return this._time;
        },

        redraw: function () {
            var sun = sunPosition(this._time);
            for (var i = 0; i < ZONES.length; ++i) {
                var ring = zoneRing(sun, ZONES[i].depression);
                // Three copies, so the night shows on the worlds beside the middle one too.
                var rings = ring.length ? [shifted(ring, -360), ring, shifted(ring, 360)] : [];
                this._zones[ZONES[i].name].setLatLngs(rings);
            }
            return this;
        },

        getTerminator: function (name) {
            return this._zones[name];
        }
    });

    L.terminator = function (options) {
        return new L.Terminator(options);
    };
})();
