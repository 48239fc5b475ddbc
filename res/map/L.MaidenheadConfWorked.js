/*
 * Maidenhead locator grid for Leaflet, with worked and confirmed squares.
 *
 * L.maidenheadConfWorked({color: ...}) draws the grid lines of the locator level that suits the
 * zoom (fields, squares or subsquares) over the visible area and fills the squares named in the
 * page globals grids_worked and grids_confirmed. redraw() draws again after those lists change.
 *
 * Part of Tuvo; GPL-3.0-or-later.
 */
(function () {
    'use strict';

    var LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWX';

    // South-west corner and size (degrees) of a locator of 2, 4 or 6 characters; null if invalid.
    function locatorBounds(text) {
        if (typeof text !== 'string')
            return null;
        var loc = text.trim().toUpperCase();
        if (!/^[A-R]{2}(\d\d([A-X]{2})?)?$/.test(loc))
            return null;
        var lng = -180 + LETTERS.indexOf(loc[0]) * 20;
        var lat = -90 + LETTERS.indexOf(loc[1]) * 10;
        var w = 20, h = 10;
        if (loc.length >= 4) {
            lng += Number(loc[2]) * 2;
            lat += Number(loc[3]);
            w = 2; h = 1;
        }
        if (loc.length === 6) {
            lng += LETTERS.indexOf(loc[4]) * (2 / 24);
            lat += LETTERS.indexOf(loc[5]) * (1 / 24);
            w = 2 / 24; h = 1 / 24;
        }
        return {lat: lat, lng: lng, w: w, h: h};
    }

    function gridList(name) {
        var value = window[name];
        return Array.isArray(value) ? value : [];
    }

    L.MaidenheadConfWorked = L.LayerGroup.extend({
        options: {
            color: 'rgba(255, 0, 0, 0.5)',
            workedColor: 'rgba(255, 165, 0, 0.45)',
            confirmedColor: 'rgba(0, 160, 0, 0.45)'
        },

        initialize: function (options) {
            L.setOptions(this, options);
            L.LayerGroup.prototype.initialize.call(this);
        },

        onAdd: function (map) {
            this._map = map;
            map.on('moveend zoomend', this.redraw, this);
            this.redraw();
        },

        onRemove: function (map) {
            map.off('moveend zoomend', this.redraw, this);
            this.clearLayers();
            this._map = null;
        },

        redraw: function () {
            if (!this._map)
                return this;
            this.clearLayers();
            var map = this._map;
            var zoom = map.getZoom();
            var step = zoom < 5 ? {w: 20, h: 10} : (zoom < 10 ? {w: 2, h: 1} : {w: 2 / 24, h: 1 / 24});
            var bounds = map.getBounds();
            var west = Math.floor(bounds.getWest() / step.w) * step.w;
            var east = Math.ceil(bounds.getEast() / step.w) * step.w;
            var south = Math.max(-90, Math.floor(bounds.getSouth() / step.h) * step.h);
            var north = Math.min(90, Math.ceil(bounds.getNorth() / step.h) * step.h);
            var lineStyle = {color: this.options.color, weight: 1, interactive: false};

            this._fill(gridList('grids_worked'), this.options.workedColor, west, east);
            this._fill(gridList('grids_confirmed'), this.options.confirmedColor, west, east);

            var lines = [];
            for (var x = west; x <= east + 1e-9; x += step.w)
                lines.push([[south, x], [north, x]]);
            for (var y = south; y <= north + 1e-9; y += step.h)
                lines.push([[y, west], [y, east]]);
            if (lines.length)
                this.addLayer(L.polyline(lines, lineStyle));
            return this;
        },

        // Fills each listed square in every copy of the world that is in view.
        _fill: function (locators, color, west, east) {
            var style = {stroke: false, fillColor: color, fillOpacity: 1, interactive: false};
            var first = Math.floor((west + 180) / 360), last = Math.floor((east + 180) / 360);
            for (var i = 0; i < locators.length; ++i) {
                var b = locatorBounds(locators[i]);
                if (!b)
                    continue;
                for (var copy = first; copy <= last; ++copy) {
                    var shift = copy * 360;
                    this.addLayer(L.rectangle([[b.lat, b.lng + shift], [b.lat + b.h, b.lng + b.w + shift]], style));
                }
            }
        }
    });

    L.maidenheadConfWorked = function (options) {
        return new L.MaidenheadConfWorked(options);
    };
    L.maidenheadConfWorked.locatorBounds = locatorBounds;
})();
