#!/usr/bin/env python3
"""The benchmark table of scripts/bench: runs the benchmarks of one build, then prints one table.

  bench_table.py measure BUILD_DIR OUT_FILE   medians of three runs, one `row=value` line each
  bench_table.py print "NAMES" FILE...        the table, one column per file
"""
import json
import os
import re
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

REPETITIONS = 3
# A whole first session is about 18,000 frames; a run that has not ended by this many has failed.
AUTOPLAY_FRAME_CAP = 60 * 60 * 15

# (row, program, benchmark, counter, target). A ratio row names two benchmarks: "A / B"; a benchmark
# run with several thread counts is named with its count, "BM_X/threads:64". The targets are the list
# of bench/README.md.
ROWS = [
    ("headless draw of the game screen", "bench_game_flow", "BM_GameScreenDrawHeadless", "frame_share", "<= 0.1"),
    ("the same with every effect of the field at once", "bench_game_flow", "BM_GameScreenDrawWithEveryEffect",
     "frame_share", "<= 0.1"),
    ("the field's effects, one step with the particle buffer full", "bench_game_flow", "BM_FieldFeelStepFullBuffer",
     "frame_share", "<= 0.01"),
    ("one game-layer update, full field", "bench_game_flow", "BM_GameLayerFrameFullField", "frame_share", "<= 0.05"),
    ("loading the shipped game data", "bench_data", "BM_LoadShippedGameData", "frame_share", "<= 1"),
    ("500 sprites + 50 labels, unmodulated", "bench_render", "BM_Frame500Sprites50Labels/0", "frame_share",
     "<= 0.15"),
    ("500 sprites + 50 labels, 50 modulated", "bench_render", "BM_Frame500Sprites50Labels/50", "frame_share",
     "<= 0.2"),
    ("500 sprites + 50 labels, all 500 modulated", "bench_render", "BM_Frame500Sprites50Labels/500",
     "frame_share", "<= 0.5"),
    ("redrawing 50 unchanged labels (labels' own share)", "bench_render", "BM_Redraw50UnchangedLabels",
     "labels_share", "<= 0.01"),
    ("reading a 300-node layout, cold", "bench_layout", "BM_ReadLayout300Cold", "frame_share", "<= 0.04"),
    ("trajectory + dots per touch move, full field", "bench_game_shot", "BM_TrajectoryPerTouchMove",
     "frame_share", "<= 0.001"),
    ("dev server myInfo req/s / bare cpp-httplib, 8 connections", "bench_devserver",
     "BM_DevServerMyInfo/threads:8 / BM_BareHandler/threads:8", "items_per_second", "-"),
    ("dev server myInfo req/s / bare cpp-httplib, 64 connections", "bench_devserver",
     "BM_DevServerMyInfo/threads:64 / BM_BareHandler/threads:64", "items_per_second", ">= 0.8"),
    ("dev server myInfo req/s / bare cpp-httplib, 512 connections", "bench_devserver",
     "BM_DevServerMyInfo/threads:512 / BM_BareHandler/threads:512", "items_per_second", ">= 0.8"),
    ("dev server accepted readyGame + resultGame pairs/s / bare, 64 connections", "bench_devserver",
     "BM_DevServerReadyResultPairs/threads:64 / BM_BareHandler/threads:64", "items_per_second", ">= 0.3"),
    ("dev server myInfo p99 with 1,000,000 accounts stored / with 1,000", "bench_devserver",
     "BM_DevServerMyInfoStored/1000000 / BM_DevServerMyInfoStored/1000", "p99_ms", "<= 2"),
    ("dev server myInfo p99 with 100,000 accounts stored / with 1,000", "bench_devserver",
     "BM_DevServerMyInfoStored/100000 / BM_DevServerMyInfoStored/1000", "p99_ms", "-"),
    ("lobby entry with 5,000 friends on the board", "bench_lobby", "BM_LobbyEntryWithFriends/5000",
     "frame_share", "<= 1"),
    ("lobby board, one screen of scrolling (5,000 friends)", "bench_lobby", "BM_LobbyBoardScrollOneScreen/5000",
     "frame_share", "<= 0.05"),
    ("opening the inbox with 1,000 gifts", "bench_lobby", "BM_InboxOpenWithGifts/1000", "frame_share", "<= 1"),
    ("whole first session --autoplay headless, wall time / game time", "bubbleclimb", "autoplay", "ratio",
     "<= 0.025"),
    ("whole first session --autoplay headless, peak RSS (MB)", "bubbleclimb", "autoplay", "peak_rss_mb",
     "<= 150"),
    ("whole first session drawn headless, mean ms per frame", "bubbleclimb", "autoplay_drawn", "ms_per_frame",
     "<= 1"),
    ("verifying an autoplayed game's replay, wall time / game time", "bench_replay_verify", "BM_VerifyOneGame",
     "wall_per_game_second", "<= 0.02"),
    ("verifier pool, results/s with 8 at once", "bench_replay_verify", "BM_VerifierPool", "items_per_second", "-"),
]

