#!/usr/bin/env python3
"""The cluster smoke run's client: speaks to a running scripts/cluster from 127.0.0.2 (so the balancer,
which is 127.0.0.1, and the client differ) and checks what each server saw.

  cluster_smoke.py STATE
"""
import json
import os
import re
import socket
import ssl
import subprocess
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
from loadtest_mix import GEMS, GUEST_TOKEN, PRODUCT, envelope, signed_receipt, store_key  # noqa: E402

CLIENT = "127.0.0.2"   # the player
SCRAPER = "127.0.0.3"  # Prometheus, straight to each server


def read_env(state):
    env = {}
    with open(state + "/env") as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            env[key] = value.strip('"')
    return env


def exchange(port, ca, source, request):
    """One request on a connection of its own: the balancer deals each to the next server."""
    ctx = ssl.create_default_context(cafile=ca)
    ctx.check_hostname = False
    raw = socket.create_connection(("127.0.0.1", port), timeout=10, source_address=(source, 0))
    with ctx.wrap_socket(raw) as s:
        s.sendall(request)
        answer = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            answer += chunk
    head, _, body = answer.partition(b"\r\n\r\n")
    return head.split(b"\r\n")[0], body


def post(port, ca, pt, data, uuid):
    body = envelope(pt, data, uuid)
    status, answer = exchange(port, ca, CLIENT, b"POST /req/ HTTP/1.1\r\nHost: game\r\nConnection: close\r\n"
                              b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)
    if b" 200 " not in status:
        return {"succ": False, "status": status.decode()}
    return json.loads(zlib.decompress(answer))


def scrape(port, ca):
    _, body = exchange(port, ca, SCRAPER, b"GET /metrics HTTP/1.1\r\nHost: s\r\nConnection: close\r\n\r\n")
    samples = {}
    for line in body.decode().splitlines():
        if line and not line.startswith("#"):
            series, value = line.rsplit(" ", 1)
            samples[series] = float(value)
    return samples


def fail(why):
    sys.exit("cluster_smoke: " + why)


