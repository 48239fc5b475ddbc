#!/usr/bin/env python3
"""Plays the eQSL and LoTW web sites on 127.0.0.1 with canned answers, so that a whole QSL
download (Service > Download QSLs, Service > Download LoTW DXCC Credits, an eQSL card picture)
can be tried without the real services; and the upload pages of eQSL, Club Log, HRDLog,
QRZ.com's logbook and a Wavelog server, so that Service > Upload can be tried too (LoTW uploads
go through TQSL, which this does not play).

    tools/qsl-services.py [--port 8765] [--db PATH/tuvo.db]

With --db it points the site roots of that log at itself (the program must not be running while
it writes). Any user name, password and key are accepted, except the password or key "wrong",
which gets each service's rejection. The Wavelog station list names station 1.
"""
import argparse
import http.server
import json
import re
import os
import sqlite3
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "tests", "data", "qslmerge")


def fixture(name):
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read()


# The smallest JPEG a viewer opens: one grey pixel.
PICTURE = bytes.fromhex(
    "ffd8ffe000104a46494600010100000100010000ffdb004300080606070605080707070909080a0c140d0c0b0b0c1912130f"
    "141d1a1f1e1d1a1c1c20242e2720222c231c1c2837292c30313434341f27393d38323c2e333432ffc0000b08000100010101"
    "1100ffc4001f0000010501010101010100000000000000000102030405060708090a0bffc400b5100002010303020403050504"
    "040000017d01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25"
    "262728292a3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788"
    "898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3"
    "e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9faffda0008010100003f00fbd3ffd9")


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, body, status=200, kind="text/html"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        wrong = query.get("Password") == "wrong" or query.get("password") == "wrong"
        path = url.path
        if path == "/qslcard/DownloadInBox.cfm":
            if wrong:
                return self.answer(b"<html>Error: No such Username/Password found</html>")
            return self.answer(b'<html><a href="/downloadedfiles/inbox.adi">.ADI file</a></html>')
        if path == "/downloadedfiles/inbox.adi":
            return self.answer(fixture("eqsl-inbox.adi"), kind="text/plain")
        if path == "/qslcard/GeteQSL.cfm":
            if wrong:
                return self.answer(b"<html>No such Username/Password found</html>")
            return self.answer(b'<html><center><img src="/card.jpg" alt="eQSL card"></center></html>')
        if path == "/card.jpg":
            return self.answer(PICTURE, kind="image/jpeg")
        if path == "/lotwuser/lotwreport.adi":
            if wrong:
                return self.answer(b"<html>Username/password incorrect</html>")
            return self.answer(fixture("lotw-report.adi"), kind="text/plain")
        if path.startswith("/api/station_info/"):
            if path.endswith("/wrong"):
                return self.answer(b'{"status":"failed"}', status=401, kind="application/json")
            return self.answer(b'[{"station_id":"1","station_profile_name":"Home","station_callsign":"N0CALL",'
                               b'"station_gridsquare":"JO70FD","station_active":"1"}]', kind="application/json")
        if path == "/lotwuser/logbook/qslcards.php":
            if wrong:
                return self.answer(b"<html>The username/password you entered is not recognized.</html>")
            name = "lotw-credits.adi" if query.get("entity") else "lotw-credits-no-entity.adi"
            return self.answer(fixture(name), kind="text/plain")
        return self.answer(b"not found", status=404)

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        path = url.path
        form = dict(urllib.parse.parse_qsl(body.decode("utf-8", "replace"))) \
            if self.headers.get("Content-Type", "").startswith("application/x-www-form-urlencoded") else {}
        # The records of an uploaded ADIF text (form field or file part): one answer line each.
        records = len(re.findall(rb"<eor>", body, re.IGNORECASE)) or 1
        if path == "/qslcard/ImportADIF.cfm":
            if b'name="eqsl_pswd"' in body and re.search(rb'name="eqsl_pswd"\r\n\r\nwrong\r\n', body):
                return self.answer(b"<html>Error: No match on eQSL_User/eQSL_Pswd</html>")
            return self.answer(b"<html>Result: %d out of %d records added<BR></html>" % (records, records))
        if path == "/putlogs.php":
            return self.answer(b"OK", kind="text/plain")
        if path == "/NewEntry.aspx":
            if form.get("Code") == "wrong":
                return self.answer(b"<HRDLog><error>Invalid upload code</error></HRDLog>", kind="text/xml")
            return self.answer(b"<HRDLog><insert>1</insert></HRDLog>", kind="text/xml")
        if path == "/api":
            if form.get("KEY") == "wrong":
                return self.answer(b"RESULT=AUTH&REASON=invalid api key", kind="text/plain")
            return self.answer(b"RESULT=OK&LOGID=1&COUNT=1", kind="text/plain")
        if path == "/api/qso":
            try:
                key = json.loads(body.decode("utf-8")).get("key")
            except ValueError:
                key = None
            if key == "wrong":
                return self.answer(b'{"status":"failed","reason":"wrong API key"}', status=401, kind="application/json")
            return self.answer(b'{"status":"created","messages":[]}', status=201, kind="application/json")
        return self.answer(b"not found", status=404)

    def log_message(self, fmt, *args):
        # The query holds the password: only the path is shown.
        path = urllib.parse.urlsplit(self.path).path
        # The Wavelog key is a path segment: it is not shown either.
        if path.startswith("/api/station_info/"):
            path = "/api/station_info/***"
        print("%s %s" % (self.command, path), flush=True)


def point_log_at(db, root):
    with sqlite3.connect(db) as conn:
        for key in ("services/eqsl/rooturl", "services/lotw/rooturl", "services/clublog/rooturl",
                    "services/hrdlog/rooturl", "services/qrzcom/logbook/rooturl",
                    "services/cloudlog/logbook/endpoint"):
            conn.execute("INSERT OR REPLACE INTO log_param (name, value) VALUES (?, ?)", (key, root))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--db", help="the log whose eQSL and LoTW site roots point here")
    args = parser.parse_args()
    root = "http://127.0.0.1:%d" % args.port
    if args.db:
        point_log_at(args.db, root)
        print("site roots of %s point at %s" % (args.db, root), flush=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("serving eQSL, LoTW, Club Log, HRDLog, QRZ.com and Wavelog on %s" % root, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