FAILED = "FAILED"


def matches(run_name, name):
    if "/threads:" in name:
        base, threads = name.split("/threads:")
        return run_name.startswith(base + "/") and run_name.endswith("/threads:" + threads)
    return run_name == name or run_name.startswith(name + "/")


def run_program(path):
    """Median of every counter of every benchmark of one program: {run_name: {counter: value}}. A benchmark
    that stopped with an error (a refused answer, a wrong body) is {run_name: {"error": message}}."""
    out = subprocess.run([path, f"--benchmark_repetitions={REPETITIONS}", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"], capture_output=True, text=True, check=False)
    try:
        doc = json.loads(out.stdout)
    except json.JSONDecodeError:
        return {}
    medians = {}
    for b in doc.get("benchmarks", []):
        if b.get("error_occurred"):
            medians[b["run_name"]] = {"error": b.get("error_message", "error")}
            continue
        if b.get("aggregate_name") != "median" or b["run_name"] in medians:
            continue
        skip = {"name", "run_name", "run_type", "aggregate_name", "aggregate_unit", "family_index",
                "per_family_instance_index", "repetitions", "repetition_index", "threads", "iterations",
                "time_unit", "real_time", "cpu_time"}
        medians[b["run_name"]] = {k: v for k, v in b.items() if k not in skip and isinstance(v, (int, float))}
    if out.returncode != 0 and not medians:
        medians["(program)"] = {"error": f"exit {out.returncode}"}
    return medians


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def autoplay_runs(build, drawn):
    """A new player's whole first session played by the bot, headless, against a fresh dev server, REPETITIONS
    times: the medians of {ratio: wall time / game time, peak_rss_mb: the host's peak resident memory,
    ms_per_frame: wall time per frame}, or {error: why} when a run did not end the session with exit 0.
    Start-up (the Java VM) is included. `drawn` draws every frame (a final screenshot is asked for);
    otherwise frames nobody looks at are only updated."""
    build = os.path.abspath(build)  # the runs start in a folder of their own
    host = os.path.join(build, "platform/desktop/bubbleclimb")
    server = os.path.join(build, "server/bubbleclimb-server")
    if not (os.path.exists(host) and os.path.exists(server)):
        return {"error": "no host or server built"}
    runs = []
    for _ in range(REPETITIONS):
        with tempfile.TemporaryDirectory() as work:
            os.makedirs(os.path.join(work, "server"))
            os.makedirs(os.path.join(work, "data"))
            port = free_port()
            log = open(os.path.join(work, "server.log"), "w")
            srv = subprocess.Popen([server, "--data-dir", os.path.join(work, "server"), "--port", str(port),
                                    "--verifier", host],
                                   stdout=log, stderr=subprocess.STDOUT)
            try:
                ca = os.path.join(work, "server", "server-ca.pem")
                for _ in range(100):
                    if os.path.exists(ca) and "listening" in open(os.path.join(work, "server.log")).read():
                        break
                    time.sleep(0.1)
                command = [host, "--headless", "--seed", "1", "--data-dir", os.path.join(work, "data"),
                           "--server", f"https://127.0.0.1:{port}", "--ca", ca,
                           "--kit-secrets", os.path.join(work, "server", "kit_secrets.json"), "--autoplay",
                           "--frames", str(AUTOPLAY_FRAME_CAP)]
                if drawn:
                    command += ["--screenshot", os.path.join(work, "last.png")]
                out_path = os.path.join(work, "host.log")
                with open(out_path, "w") as out:
                    start = time.monotonic()
                    host_process = subprocess.Popen(command, cwd=work, stdout=out, stderr=subprocess.STDOUT)
                    _, status, usage = os.wait4(host_process.pid, 0)
                    wall = time.monotonic() - start
                code = os.waitstatus_to_exitcode(status)
                text = open(out_path, errors="replace").read()
                frames = re.search(r"(\d+) frames run", text)
                if code != 0 or not frames:
                    return {"error": f"the session ended with exit {code}"}
                frames = int(frames.group(1))
                runs.append({"ratio": wall / (frames / 60.0), "peak_rss_mb": usage.ru_maxrss / 1024.0,
                             "ms_per_frame": wall * 1000.0 / frames})
            finally:
                srv.send_signal(signal.SIGTERM)
                srv.wait(timeout=10)
                log.close()
    return {k: statistics.median(r[k] for r in runs) for k in runs[0]}


def measure(build, out_file):
    bench_dir = os.path.join(build, "bench")
    programs = {}
    if os.path.isdir(bench_dir):
        for name in sorted(os.listdir(bench_dir)):
            path = os.path.join(bench_dir, name)
            if name.startswith("bench_") and os.access(path, os.X_OK) and os.path.isfile(path):
                print(f"  running {name} ...", file=sys.stderr)
                programs[name] = run_program(path)
    values = {}
    used = set()
    sessions = {}
    for row, program, bench, counter, _ in ROWS:
        if program == "bubbleclimb":
            if bench not in sessions:
                print(f"  running the {bench} session ...", file=sys.stderr)
                sessions[bench] = autoplay_runs(build, bench == "autoplay_drawn")
            session = sessions[bench]
            values[row] = FAILED if "error" in session else session.get(counter)
            continue
        found = programs.get(program, {})
        if "(program)" in found:
            values[row] = FAILED
            continue

        def pick(name):
            for run_name, counters in found.items():
                if matches(run_name, name) and ("error" in counters or counter in counters):
                    used.add((program, run_name))
                    return FAILED if "error" in counters else counters[counter]
            return None

        parts = [p.strip() for p in bench.split("/ ")] if " / " in bench else [bench]
        picked = [pick(p) for p in parts]
        if FAILED in picked:
            values[row] = FAILED
        elif any(v is None for v in picked):
            values[row] = None
        elif len(picked) == 2:
            values[row] = picked[0] / picked[1] if picked[1] else None
        else:
            values[row] = picked[0]
    # Every other benchmark that reports a frame share gets a row of its own.
    for program, found in programs.items():
        for run_name, counters in found.items():
            if (program, run_name) not in used and "frame_share" in counters:
                values[f"{program} {run_name}"] = counters["frame_share"]
    with open(out_file, "w") as f:
        for row, value in values.items():
            f.write(f"{row}={'' if value is None else value}\n")


def show(value):
    if value is None or value == "":
        return "not measured"
    if value == FAILED:
        return "FAILED (an answer was refused or wrong)"
    v = float(value)
    return f"{v:.3g}" if abs(v) >= 0.001 else f"{v:.2e}"


def print_table(names, files):
    columns = []
    for path in files:
        with open(path) as f:
            columns.append(dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line))
    targets = {row: target for row, _, _, _, target in ROWS}
    rows = [row for row, *_ in ROWS]
    for col in columns:
        rows += [r for r in col if r not in rows]
    header = ["benchmark"] + names + ["target"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    failed = False
    for row in rows:
        cells = [row] + [show(col.get(row)) for col in columns] + [targets.get(row, "")]
        failed = failed or any(col.get(row) == FAILED for col in columns)
        print("| " + " | ".join(cells) + " |")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "measure":
        measure(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 4 and sys.argv[1] == "print":
        sys.exit(print_table(sys.argv[2].split(), sys.argv[3:]))
    else:
        sys.exit(__doc__)
