#!/usr/bin/env python3
"""A stand-in for fldigi's XML-RPC interface on 127.0.0.1, at the path /RPC only.

It serves the methods a CW key uses and records every call. Standard input takes one command a
line and answers "ok" on standard output:
    omit METHOD          leave METHOD out of fldigi.list
    http500 METHOD       answer METHOD with HTTP status 500
    fault METHOD         answer METHOD with an XML-RPC fault
    stall METHOD MS      answer METHOD only after MS milliseconds, or once released
    release METHOD       answer the stalled calls of METHOD now, and later ones at once
    normal METHOD        answer METHOD normally again
    echo BASE64          the next tx.get_data answers these bytes (queued; empty block after)
    echo-none            tx.get_data answers a string instead of a base64 block
Every call is reported on standard output as: call METHOD JSON-PARAMS
"""

import argparse
import base64
import json
import socketserver
import sys
import threading
import xmlrpc.client
from xmlrpc.server import SimpleXMLRPCRequestHandler, SimpleXMLRPCServer

METHODS = ["fldigi.list", "text.clear_tx", "main.tx", "text.add_tx", "main.abort", "tx.get_data",
           "main.rx", "modem.get_name"]

lock = threading.Lock()
omitted = set()
behaviour = {}
echo_queue = []
echo_none = False


def report(line):
    with lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


class Handler(SimpleXMLRPCRequestHandler):
    rpc_paths = ("/RPC",)

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, SimpleXMLRPCServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up on a stalled answer is no failure of the stub.
        pass

    def _marshaled_dispatch(self, data, dispatch_method=None, path=None):
        params, method = xmlrpc.client.loads(data)
        report("call %s %s" % (method, json.dumps(list(params), ensure_ascii=False)))
        with lock:
            kind = behaviour.get(method)
        if kind is not None and kind[0] == "stall":
            kind[2].wait(kind[1] / 1000.0)
        elif kind is not None and kind[0] == "http500":
            raise RuntimeError("told to fail")   # SimpleXMLRPCRequestHandler answers 500
        elif kind is not None and kind[0] == "fault":
            return xmlrpc.client.dumps(xmlrpc.client.Fault(1, "told to fail")).encode()
        return super()._marshaled_dispatch(data, dispatch_method, path)


def fldigi_list():
    with lock:
        names = [m for m in METHODS if m not in omitted]
    return [{"name": n, "signature": "n:n", "help": ""} for n in names]


def tx_get_data():
    with lock:
        if echo_none:
            return "no data"
        data = echo_queue.pop(0) if echo_queue else b""
    return xmlrpc.client.Binary(data)


def command(words):
    global echo_none
    with lock:
        if words[0] == "omit":
            omitted.add(words[1])
        elif words[0] in ("http500", "fault"):
            behaviour[words[1]] = (words[0],)
        elif words[0] == "stall":
            behaviour[words[1]] = ("stall", int(words[2]), threading.Event())
        elif words[0] == "release":
            kind = behaviour.pop(words[1], None)
            if kind is not None and kind[0] == "stall":
                kind[2].set()
        elif words[0] == "normal":
            behaviour.pop(words[1], None)
        elif words[0] == "echo":
            echo_queue.append(base64.b64decode(words[1]))
        elif words[0] == "echo-none":
            echo_none = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    args = parser.parse_args()

    sys.stdout.reconfigure(encoding="utf-8")
    server = Server(("127.0.0.1", args.port), requestHandler=Handler, logRequests=False)
    server.register_function(fldigi_list, "fldigi.list")
    server.register_function(tx_get_data, "tx.get_data")
    for name in ("text.clear_tx", "main.tx", "text.add_tx", "main.abort", "main.rx"):
        server.register_function(lambda *params: "", name)
    threading.Thread(target=server.serve_forever, daemon=True).start()

    for line in sys.stdin:
        words = line.split()
        if words:
            command(words)
            report("ok")


if __name__ == "__main__":
    main()
