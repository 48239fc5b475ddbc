#!/usr/bin/env python3
"""A WinKey on the far end of a pseudo-terminal pair, speaking the host-mode protocol.

It answers the echo test (with the test byte, or with --echo-answer), host open (with the
firmware version, unless --silent-host-open), a status request (C0), and in host mode echoes
every keyed character when the mode byte asks for it.

Standard input takes one command a line:
    send HH [HH ...]   write these bytes to the host (a status, pot or push-button byte ...)
    reset VERSION ECHO SILENT
                       a keyer just switched on, with another version, echo answer ("-": the
                       test byte) and silence at host open (0 or 1); answers "ok"
    quit               close the port and end
Standard output reports one event a line, times in ms since the start:
    ready              the port is open
    rx HH T            a byte arrived from the host
    tx HH [HH ...] T   the keyer answered the host with these bytes
    sent HH [HH ...] T the bytes of a send command were written to the host
"""

import argparse
import os
import select
import sys
import time
import tty

# Argument bytes of every host command 01..1F, and of the admin (00) sub-commands that have any.
COMMAND_ARGS = {
    0x01: 1, 0x02: 1, 0x03: 1, 0x04: 2, 0x05: 3, 0x06: 1, 0x07: 0, 0x08: 0,
    0x09: 1, 0x0A: 0, 0x0B: 1, 0x0C: 1, 0x0D: 1, 0x0E: 1, 0x0F: 15, 0x10: 1,
    0x11: 1, 0x12: 1, 0x13: 0, 0x14: 1, 0x15: 0, 0x16: 1, 0x17: 1, 0x18: 1,
    0x19: 1, 0x1A: 1, 0x1B: 2, 0x1C: 1, 0x1D: 1, 0x1E: 0, 0x1F: 0,
}
ADMIN_ARGS = {0x00: 1, 0x04: 1, 0x0E: 1, 0x0F: 1}
ECHO_BACK = 0x04
STATUS_IDLE = 0xC0

START = time.monotonic()


def now_ms():
    return "%.3f" % ((time.monotonic() - START) * 1000.0)


def report(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


class WinKey:
    def __init__(self, fd, args):
        self.fd = fd
        self.args = args
        self.host = False
        self.mode = 0
        self.pending = bytearray()   # the command being received

    def reset(self, version, echo_answer, silent):
        self.args.version = version
        self.args.echo_answer = None if echo_answer == "-" else echo_answer
        self.args.silent_host_open = silent
        self.host = False
        self.mode = 0
        self.pending = bytearray()

    def write(self, data, event="tx"):
        os.write(self.fd, bytes(data))
        report(event + " " + " ".join("%02X" % b for b in data) + " " + now_ms())

    def receive(self, byte):
        report("rx %02X %s" % (byte, now_ms()))
        if not self.pending and byte >= 0x20:
            if self.host and self.mode & ECHO_BACK and byte < 0x80:
                self.write([byte])
            return
        self.pending.append(byte)
        command = self.pending[0]
        if command == 0x00:
            if len(self.pending) < 2 or len(self.pending) < 2 + ADMIN_ARGS.get(self.pending[1], 0):
                return
            self.admin(self.pending[1], self.pending[2:])
        else:
            if len(self.pending) < 1 + COMMAND_ARGS[command]:
                return
            self.command(command, self.pending[1:])
        self.pending = bytearray()

    def admin(self, sub, arguments):
        if sub == 0x04:
            answer = arguments[0] if self.args.echo_answer is None else int(self.args.echo_answer, 16)
            self.write([answer])
        elif sub == 0x02:
            self.host = True
            if not self.args.silent_host_open:
                self.write([self.args.version])
        elif sub == 0x03:
            self.host = False

    def command(self, command, arguments):
        if command == 0x0E:
            self.mode = arguments[0]
        elif command == 0x15 and self.host:
            self.write([STATUS_IDLE])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", required=True)
    parser.add_argument("--version", type=int, default=23)
    parser.add_argument("--echo-answer", help="answer the echo test with this hex byte")
    parser.add_argument("--silent-host-open", action="store_true")
    args = parser.parse_args()

    fd = os.open(args.port, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    key = WinKey(fd, args)
    report("ready")

    commands = sys.stdin.fileno()
    line = b""
    while True:
        readable, _, _ = select.select([fd, commands], [], [])
        if fd in readable:
            for byte in os.read(fd, 256):
                key.receive(byte)
        if commands in readable:
            chunk = os.read(commands, 256)
            if not chunk:
                break
            line += chunk
            while b"\n" in line:
                text, line = line.split(b"\n", 1)
                words = text.decode().split()
                if not words:
                    continue
                if words[0] == "quit":
                    os.close(fd)
                    return
                if words[0] == "reset":
                    key.reset(int(words[1]), words[2], words[3] == "1")
                    report("ok")
                if words[0] == "send":
                    key.write([int(w, 16) for w in words[1:]], "sent")
    os.close(fd)


if __name__ == "__main__":
    main()
