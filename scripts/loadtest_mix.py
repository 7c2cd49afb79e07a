#!/usr/bin/env python3
"""The mixed load of scripts/loadtest: real request envelopes of several accounts, and the balance check.

  loadtest_mix.py setup PORT STATE ACCOUNTS PURCHASES
      registers ACCOUNTS guests, tops each up with cookies to play with, records their keys and balances
      in STATE/accounts.json, and writes STATE/bodies.lua: compressed envelopes of "myInfo", "readyGame",
      "resultGame", "sendCookie" (to another account) and PURCHASES "updateDiamondByShop" store purchases
      per account, each with a store-signed receipt of its own order (the key from STATE/kit_secrets.json,
      which every server process of the run shares). wrk replays them; a purchase body sent a second time
      is the same order and must be refused.
  loadtest_mix.py check PORT STATE LOG:OFFSET...
      reads every account's balances again and checks each equals its start plus the changes of the
      requests the servers logged as accepted after OFFSET in each LOG. Prints one line; fails on a mismatch.
"""
import base64
import concurrent.futures
import hashlib
import hmac
import json
import os
import re
import socket
import ssl
import sys
import zlib

PRODUCT = "com.bubbleclimb.gem01"
GEMS = 10  # of PRODUCT
# Within what one game on the first floor can yield (a first floor pays no souls).
RESULT = {"score": 100, "gold": 50, "exp": 10, "floor": 1, "soul": 0}
GUEST_TOKEN = "lonepilot-markvalue"  # the shared token of guest accounts
# What an accepted request of each name does to the balances of its account.
EFFECT = {
    "readyGame": {"cookie": -1},
    "resultGame": {"gold": RESULT["gold"], "soul": RESULT["soul"]},
    "updateDiamondByShop": {"diamond": GEMS},
}
BALANCES = ("diamond", "gold", "soul", "cookie")


