#!/usr/bin/python3
"""Writes res/data/timezones.tab, the table behind Data::getIANATimeZone.

Source: tzdata's zone1970.tab (the principal location of every IANA zone). Each line of the
output is "LAT LON ZONE", latitude and longitude in decimal degrees (north and east positive).
Run from the repository root: tools/gen-timezones.py [path/to/zone1970.tab]
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def degrees(text):
    # ISO 6709: +-DDMM or +-DDMMSS (latitude), +-DDDMM or +-DDDMMSS (longitude)
    sign = -1 if text[0] == '-' else 1
    digits = text[1:]
    deg_len = 2 if len(digits) in (4, 6) else 3
    deg = int(digits[:deg_len])
    minutes = int(digits[deg_len:deg_len + 2])
    seconds = int(digits[deg_len + 2:] or 0)
    return sign * (deg + minutes / 60 + seconds / 3600)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else '/usr/share/zoneinfo/zone1970.tab'
    places = []
    with open(source, encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            fields = line.rstrip('\n').split('\t')
            m = re.fullmatch(r'([+-]\d{4,6})([+-]\d{5,7})', fields[1])
            if not m:
                raise SystemExit('bad coordinates: ' + line)
            places.append((degrees(m.group(1)), degrees(m.group(2)), fields[2]))
    with open(os.path.join(ROOT, 'res/data/timezones.tab'), 'w', encoding='ascii') as out:
        out.write('# tuvo-timezones 1: principal locations of the IANA time zones (tzdata zone1970.tab)\n')
        for lat, lon, zone in places:
            out.write('%.4f %.4f %s\n' % (lat, lon, zone))
    print('%d zones' % len(places), file=sys.stderr)


if __name__ == '__main__':
    main()
