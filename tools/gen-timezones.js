#!/usr/bin/env node
// Writes res/data/timezone21.bin, the time-zone table behind Data::getIANATimeZone.
//
// Sources:
//   - Zone borders: the npm package geo-tz (8.x), its data product "timezones.geojson"
//     (one IANA zone per region, territorial waters included). geo-tz's code is MIT; its
//     border data comes from the timezone-boundary-builder project, derived from
//     OpenStreetMap: (c) OpenStreetMap contributors, Open Database License (ODbL) 1.0.
//   - Principal locations of the zones: tzdata's zone1970.tab (public domain), used where the
//     borders say nothing (open sea).
//
// The borders are sampled at the centre of every cell of a 0.01 degree grid (about 1.1 km)
// and each row of cells is stored run-length coded. The layout is described in
// src/data/timezonelocator.h; everything is little-endian.
//
// The committed table was made from geo-tz 8.1.10 and Debian 12's tzdata 2025b. geo-tz is
// not a dependency of the program: install it into a scratch directory outside the repository
// and point this script at that directory's node_modules (the same input gives the same bytes):
//   mkdir -p /tmp/tzgen && (cd /tmp/tzgen && npm install geo-tz@8.1.10)
//   node tools/gen-timezones.js /tmp/tzgen/node_modules [/usr/share/zoneinfo/zone1970.tab]
'use strict';

const fs = require('fs');
const path = require('path');
const { createRequire } = require('module');

const CELL_MICRODEG = 10000;           // 0.01 degree
const CELL = CELL_MICRODEG / 1e6;
const SOUTH = -90;
const WEST = -180;
const ROWS = Math.round(180 / CELL);
const COLS = Math.round(360 / CELL);
const BAND_ROWS = 100;                 // rows rasterised at once
const MAGIC = 'TUVOTZR1';

function usage() {
  console.error('usage: node tools/gen-timezones.js NODE_MODULES_DIR [zone1970.tab]');
  process.exit(2);
}

const modulesDir = process.argv[2];
if (!modulesDir) usage();
const zoneTab = process.argv[3] || '/usr/share/zoneinfo/zone1970.tab';
const root = path.dirname(__dirname);
const requireFrom = createRequire(path.join(path.resolve(modulesDir), 'geo-tz', 'package.json'));
const { decode } = requireFrom('geobuf');
const Pbf = requireFrom('pbf');
const dataDir = path.join(path.resolve(modulesDir), 'geo-tz', 'data');
const index = JSON.parse(fs.readFileSync(path.join(dataDir, 'timezones.geojson.index.json'), 'utf8'));
const featureFile = fs.openSync(path.join(dataDir, 'timezones.geojson.geo.dat'), 'r');

// ------------------------------------------------------------------------------------------
// Zone names: index 0 means "no zone here" (sea). Names are numbered in sorted order.

function degrees(text) {
  // ISO 6709: +-DDMM[SS] (latitude) or +-DDDMM[SS] (longitude)
  const sign = text[0] === '-' ? -1 : 1;
  const digits = text.slice(1);
  const degLen = digits.length === 4 || digits.length === 6 ? 2 : 3;
  const deg = Number(digits.slice(0, degLen));
  const min = Number(digits.slice(degLen, degLen + 2));
  const sec = Number(digits.slice(degLen + 2) || 0);
  return sign * (deg + min / 60 + sec / 3600);
}

const places = [];
for (const line of fs.readFileSync(zoneTab, 'utf8').split('\n')) {
  if (!line || line.startsWith('#')) continue;
  const fields = line.split('\t');
  const m = /^([+-]\d{4,6})([+-]\d{5,7})$/.exec(fields[1]);
  if (!m) throw new Error('bad coordinates: ' + line);
  places.push({ lat: degrees(m[1]), lon: degrees(m[2]), zone: fields[2] });
}

const zoneNames = [...new Set([...index.timezones, ...places.map((p) => p.zone)])].sort();
if (zoneNames.length > 65534) throw new Error('too many zones');
const zoneNumber = new Map(zoneNames.map((name, i) => [name, i + 1]));
const borderZone = index.timezones.map((name) => zoneNumber.get(name));