class Client:
    """One request at a time on a kept-alive connection; a new connection once the server closes one."""

    def __init__(self, port):
        self.port = port
        self.sock = None
        self.uuid = int.from_bytes(os.urandom(3), "big") * 100

    def connect(self):
        ctx = ssl.create_default_context()
        ctx.check_hostname = False
        ctx.verify_mode = ssl.CERT_NONE
        raw = socket.create_connection(("127.0.0.1", self.port), timeout=30)
        self.sock = ctx.wrap_socket(raw, server_hostname="127.0.0.1")

    def exchange(self, body):
        if self.sock is None:
            self.connect()
        self.sock.sendall(b"POST /req/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n"
                          b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ConnectionError("closed")
            answer += chunk
        head, rest = answer.split(b"\r\n\r\n", 1)
        length = int([l for l in head.split(b"\r\n") if l.lower().startswith(b"content-length:")][0].split(b":")[1])
        while len(rest) < length:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ConnectionError("closed")
            rest += chunk
        if b"connection: close" in head.lower():
            self.sock.close()
            self.sock = None
        return json.loads(zlib.decompress(rest))

    def send(self, pt, data, uuid=None):
        if uuid is None:
            self.uuid += 1
            uuid = self.uuid
        body = envelope(pt, data, uuid)
        try:
            return self.exchange(body)
        except (ConnectionError, ssl.SSLError, OSError):
            # Closed while idle, before the request was read: once more on a new connection.
            self.sock = None
            return self.exchange(body)


def envelope(pt, data, uuid):
    text = json.dumps({"appVer": "1.0.0", "data": data, "pt": pt, "ptVer": 1, "uuid": uuid},
                      separators=(",", ":"), sort_keys=True)
    return zlib.compress(text.encode())


def store_key(state):
    """The store's signing key, from the kit secrets file every server process of the run shares."""
    with open(state + "/kit_secrets.json") as f:
        return bytes.fromhex(json.load(f)["storeKey"])


def signed_receipt(key, order, product):
    """A purchase as the store vouches for it, in the form the client forwards."""
    text = json.dumps({"orderId": order, "productId": product, "purchaseTime": 0, "installId": "loadtest"},
                      separators=(",", ":"))
    signature = base64.b64encode(hmac.new(key, text.encode(), hashlib.sha256).digest()).decode()
    return {"receipt": text, "signature": signature}


def lua_string(data):
    return '"' + "".join("\\%d" % b for b in data) + '"'


def balances(client, keys):
    info = client.send("myInfo", dict(keys))["data"]
    return {b: int(info[b]) for b in BALANCES}


def setup(port, state, accounts, purchases):
    key = store_key(state)
    run = "lt%d" % (zlib.crc32(state.encode()) % 100000)

    def make(indices):
        c = Client(port)
        made = []
        for i in indices:
            user = "%s_%03d" % (run, i)
            frame = c.send("registerUser", {"userId": user, "accToken": GUEST_TOKEN, "fbUserName": user,
                                            "migrateFrom": "", "guestSecret": os.urandom(32).hex()})
            if not frame["succ"]:
                raise RuntimeError("cannot register %s: %s" % (user, frame))
            keys = {"privateKey": frame["data"]["privateKey"], "publicKey": frame["data"]["publicKey"]}
            # Jewels -> gold -> cookies, so readyGame has cookies to spend for a while.
            for n in range(12):
                c.send("updateDiamondByShop", dict(keys, uid=PRODUCT, diamond=GEMS,
                                                   receipt=signed_receipt(key, "%s-topup-%d" % (user, n), PRODUCT)))
            for _ in range(20):
                c.send("updateGoldByShop", dict(keys, diamond=5, gold=3000))
            for _ in range(20):
                if not c.send("updateCookieCnt", dict(keys, cookie=5, gold=2500))["succ"]:
                    break
            made.append((i, {"user": user, "keys": keys, "start": balances(c, keys)}))
        return made

    # Accounts are made by a few clients at once; each account by one of them, in order.
    workers = min(8, accounts)
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        parts = list(pool.map(make, [range(w, accounts, workers) for w in range(workers)]))
    records = [r for _, r in sorted((item for part in parts for item in part), key=lambda item: item[0])]
    with open(state + "/accounts.json", "w") as f:
        json.dump(records, f)

    bodies = {"myInfo": [], "readyGame": [], "resultGame": [], "sendCookie": [], "updateDiamondByShop": []}
    uuid = 10_000_000
    for i, r in enumerate(records):
        keys = r["keys"]
        uuid += 1
        bodies["myInfo"].append(envelope("myInfo", keys, uuid))
        bodies["readyGame"].append(envelope("readyGame", dict(keys, gameItems="", gold=0, soul=0), uuid))
        bodies["resultGame"].append(envelope("resultGame", dict(keys, **RESULT), uuid))
        friend = records[(i + 1) % len(records)]["user"]
        bodies["sendCookie"].append(envelope("sendCookie", dict(keys, userId=friend), uuid))
        for n in range(purchases):
            uuid += 1
            receipt = signed_receipt(key, "%s-order-%d" % (r["user"], n), PRODUCT)
            bodies["updateDiamondByShop"].append(
                envelope("updateDiamondByShop", dict(keys, uid=PRODUCT, diamond=GEMS, receipt=receipt), uuid))
    with open(state + "/bodies.lua", "w") as f:
        f.write("return {\n")
        for name, items in bodies.items():
            f.write("  %s = {\n%s\n  },\n" % (name, ",\n".join("    " + lua_string(b) for b in items)))
        f.write("}\n")


LINE = re.compile(r"bubbleclimb-server: (\w+) user=(\S*) result=(ok|fail) errCode=(-?\d+)")


def check(port, state, logs):
    with open(state + "/accounts.json") as f:
        records = json.load(f)
    expected = {r["user"]: dict(r["start"]) for r in records}
    accepted = busy = 0
    for spec in logs:
        path, offset = spec.rsplit(":", 1)
        with open(path, "rb") as f:
            f.seek(int(offset))
            for line in f.read().decode(errors="replace").splitlines():
                m = LINE.search(line)
                if not m or m.group(2) not in expected:
                    continue
                if m.group(3) == "ok":
                    accepted += 1
                    for balance, delta in EFFECT.get(m.group(1), {}).items():
                        expected[m.group(2)][balance] += delta
                elif m.group(4) == "-1":
                    busy += 1
    c = Client(port)
    wrong = []
    for r in records:
        end = balances(c, r["keys"])
        if end != expected[r["user"]]:
            wrong.append("%s: %s, expected %s" % (r["user"], end, expected[r["user"]]))
    print("%d %d %d %d" % (len(records), len(wrong), accepted, busy))
    for w in wrong[:5]:
        print("loadtest: balance mismatch " + w, file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    if sys.argv[1] == "setup":
        setup(int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    else:
        sys.exit(check(int(sys.argv[2]), sys.argv[3], sys.argv[4:]))