def main(state):
    env = read_env(state)
    lb, ca = int(env["LB_PORT"]), env["CA"]
    ports = [int(p) for p in env["SERVER_PORTS"].split()]
    logs = env["SERVER_LOGS"].split()
    run = "smoke%d" % (os.getpid() % 100000)

    # Guests sign up through the balancer, each on a connection of its own.
    guests = []
    for i in range(8):
        user = "%s_%d" % (run, i)
        frame = post(lb, ca, "registerUser", {"userId": user, "accToken": GUEST_TOKEN, "fbUserName": user,
                                              "migrateFrom": "", "guestSecret": os.urandom(32).hex()}, 100 + i)
        if not frame["succ"]:
            fail("signing up %s through the balancer failed: %s" % (user, frame))
        guests.append({"privateKey": frame["data"]["privateKey"], "publicKey": frame["data"]["publicKey"]})

    # Both servers served some of them, and each logged the player's address, not the balancer's.
    signed_up = []
    for log in logs:
        with open(log) as f:
            lines = [l for l in f if "bubbleclimb-server: registerUser " in l and run in l]
        if not lines:
            fail("no sign-up reached " + log)
        if not all("peer=%s " % CLIENT in l for l in lines):
            fail("%s logged another peer than the client: %s" % (log, lines[0].strip()))
        signed_up.append(len(lines))
    print("cluster_smoke: sign-ups per server %s, every one logged from %s" % (signed_up, CLIENT))

    # /metrics of each server counts what it did.
    counted = []
    for port in ports:
        m = scrape(port, ca)
        counted.append(int(m['bubbleclimb_requests_total{name="registerUser",result="ok"}']))
        if m["bubbleclimb_request_duration_seconds_count"] < counted[-1]:
            fail("the latency histogram of %d holds fewer requests than its counters" % port)
    if counted != signed_up:
        fail("/metrics counts %s sign-ups, the logs %s" % (counted, signed_up))
    print("cluster_smoke: /metrics counts %s sign-ups" % counted)

    # Server 1 is killed while the guests buy jewels through the balancer, one purchase at a time each on
    # a connection of its own. A purchase whose answer is lost with the server is sent again as it was:
    # its order id makes that safe (applied already: refused as owned). Every purchase counts once, so
    # each balance must come out exact, with nothing acknowledged lost and nothing applied twice.
    key = store_key(state)
    with open(state + "/server1/pid") as f:
        victim = int(f.read())
    start = [int(post(lb, ca, "myInfo", dict(g), 500 + i)["data"]["diamond"]) for i, g in enumerate(guests)]
    bought = [0] * len(guests)
    resent = [0] * len(guests)
    problems = []
    stop_at = time.time() + 3

    def buy(i):
        n = 0
        while time.time() < stop_at:
            receipt = signed_receipt(key, "%s-%d-%d" % (run, i, n), PRODUCT)
            data = dict(guests[i], uid=PRODUCT, diamond=GEMS, receipt=receipt)
            for attempt in range(50):
                try:
                    frame = post(lb, ca, "updateDiamondByShop", data, 10_000 + i * 1000 + n)
                except (OSError, ValueError, zlib.error):
                    frame = {"succ": False, "lost": True}
                if frame["succ"] or frame.get("errCode") == -9:
                    bought[i] += 1
                    break
                if not frame.get("lost") and frame.get("errCode") != -1 and "status" not in frame:
                    problems.append("guest %d purchase %d refused: %s" % (i, n, frame))
                    return
                resent[i] += 1
                time.sleep(0.05)
            else:
                problems.append("guest %d purchase %d never got an answer" % (i, n))
                return
            n += 1

    threads = [threading.Thread(target=buy, args=(i,)) for i in range(len(guests))]
    for t in threads:
        t.start()
    time.sleep(1)
    os.kill(victim, 9)
    for t in threads:
        t.join()
    while subprocess.run(["kill", "-0", str(victim)], capture_output=True).returncode == 0:
        time.sleep(0.05)
    try:
        socket.create_connection(("127.0.0.1", ports[0]), timeout=2).close()
        fail("server 1 still accepts connections after its process was killed")
    except ConnectionRefusedError:
        pass
    if problems:
        fail("; ".join(problems[:3]))
    for i, g in enumerate(guests):
        end = int(post(lb, ca, "myInfo", dict(g), 900 + i)["data"]["diamond"])
        if end != start[i] + GEMS * bought[i]:
            fail("guest %d has %d jewels, expected %d + %d x %d" % (i, end, start[i], bought[i], GEMS))
    print("cluster_smoke: server 1 killed under load; %d purchases, %d sent again, every balance exact"
          % (sum(bought), sum(resent)))

    failures = 0
    for n in range(24):
        frame = post(lb, ca, "myInfo", dict(guests[n % len(guests)]), 1000 + n)
        failures += 0 if frame["succ"] else 1
    if failures:
        fail("%d of 24 requests failed after a server was killed" % failures)
    print("cluster_smoke: 24 of 24 requests answered by the server left")

    # The database restarts: the server left reconnects by itself; meanwhile a request may only fail
    # with the storage-fault code, never otherwise.
    script = os.path.join(os.path.dirname(__file__), "private_postgres.sh")
    if subprocess.run([script, "restart", state + "/postgres"]).returncode != 0:
        fail("the database did not restart")
    deadline = time.time() + 20
    answered = 0
    while answered < 8 and time.time() < deadline:
        frame = post(lb, ca, "myInfo", dict(guests[answered]), 2000 + answered)
        if frame["succ"]:
            answered += 1
        elif frame.get("errCode") != -1:
            fail("a request during the database's restart failed otherwise than with the storage fault: %s" % frame)
        else:
            time.sleep(0.1)
    if answered < 8:
        fail("the server did not come back within 20 s of the database's restart")
    print("cluster_smoke: the database restarted and the server reconnected by itself")


if __name__ == "__main__":
    main(sys.argv[1])