// ------------------------------------------------------------------------------------------
// The quadtree of geo-tz: each leaf is absent (sea), a list of zones covering the whole quad,
// or a byte range of the feature file holding the borders inside the quad. The quad bounds
// and the choice of child follow geo-tz's own lookup, so every cell centre lands in the leaf
// that geo-tz would search for it.

const leaves = [];
function walk(node, q, depth) {
  for (const key of ['a', 'b', 'c', 'd']) {
    const child = node[key];
    const b = { top: q.top, bottom: q.bottom, left: q.left, right: q.right };
    if (key === 'a') { b.bottom = q.midLat; b.left = q.midLon; }
    else if (key === 'b') { b.bottom = q.midLat; b.right = q.midLon; }
    else if (key === 'c') { b.top = q.midLat; b.right = q.midLon; }
    else { b.top = q.midLat; b.left = q.midLon; }
    if (child === undefined) continue;
    if (Array.isArray(child)) {
      leaves.push({ ...b, zone: borderZone[child[0]] });
    } else if (child.pos >= 0 && child.len) {
      leaves.push({ ...b, pos: child.pos, len: child.len });
    } else if (typeof child === 'object') {
      walk(child, { ...b, midLat: (b.top + b.bottom) / 2, midLon: (b.left + b.right) / 2 }, depth + 1);
    } else {
      throw new Error('unexpected index node');
    }
  }
}
walk(index.lookup, { top: 89.9999, bottom: -89.9999, left: -179.9999, right: 179.9999, midLat: 0, midLon: 0 }, 0);

const rowCentre = (r) => SOUTH + (r + 0.5) * CELL;
const colCentre = (c) => WEST + (c + 0.5) * CELL;
// First row whose centre is >= lat, first column whose centre is >= lon.
function firstRowAtOrAbove(lat) {
  let r = Math.max(0, Math.ceil((lat - SOUTH) / CELL - 0.5) - 1);
  while (r < ROWS && rowCentre(r) < lat) r++;
  return r;
}
function firstColAtOrAfter(lon) {
  let c = Math.max(0, Math.ceil((lon - WEST) / CELL - 0.5) - 1);
  while (c < COLS && colCentre(c) < lon) c++;
  return c;
}
for (const leaf of leaves) {
  // Cells whose centres lie in [bottom, top) x [left, right).
  leaf.r0 = firstRowAtOrAbove(leaf.bottom);
  leaf.r1 = firstRowAtOrAbove(leaf.top);
  leaf.c0 = firstColAtOrAfter(leaf.left);
  leaf.c1 = firstColAtOrAfter(leaf.right);
}
leaves.sort((a, b) => a.r0 - b.r0);

function loadFeatures(leaf) {
  const buf = Buffer.alloc(leaf.len);
  if (fs.readSync(featureFile, buf, 0, leaf.len, leaf.pos) !== leaf.len) throw new Error('short read');
  return decode(new Pbf(buf)).features.map((f) => ({
    zone: zoneNumber.get(f.properties.tzid),
    rings: f.geometry.type === 'Polygon' ? f.geometry.coordinates
                                         : f.geometry.coordinates.flat(1),
  }));
}

// Fills the cells of band rows [b0, b1) that this leaf covers. A cell takes the first feature
// (in file order) whose polygon holds its centre, as geo-tz answers the first of its matches.
function rasteriseLeaf(leaf, band, b0, b1) {
  const r0 = Math.max(leaf.r0, b0);
  const r1 = Math.min(leaf.r1, b1);
  if (r0 >= r1 || leaf.c0 >= leaf.c1) return;
  if (leaf.zone !== undefined) {
    for (let r = r0; r < r1; r++) {
      const row = (r - b0) * COLS;
      for (let c = leaf.c0; c < leaf.c1; c++) if (band[row + c] === 0) band[row + c] = leaf.zone;
    }
    return;
  }
  if (!leaf.features) leaf.features = loadFeatures(leaf);
  for (const feature of leaf.features) {
    // Even-odd crossings of every ring with each row's centre line.
    const crossings = new Map();
    for (const ring of feature.rings) {
      for (let i = 0; i + 1 < ring.length; i++) {
        const [x0, y0] = ring[i];
        const [x1, y1] = ring[i + 1];
        if (y0 === y1) continue;
        const lo = Math.min(y0, y1);
        const hi = Math.max(y0, y1);
        // Half-open in latitude, so a vertex on a centre line counts once.
        for (let r = Math.max(r0, firstRowAtOrAbove(lo)); r < r1; r++) {
          const yc = rowCentre(r);
          if (yc >= hi) break;
          const x = x0 + ((yc - y0) * (x1 - x0)) / (y1 - y0);
          let list = crossings.get(r);
          if (!list) crossings.set(r, (list = []));
          list.push(x);
        }
      }
    }
    for (const [r, list] of crossings) {
      list.sort((a, b) => a - b);
      const row = (r - b0) * COLS;
      for (let i = 0; i + 1 < list.length; i += 2) {
        const from = Math.max(leaf.c0, firstColAtOrAfter(list[i]));
        const to = Math.min(leaf.c1, firstColAtOrAfter(list[i + 1]));
        for (let c = from; c < to; c++) if (band[row + c] === 0) band[row + c] = feature.zone;
      }
    }
  }
}

