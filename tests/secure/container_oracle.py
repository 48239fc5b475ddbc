#!/usr/bin/env python3
"""Independent reader and writer of the passphrase container, built on python3-cryptography.

  container_oracle.py seal PASSPHRASE [--iterations N] [--salt-len S] [--iv-len N] [--tag-len T]
      reads the plaintext from stdin, writes the Base64 container text to stdout
  container_oracle.py open PASSPHRASE
      reads the Base64 container text from stdin, writes the plaintext to stdout;
      exit status 2 when the container is malformed, 3 when authentication fails

Layout (big-endian): "PMGR", three format bytes 1, salt length, IV length, tag length, one
reserved byte, a 32-bit PBKDF2 iteration count, then salt, IV, ciphertext and tag.
"""
import argparse
import base64
import os
import struct
import sys

from cryptography.exceptions import InvalidTag
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

HEADER = struct.Struct(">4sBBBBBBBI")


def derive(passphrase, salt, iterations):
    kdf = PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=salt, iterations=iterations)
    return kdf.derive(passphrase.encode("utf-8"))


def seal(args):
    plaintext = sys.stdin.buffer.read()
    salt = os.urandom(args.salt_len)
    iv = os.urandom(args.iv_len)
    key = derive(args.passphrase, salt, args.iterations)
    encryptor = Cipher(algorithms.AES(key), modes.GCM(iv)).encryptor()
    ciphertext = encryptor.update(plaintext) + encryptor.finalize()
    tag = encryptor.tag[: args.tag_len]
    header = HEADER.pack(b"PMGR", 1, 1, 1, args.salt_len, args.iv_len, args.tag_len, 0, args.iterations)
    sys.stdout.buffer.write(base64.b64encode(header + salt + iv + ciphertext + tag))
    return 0


def open_container(args):
    data = base64.b64decode(sys.stdin.buffer.read())
    if len(data) < HEADER.size:
        return 2
    magic, f1, f2, f3, salt_len, iv_len, tag_len, _reserved, iterations = HEADER.unpack_from(data)
    if magic != b"PMGR" or (f1, f2, f3) != (1, 1, 1) or 0 in (salt_len, iv_len, tag_len):
        return 2
    body = data[HEADER.size:]
    if len(body) - salt_len - iv_len - tag_len < 1:
        return 2
    salt = body[:salt_len]
    iv = body[salt_len:salt_len + iv_len]
    ciphertext = body[salt_len + iv_len:len(body) - tag_len]
    tag = body[len(body) - tag_len:]
    key = derive(args.passphrase, salt, iterations)
    decryptor = Cipher(algorithms.AES(key), modes.GCM(iv, tag, min_tag_length=tag_len)).decryptor()
    try:
        plaintext = decryptor.update(ciphertext) + decryptor.finalize()
    except InvalidTag:
        return 3
    sys.stdout.buffer.write(plaintext)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["seal", "open"])
    parser.add_argument("passphrase")
    parser.add_argument("--iterations", type=int, default=300000)
    parser.add_argument("--salt-len", type=int, default=16)
    parser.add_argument("--iv-len", type=int, default=12)
    parser.add_argument("--tag-len", type=int, default=16)
    args = parser.parse_args()
    return seal(args) if args.command == "seal" else open_container(args)


if __name__ == "__main__":
    sys.exit(main())
