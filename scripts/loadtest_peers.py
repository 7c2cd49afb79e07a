#!/usr/bin/env python3
"""Helpers of scripts/loadtest, speaking to a dev server on loopback over HTTPS.

  loadtest_peers.py body PORT OUT    registers a guest and writes a compressed "myInfo" request with its keys
  loadtest_peers.py attack PORT IDLE SLOW
                                     holds IDLE kept-alive connections that asked once and now idle, and SLOW
                                     connections that send a request head one byte every 3 s, until killed;
                                     they come from 127.0.0.2-9 so the per-address cap is not what stops them
"""
import json
import os
import socket
import ssl
import sys
import threading
import time
import zlib


def context():
    ctx = ssl.create_default_context()
    ctx.check_hostname = False
    ctx.verify_mode = ssl.CERT_NONE
    return ctx


def connect(port, source):
    raw = socket.create_connection(("127.0.0.1", port), source_address=(source, 0))
    return context().wrap_socket(raw, server_hostname="127.0.0.1")


def envelope(pt, data, uuid):
    text = json.dumps({"appVer": "1.0.0", "data": data, "pt": pt, "ptVer": 1, "uuid": uuid},
                      separators=(",", ":"), sort_keys=True)
    return zlib.compress(text.encode())


def post(sock, body):
    sock.sendall(b"POST /req/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n"
                 b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)
    answer = b""
    while b"\r\n\r\n" not in answer:
        answer += sock.recv(65536)
    head, rest = answer.split(b"\r\n\r\n", 1)
    length = int([l for l in head.split(b"\r\n") if l.lower().startswith(b"content-length:")][0].split(b":")[1])
    while len(rest) < length:
        rest += sock.recv(65536)
    return json.loads(zlib.decompress(rest))


def body(port, out):
    sock = connect(port, "127.0.0.1")
    # A guest: the shared guest token and a secret of this "installation".
    frame = post(sock, envelope("registerUser", {"userId": "loadtest_guest", "accToken": "lonepilot-markvalue",
                                                 "fbUserName": "loadtest", "migrateFrom": "",
                                                 "guestSecret": os.urandom(32).hex()}, 1))
    keys = {"privateKey": frame["data"]["privateKey"], "publicKey": frame["data"]["publicKey"]}
    with open(out, "wb") as f:
        f.write(envelope("myInfo", keys, 2))


def attack(port, idle, slow):
    held = []
    for i in range(idle):
        sock = connect(port, "127.0.0.%d" % (2 + i % 8))
        sock.sendall(b"GET /status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        sock.recv(4096)
        held.append(sock)
    head = b"POST /req/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\nX-Padding: " + b"x" * 4096

    def trickle(n):
        while True:
            try:
                sock = connect(port, "127.0.1.%d" % (2 + n % 8))
                for byte in head:
                    sock.sendall(bytes([byte]))
                    time.sleep(3)
            except OSError:
                time.sleep(0.1)  # cut at the server's deadline: come back, as an attacker would

    for n in range(slow):
        threading.Thread(target=trickle, args=(n,), daemon=True).start()
    print("attack: %d idle and %d slow connections open" % (idle, slow), flush=True)
    while True:
        time.sleep(1)


if __name__ == "__main__":
    if sys.argv[1] == "body":
        body(int(sys.argv[2]), sys.argv[3])
    else:
        attack(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
