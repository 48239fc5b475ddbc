#!/usr/bin/env python3
"""Plays the eQSL and LoTW web sites on 127.0.0.1 with canned answers, so that a whole QSL
download (Service > Download QSLs, Service > Download LoTW DXCC Credits, an eQSL card picture)
can be tried without the real services.

    tools/qsl-services.py [--port 8765] [--db PATH/tuvo.db]

With --db it points the two site roots of that log at itself (the program must not be running
while it writes). Any user name and password are accepted, except the password "wrong", which
gets each service's rejection page.
"""
import argparse
import http.server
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
        if path == "/lotwuser/logbook/qslcards.php":
            if wrong:
                return self.answer(b"<html>The username/password you entered is not recognized.</html>")
            name = "lotw-credits.adi" if query.get("entity") else "lotw-credits-no-entity.adi"
            return self.answer(fixture(name), kind="text/plain")
        return self.answer(b"not found", status=404)

    def log_message(self, fmt, *args):
        # The query holds the password: only the path is shown.
        print("%s %s" % (self.command, urllib.parse.urlsplit(self.path).path))


def point_log_at(db, root):
    with sqlite3.connect(db) as conn:
        for key in ("services/eqsl/rooturl", "services/lotw/rooturl"):
            conn.execute("INSERT OR REPLACE INTO log_param (name, value) VALUES (?, ?)", (key, root))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--db", help="the log whose eQSL and LoTW site roots point here")
    args = parser.parse_args()
    root = "http://127.0.0.1:%d" % args.port
    if args.db:
        point_log_at(args.db, root)
        print("site roots of %s point at %s" % (args.db, root))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("serving eQSL and LoTW on %s" % root)
    server.serve_forever()


if __name__ == "__main__":
    main()
