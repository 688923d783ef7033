#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The field station as a site runs it: lines of simulated sensors at emulated line rates, a
Mosquitto of its own on a free loopback port, and a subscriber on every topic.

  station_bench.py --build DIR [--rounds-seconds S] [--memory-seconds S] [--outage-seconds S]

- Rounds: four lines of eight stations at interval 0, at 9600 and 115200 Bd; each station's round
  (between its readings, from their times) against the round's wire time: for each station its
  request (8 bytes) and answer (9 bytes) at ten bits a byte, the simulator's turnaround of 3.5
  characters and the silence the engine keeps before the next request (3.5 characters, 1.75 ms
  above 19200 Bd).
- CPU per published reading over that run (the station's user and system time).
- Resident memory over a run at interval 0, sampled every ten seconds.
- An outage: 32 stations polled once a second, the broker stopped for the outage and started
  again; how long the queue takes to drain, and whether every station's seqs came in order.
"""

import argparse
import json
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

LINES = 4
STATIONS = 8


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Broker:
    def __init__(self, folder):
        self.folder = folder
        self.port = free_port()
        self.process = None

    def start(self):
        conf = os.path.join(self.folder, "mosquitto.conf")
        with open(conf, "w") as f:
            f.write(f"user {os.environ.get('USER', 'root') if os.getuid() else 'root'}\n"
                    f"listener {self.port} 127.0.0.1\nallow_anonymous true\npersistence true\n"
                    f"persistence_location {self.folder}/\nmax_queued_messages 0\n"
                    "max_inflight_messages 0\n")
        self.process = subprocess.Popen(["mosquitto", "-c", conf], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while time.time() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("Mosquitto did not start")

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait(10)
            self.process = None


class Subscriber:
    """mosquitto_sub with a kept session: each reading's topic, seq, time and arrival."""

    def __init__(self, port, client_id):
        self.readings = []  # (arrived, topic, seq, time_ms)
        self.lock = threading.Lock()
        self.process = subprocess.Popen(
            ["mosquitto_sub", "-p", str(port), "-q", "1", "-c", "-i", client_id, "-t", "tr58h61/#",
             "-F", "%t %p"], stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            topic, _, payload = line.rstrip("\n").partition(" ")
            if not payload.startswith("{\"time\""):
                continue
            reading = json.loads(payload)
            stamp = time.strptime(reading["time"][:19], "%Y-%m-%dT%H:%M:%S")
            ms = (time.mktime(stamp) - time.timezone) * 1000 + int(reading["time"][20:23])
            with self.lock:
                self.readings.append((time.monotonic(), topic, reading["seq"], ms))

    def snapshot(self):
        with self.lock:
            return list(self.readings)

    def stop(self):
        self.process.terminate()
        self.process.wait(5)


def wire_us(baud):
    silence = 35 * 1e6 / baud
    gap = 1750 if baud > 19200 else silence
    return STATIONS * ((8 + 9) * 10 * 1e6 / baud + silence + gap)


class Site:
    def __init__(self, build, baud, interval_ms):
        self.dir = tempfile.mkdtemp(prefix="station-bench-")
        os.makedirs(os.path.join(self.dir, "broker"))
        self.broker = Broker(os.path.join(self.dir, "broker"))
        self.broker.start()
        self.subscriber = Subscriber(self.broker.port, f"bench-{os.getpid()}")
        time.sleep(0.5)
        self.sims = []
        silence = int(35 * 1e6 / baud)
        lines = ""
        for k in range(LINES):
            link = os.path.join(self.dir, f"line{k}")
            sim = subprocess.Popen([os.path.join(build, "sim/tr58h61-sim"), "--sensors", str(STATIONS),
                                    "--baud", str(baud), "--turnaround-us", str(silence), "--link", link],
                                   stdout=subprocess.PIPE, text=True)
            sim.stdout.readline()
            self.sims.append(sim)
            lines += (f"  - name: bus{k}\n    device: {link}\n    baud: {baud}\n"
                      f"    interval_ms: {interval_ms}\n    stations: \"1-{STATIONS}\"\n")
        self.config = os.path.join(self.dir, "station.yaml")
        with open(self.config, "w") as f:
            f.write(f"name: bench\nmqtt:\n  port: {self.broker.port}\n"
                    f"state_directory: {self.dir}/state\nlines:\n{lines}")
        self.program = os.path.join(build, "station/tr58h61-station")
        self.station = None

    def start_station(self):
        self.station = subprocess.Popen([self.program, "--config", self.config], stderr=subprocess.DEVNULL)

    def cpu_seconds(self):
        with open(f"/proc/{self.station.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def rss_kb(self):
        with open(f"/proc/{self.station.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        if self.station:
            self.station.send_signal(signal.SIGTERM)
            self.station.wait(20)
        for sim in self.sims:
            sim.send_signal(signal.SIGINT)
            sim.wait(5)
        self.subscriber.stop()
        self.broker.stop()
        shutil.rmtree(self.dir, ignore_errors=True)


def rounds(build, baud, seconds):
    site = Site(build, baud, 0)
    try:
        site.start_station()
        time.sleep(2)
        begin = site.cpu_seconds()
        count_before = len(site.subscriber.snapshot())
        time.sleep(seconds)
        cpu = site.cpu_seconds() - begin
        readings = site.subscriber.snapshot()
        published = len(readings) - count_before
        by_topic = {}
        for _, topic, seq, ms in readings[count_before:]:
            by_topic.setdefault(topic, []).append(ms)
        per_line = {}
        for topic, times in by_topic.items():
            if len(times) > 2:
                line = topic.split("/")[2]
                per_line.setdefault(line, []).append((times[-1] - times[0]) / (len(times) - 1) * 1000)
        round_us = statistics.median([statistics.median(v) for v in per_line.values()])
        return round_us, wire_us(baud), cpu / max(published, 1) * 1e6, published / seconds
    finally:
        site.close()


def memory(build, seconds):
    site = Site(build, 115200, 0)
    samples = []
    try:
        site.start_station()
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            time.sleep(10)
            samples.append((round(time.monotonic() - start), site.rss_kb()))
        return samples, len(site.subscriber.snapshot())
    finally:
        site.close()


def outage(build, seconds):
    # Four lines of eight stations, each polled once a second: 32 readings a second.
    site = Site(build, 9600, 1000)
    try:
        site.start_station()
        time.sleep(5)
        site.broker.stop()
        stopped = time.monotonic()
        time.sleep(seconds)
        site.broker.start()
        restarted = time.monotonic()
        restarted_ms = time.time() * 1000
        drained = None
        while time.monotonic() - restarted < seconds + 120:
            time.sleep(0.2)
            # Drained once every station's reading polled after the restart has come: all it had
            # queued before came first.
            fresh = {t for _, t, _, ms in site.subscriber.snapshot() if ms >= restarted_ms}
            if len(fresh) == LINES * STATIONS:
                drained = time.monotonic() - restarted
                break
        readings = site.subscriber.snapshot()
        queued = sum(1 for arrived, _, _, ms in readings if arrived > restarted and ms < restarted_ms)
        in_order = True
        missing = 0
        by_topic = {}
        for _, topic, seq, _ in readings:
            by_topic.setdefault(topic, []).append(seq)
        for seqs in by_topic.values():
            top = 0
            for seq in seqs:
                if seq > top + 1:
                    in_order = False
                    missing += seq - top - 1
                top = max(top, seq)
        return restarted - stopped, queued, drained, in_order, missing
    finally:
        site.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--rounds-seconds", type=int, default=30)
    parser.add_argument("--memory-seconds", type=int, default=300)
    parser.add_argument("--outage-seconds", type=int, default=120)
    args = parser.parse_args()
    print(f"load average at start: {os.getloadavg()}")
    print("| baud | lines x stations | round median (us) | wire + silences (us) | round / wire | CPU per reading (us) | readings/s |")
    print("|---|---|---|---|---|---|---|")
    for baud in (9600, 115200):
        r, w, cpu, rate = rounds(args.build, baud, args.rounds_seconds)
        print(f"| {baud} | {LINES} x {STATIONS} | {r:.0f} | {w:.0f} | {r / w:.3f} | {cpu:.0f} | {rate:.0f} |")
        sys.stdout.flush()
    samples, published = memory(args.build, args.memory_seconds)
    print(f"\nresident memory at interval 0, 115200 Bd, {LINES} x {STATIONS}, {published} readings published:")
    print("| seconds | VmRSS (kB) |\n|---|---|")
    for at, kb in samples:
        print(f"| {at} | {kb} |")
    sys.stdout.flush()
    away, queued, drained, in_order, missing = outage(args.build, args.outage_seconds)
    print(f"\noutage: broker away {away:.0f} s at 32 readings a second; {queued} queued readings arrived after it "
          f"came back; drained (a fresh reading from every station) {'never' if drained is None else f'{drained:.1f} s'}"
          f" after the restart; every station's seqs in order: {in_order}, missing: {missing}")
    print(f"load average at end: {os.getloadavg()}")


if __name__ == "__main__":
    main()
