#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The cost of the trend: the window polling every 50 ms without the trend, and with it open over
a minute and over a day of readings. CPU of the tool's process over a stretch, and instructions a
poll under callgrind (the same on a loaded machine). Run under an X server (bench/trend_bench.sh
starts Xvfb); prints one table.
  trend_bench.py --build DIR [--seconds S] [--callgrind-seconds S] [--rounds N]"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile


def results(text):
    out = {}
    for line in text.splitlines():
        if line.startswith("RESULT "):
            name, *fields = line.split()[1:]
            out[name] = dict(f.split("=", 1) for f in fields if "=" in f)
    return out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", required=True)
    p.add_argument("--seconds", type=float, default=20)
    p.add_argument("--callgrind-seconds", type=float, default=10)
    p.add_argument("--rounds", type=int, default=3)
    a = p.parse_args()
    bin_dir = os.path.join(a.build, "bench")
    sensor = subprocess.Popen([os.path.join(bin_dir, "bench_sensor")], stdout=subprocess.PIPE, text=True)
    device = sensor.stdout.readline().strip()
    cases = ["none", "minute", "day"]
    cpu = {c: [] for c in cases}
    per_poll = {}
    notes = []
    try:
        load_before = open("/proc/loadavg").read().split()[:3]
        for _ in range(a.rounds):
            for case in cases:
                done = subprocess.run([os.path.join(bin_dir, "bench_trend"), "poll", "--trend", case, "--device", device,
                                       "--interval", "50", "--seconds", str(a.seconds), "--warmup", "3"],
                                      capture_output=True, text=True)
                r = results(done.stdout)
                if done.returncode != 0 or "poll" not in r:
                    notes.append(f"{case}: exit {done.returncode} {done.stderr.strip()[-200:]}")
                    continue
                cpu[case].append(float(r["poll"]["cpu_us_per_poll"]))
                if "trend" in r:
                    notes.append(f"{case}: {r['poll']['polls']} polls, {r['poll']['answers']} answers, "
                                 f"{r['trend']['samples']} samples in the ring, {r['trend']['redraws']} redraws")
        with tempfile.TemporaryDirectory() as tmp:
            for case in cases:
                dump = os.path.join(tmp, f"callgrind.{case}")
                done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={dump}",
                                       os.path.join(bin_dir, "bench_trend"), "poll", "--trend", case,
                                       "--device", device, "--interval", "50",
                                       "--seconds", str(a.callgrind_seconds), "--warmup", "6", "--callgrind"],
                                      capture_output=True, text=True, timeout=1800)
                r = results(done.stdout)
                if os.path.exists(dump + ".1") and "poll" in r and int(r["poll"]["polls"]) > 0:
                    total = int(re.search(r"^summary:\s+(\d+)", open(dump + ".1").read(), re.M).group(1))
                    per_poll[case] = (total / int(r["poll"]["polls"]), int(r["poll"]["polls"]))
                else:
                    notes.append(f"callgrind {case}: exit {done.returncode} {done.stderr.strip()[-300:]}")
        load_after = open("/proc/loadavg").read().split()[:3]
    finally:
        sensor.terminate()
        sensor.wait()

    print(f"machine: {os.cpu_count()} CPUs; load average {' '.join(load_before)} before, "
          f"{' '.join(load_after)} after; {a.rounds} rounds of {a.seconds:g} s, callgrind {a.callgrind_seconds:g} s")
    print("| polling every 50 ms                         | no trend | trend, 1 minute held | trend, 24 h held | target |")
    print("|---------------------------------------------|----------|----------------------|------------------|--------|")

    def row(name, values, fmt, ratio_of):
        cells = [fmt(values[c]) if c in values else "-" for c in cases]
        print(f"| {name:<43} | {cells[0]:>8} | {cells[1]:>20} | {cells[2]:>16} | {'':6} |")
        base = values.get("none")
        if base:
            ratios = [f"{values[c] / base:.2f}" if c in values else "-" for c in cases]
            verdict = "met" if all(c in values and values[c] / base <= 1.5 for c in cases[1:]) else "MISSED"
            print(f"| {'  ' + ratio_of:<43} | {ratios[0]:>8} | {ratios[1]:>20} | {ratios[2]:>16} | {verdict:6} |")

    row("CPU a poll (us, median of rounds)", {c: statistics.median(v) for c, v in cpu.items() if v},
        lambda v: f"{v:.0f}", "ratio to no trend (<= 1.5)")
    row("instructions a poll (callgrind, millions)", {c: v[0] / 1e6 for c, v in per_poll.items()},
        lambda v: f"{v:.3f}", "ratio to no trend (<= 1.5)")
    for n in notes:
        print("  " + n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