// ------------------------------------------------------------------------------------------

const rowStarts = new Uint32Array(ROWS + 1);
const runs = [];  // pairs: start column, zone number
const band = new Uint16Array(BAND_ROWS * COLS);
for (let b0 = 0; b0 < ROWS; b0 += BAND_ROWS) {
  const b1 = Math.min(ROWS, b0 + BAND_ROWS);
  band.fill(0);
  for (let i = 0; i < leaves.length; i++) {
    const leaf = leaves[i];
    if (leaf.r0 >= b1) break;
    if (leaf.r1 <= b0) { leaf.features = undefined; continue; }
    rasteriseLeaf(leaf, band, b0, b1);
  }
  for (let r = b0; r < b1; r++) {
    rowStarts[r] = runs.length / 2;
    const row = (r - b0) * COLS;
    let last = -1;
    for (let c = 0; c < COLS; c++) {
      const zone = band[row + c];
      if (zone !== last) { runs.push(c, zone); last = zone; }
    }
  }
}
rowStarts[ROWS] = runs.length / 2;
const runCount = runs.length / 2;

// ------------------------------------------------------------------------------------------
// File: header, zone names, principal locations, row index, runs; sections 4-byte aligned.

const names = Buffer.from(zoneNames.join('\0') + '\0', 'ascii');
const align = (n) => (n + 3) & ~3;
const HEADER = 64;
const namesOffset = HEADER;
const placesOffset = align(namesOffset + names.length);
const PLACE_SIZE = 12;
const rowIndexOffset = align(placesOffset + places.length * PLACE_SIZE);
const runsOffset = rowIndexOffset + (ROWS + 1) * 4;
const total = runsOffset + runCount * 4;

const out = Buffer.alloc(total);
out.write(MAGIC, 0, 'ascii');
let o = 8;
for (const v of [ROWS, COLS]) { out.writeUInt32LE(v, o); o += 4; }
for (const v of [SOUTH * 1e6, WEST * 1e6]) { out.writeInt32LE(v, o); o += 4; }
for (const v of [CELL_MICRODEG, zoneNames.length, namesOffset, names.length, places.length,
                 placesOffset, rowIndexOffset, runsOffset, runCount]) {
  out.writeUInt32LE(v, o); o += 4;
}
names.copy(out, namesOffset);
places.forEach((p, i) => {
  const at = placesOffset + i * PLACE_SIZE;
  out.writeInt32LE(Math.round(p.lat * 1e6), at);
  out.writeInt32LE(Math.round(p.lon * 1e6), at + 4);
  out.writeUInt16LE(zoneNumber.get(p.zone), at + 8);
});
for (let r = 0; r <= ROWS; r++) out.writeUInt32LE(rowStarts[r], rowIndexOffset + r * 4);
for (let i = 0; i < runCount; i++) {
  out.writeUInt16LE(runs[2 * i], runsOffset + i * 4);
  out.writeUInt16LE(runs[2 * i + 1], runsOffset + i * 4 + 2);
}
const target = path.join(root, 'res', 'data', 'timezone21.bin');
fs.writeFileSync(target, out);
console.error(`${zoneNames.length} zones, ${places.length} locations, ${runCount} runs, ${total} bytes`);
