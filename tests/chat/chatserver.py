#!/usr/bin/env python3
"""A scripted chat server on 127.0.0.1 for the chat client's tests.

It speaks whatever the test tells it on standard input, one command a line, each acknowledged
with "ok" on standard output once done:

  greet HEX            bytes sent to every new connection at once
  on HEX-LINE HEX      whenever a received line (without its line end) equals the first text,
                       the bytes are sent; later rules for the same line replace earlier ones
  send HEX             bytes sent to the current connection in one write
  split HEX N          the first N bytes, a pause, then the rest: two writes
  close                closes the current connection
  clear                forgets the recorded lines

Everything a client sends is reported as "recv HEX" per line, with its line end, in order.
"connected" and "closed" report the connection's state. Bytes go as given: the test decides
encodings, line ends and where a write is cut.
"""
import argparse
import socket
import sys
import threading
import time

lock = threading.Lock()
rules = {}
greeting = b""
current = None


def say(text):
    with lock:
        sys.stdout.write(text + "\n")
        sys.stdout.flush()


def serve(conn):
    global current
    buffer = b""
    try:
        if greeting:
            conn.sendall(greeting)
        while True:
            data = conn.recv(65536)
            if not data:
                break
            buffer += data
            while b"\n" in buffer:
                line, buffer = buffer.split(b"\n", 1)
                say("recv " + (line + b"\n").hex())
                key = line.rstrip(b"\r")
                with lock:
                    answer = rules.get(key)
                if answer:
                    conn.sendall(answer)
    except OSError:
        pass
    if buffer:
        say("recv " + buffer.hex())
    with lock:
        if current is conn:
            current = None
    say("closed")
    try:
        conn.close()
    except OSError:
        pass


def accept(server):
    global current
    while True:
        conn, _ = server.accept()
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with lock:
            current = conn
        say("connected")
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


def main():
    global greeting
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    args = parser.parse_args()

    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", args.port))
    server.listen(5)
    threading.Thread(target=accept, args=(server,), daemon=True).start()
    say("listening")

    for raw in sys.stdin:
        parts = raw.split()
        if not parts:
            continue
        command = parts[0]
        with lock:
            conn = current
        try:
            if command == "greet":
                greeting = bytes.fromhex(parts[1]) if len(parts) > 1 else b""
            elif command == "on":
                with lock:
                    rules[bytes.fromhex(parts[1])] = bytes.fromhex(parts[2]) if len(parts) > 2 else b""
            elif command == "send" and conn:
                conn.sendall(bytes.fromhex(parts[1]))
            elif command == "split" and conn:
                data = bytes.fromhex(parts[1])
                cut = int(parts[2])
                conn.sendall(data[:cut])
                time.sleep(0.2)
                conn.sendall(data[cut:])
            elif command == "close" and conn:
                conn.shutdown(socket.SHUT_RDWR)
                conn.close()
        except OSError:
            pass
        say("ok")


if __name__ == "__main__":
    main()
