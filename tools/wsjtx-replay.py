#!/usr/bin/env python3
"""Replays one minute of FT8 traffic as a WSJT-X-compatible program sends it over UDP.

Four 15-second periods on 20 m: status reports, CQ calls and the other decodes of each period,
a contact with DL1ABC worked through, and at the end the two messages of that logged contact
(QSO logged, then the logged ADIF 200 ms later), stamped with the current UTC time.

    python3 tools/wsjtx-replay.py                      # to 127.0.0.1:2237, in real time
    python3 tools/wsjtx-replay.py --port 2238 --speed 30

--speed divides every pause (30 plays the minute in two seconds). Only the standard library.
"""

import argparse
import datetime
import socket
import struct
import time

MAGIC = 0xADBCCBDA
SCHEMA = 3
DIAL_HZ = 14074000
MY_CALL = "OK1TUV"
MY_GRID = "JO70FD"


def utf8(text):
    data = text.encode("utf-8")
    return struct.pack(">I", len(data)) + data


def header(msg_type, client_id):
    return struct.pack(">III", MAGIC, SCHEMA, msg_type) + utf8(client_id)


def qtime(moment):
    """QTime: milliseconds since midnight."""
    ms = ((moment.hour * 60 + moment.minute) * 60 + moment.second) * 1000 + moment.microsecond // 1000
    return struct.pack(">I", ms)


def qdatetime(moment):
    """QDateTime in UTC: Julian day, milliseconds since midnight, time spec 1."""
    julian_day = moment.date().toordinal() + 1721425
    return struct.pack(">q", julian_day) + qtime(moment) + struct.pack(">b", 1)


def boolean(value):
    return b"\x01" if value else b"\x00"


def heartbeat(client_id):
    return header(0, client_id) + struct.pack(">I", 3) + utf8("2.6.1") + utf8("")


def status(client_id, dx_call="", report="", transmitting=False, tx_message=""):
    return (header(1, client_id) + struct.pack(">Q", DIAL_HZ) + utf8("FT8") + utf8(dx_call)
            + utf8(report) + utf8("FT8") + boolean(bool(dx_call)) + boolean(transmitting)
            + boolean(not transmitting) + struct.pack(">ii", 1520, 1520) + utf8(MY_CALL)
            + utf8(MY_GRID[:4]) + utf8("JO62" if dx_call else "") + boolean(False) + utf8("")
            + boolean(False) + struct.pack(">B", 0) + struct.pack(">II", 0xFFFFFFFF, 15)
            + utf8("Default") + utf8(tx_message))


def decode(client_id, period_start, snr, dt, df, message):
    return (header(2, client_id) + boolean(True) + qtime(period_start) + struct.pack(">i", snr)
            + struct.pack(">d", dt) + struct.pack(">I", df) + utf8("~") + utf8(message)
            + boolean(False) + boolean(False))


def qso_logged(client_id, time_on, time_off):
    return (header(5, client_id) + qdatetime(time_off) + utf8("DL1ABC") + utf8("JO62")
            + struct.pack(">Q", DIAL_HZ + 1520) + utf8("FT8") + utf8("-10") + utf8("-07")
            + utf8("100") + utf8("FT8 replay") + utf8("Hans") + qdatetime(time_on) + utf8(MY_CALL)
            + utf8(MY_CALL) + utf8(MY_GRID) + utf8("") + utf8("") + utf8(""))


def adif_field(name, value):
    return "<%s:%d>%s " % (name, len(value), value)


def logged_adif(client_id, time_on, time_off):
    fields = [
        ("call", "DL1ABC"), ("gridsquare", "JO62"), ("mode", "FT8"), ("rst_sent", "-10"),
        ("rst_rcvd", "-07"), ("qso_date", time_on.strftime("%Y%m%d")),
        ("time_on", time_on.strftime("%H%M%S")), ("qso_date_off", time_off.strftime("%Y%m%d")),
        ("time_off", time_off.strftime("%H%M%S")), ("band", "20m"), ("freq", "14.075520"),
        ("station_callsign", MY_CALL), ("my_gridsquare", MY_GRID), ("tx_pwr", "100"),
        ("comment", "FT8 replay"), ("name", "Hans"), ("operator", MY_CALL),
    ]
    text = ("\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n"
            + "".join(adif_field(name, value) for name, value in fields) + "<EOR>")
    return header(12, client_id) + utf8(text)


# Per period: (seconds into the period, SNR, DT, DF, message).
PERIODS = [
    [(12.6, -5, 0.2, 1035, "CQ DL1ABC JO62"), (12.7, -15, 0.1, 1720, "CQ K1ABC FN42"),
     (12.8, -20, 0.4, 2210, "CQ DX JA1XYZ PM95"), (12.9, 3, -0.1, 640, "SP9ABC OK2DEF -08")],
    [(12.6, -7, 0.2, 1035, "CQ DL1ABC JO62"), (12.7, -12, 0.0, 410, "CQ POTA VE3XYZ FN03"),
     (12.8, -18, 0.3, 2480, "CQ EA8ABC IL18")],
    [(12.6, -7, 0.2, 1035, "%s DL1ABC -07" % MY_CALL), (12.7, -11, 0.0, 1720, "CQ K1ABC FN42"),
     (12.8, -2, 0.1, 1890, "CQ F5XYZ JN18")],
    [(12.6, -6, 0.2, 1035, "%s DL1ABC RR73" % MY_CALL), (12.7, -19, 0.3, 2210, "CQ DX JA1XYZ PM95")],
]
# What the station itself sends in each period (the status report shows it).
OWN = [("", "", ""), ("DL1ABC", "-07", "DL1ABC %s JO70" % MY_CALL),
       ("DL1ABC", "-07", "DL1ABC %s R-10" % MY_CALL), ("DL1ABC", "-07", "DL1ABC %s 73" % MY_CALL)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=2237)
    parser.add_argument("--speed", type=float, default=1.0, help="time compression factor")
    parser.add_argument("--id", default="WSJT-X", help="the sending program's id")
    args = parser.parse_args()

    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    target = (args.host, args.port)
    begin = time.monotonic()
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    start = now - datetime.timedelta(seconds=now.second % 15)   # FT8 periods start at :00, :15 ...

    def at(seconds):
        """Sleeps until the replay time (seconds from the start) is reached."""
        delay = begin + seconds / args.speed - time.monotonic()
        if delay > 0:
            time.sleep(delay)

    def send(data):
        sock.sendto(data, target)

    send(heartbeat(args.id))
    for period, decodes in enumerate(PERIODS):
        period_begin = 15 * period
        dx_call, report, tx_message = OWN[period]
        at(period_begin)
        send(status(args.id, dx_call, report, bool(dx_call), tx_message))
        if dx_call:
            at(period_begin + 0.5)
            send(status(args.id, dx_call, report, False, tx_message))
        period_start = start + datetime.timedelta(seconds=period_begin)
        for offset, snr, dt, df, message in decodes:
            at(period_begin + offset)
            send(decode(args.id, period_start, snr, dt, df, message))
        if period % 2 == 0:
            send(heartbeat(args.id))

    time_on = start + datetime.timedelta(seconds=15)
    time_off = start + datetime.timedelta(seconds=58)
    at(58)
    send(qso_logged(args.id, time_on, time_off))
    at(58 + 0.2 * args.speed)   # 200 ms later, whatever the speed
    send(logged_adif(args.id, time_on, time_off))
    at(60)
    send(status(args.id))


if __name__ == "__main__":
    main()
