#!/usr/bin/env python3
"""sun_reference.py LAT LON YYYY-MM-DD [LAT LON YYYY-MM-DD ...]: for each place and day one line of
the UTC sunrise and sunset as seconds since midnight ("RISE SET"), or "none" when the sun does not
rise or set that day.

An independent check of the clock panel: the solar position series of the NOAA solar
calculator (Meeus' low-precision formulas: Julian centuries, geometric mean longitude and
anomaly, equation of centre, apparent longitude, obliquity with nutation, equation of time),
evaluated at the event itself by iteration, with the horizon 0.833 degrees down."""
import math
import sys
from datetime import date


def julian_day(day):
    return day.toordinal() + 1721424.5  # Julian date of 00:00 UTC


def sun(jd):
    """Declination (degrees) and equation of time (minutes) at Julian date jd."""
    t = (jd - 2451545.0) / 36525.0
    l0 = (280.46646 + t * (36000.76983 + t * 0.0003032)) % 360.0
    m = 357.52911 + t * (35999.05029 - 0.0001537 * t)
    e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t)
    mr = math.radians(m)
    c = (math.sin(mr) * (1.914602 - t * (0.004817 + 0.000014 * t))
         + math.sin(2 * mr) * (0.019993 - 0.000101 * t) + math.sin(3 * mr) * 0.000289)
    true_long = l0 + c
    omega = 125.04 - 1934.136 * t
    app_long = true_long - 0.00569 - 0.00478 * math.sin(math.radians(omega))
    seconds = 21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))
    obliq0 = 23.0 + (26.0 + seconds / 60.0) / 60.0
    obliq = obliq0 + 0.00256 * math.cos(math.radians(omega))
    decl = math.degrees(math.asin(math.sin(math.radians(obliq)) * math.sin(math.radians(app_long))))
    y = math.tan(math.radians(obliq / 2)) ** 2
    l0r = math.radians(l0)
    eqtime = 4 * math.degrees(y * math.sin(2 * l0r) - 2 * e * math.sin(mr)
                              + 4 * e * y * math.sin(mr) * math.cos(2 * l0r)
                              - 0.5 * y * y * math.sin(4 * l0r) - 1.25 * e * e * math.sin(2 * mr))
    return decl, eqtime


def event(lat, lon, day, rising):
    """Minutes after 00:00 UTC of the sunrise (rising) or sunset, None without one."""
    jd0 = julian_day(day)
    minutes = 720.0 - 4 * lon
    for _ in range(5):
        decl, eqtime = sun(jd0 + minutes / 1440.0)
        cos_ha = ((math.cos(math.radians(90.833)) - math.sin(math.radians(lat)) * math.sin(math.radians(decl)))
                  / (math.cos(math.radians(lat)) * math.cos(math.radians(decl))))
        if abs(cos_ha) > 1:
            return None
        ha = math.degrees(math.acos(cos_ha))
        minutes = 720.0 - 4 * (lon + (ha if rising else -ha)) - eqtime
    return minutes % 1440.0


def main():
    args = sys.argv[1:]
    for i in range(0, len(args) - 2, 3):
        lat, lon = float(args[i]), float(args[i + 1])
        day = date.fromisoformat(args[i + 2])
        rise, sets = event(lat, lon, day, True), event(lat, lon, day, False)
        if rise is None or sets is None:
            print("none")
        else:
            print(round(rise * 60), round(sets * 60))


main()
