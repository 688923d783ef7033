# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the window benchmark and prints one table.

The tool's window is measured as a person runs it: on an X server (Xvfb, the xcb platform), the
window shown, polls paced by its own timer, against a simulated sensor in a process of its own
whose readings change at every answer. Beside it, in turns within the same run, the peers: a
QSerialPort master that shows its reading in one QLabel (the least a window that repaints can
cost), the same label also emptied when each request goes out (two changes on screen a poll, as the
tool has), the same master with no window, and a libmodbus master. Each figure is the median of the
rounds; each ratio is the median of the per-round ratios, so a slow moment falls on both sides.
"""
import argparse
import os
import re
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

PEERS = ("tool", "label", "cleared", "bare", "libmodbus")
# On the emulated line the reference is libmodbus; the two-change label adds nothing there.
LINE_PEERS = ("tool", "label", "bare", "libmodbus")


def line_wire_us(baud):
    # Request 8 bytes and answer 9, ten bit times a byte, and 3.5 character times of silence
    # after each of the two frames.
    return (8 + 9 + 3.5 + 3.5) * 10 * 1e6 / baud


def load_average():
    return " ".join(open("/proc/loadavg").read().split()[:3])


def parse_results(text):
    """RESULT lines as (name, {key: value}) pairs."""
    out = []
    for line in text.splitlines():
        words = line.split()
        if len(words) >= 2 and words[0] == "RESULT":
            out.append((words[1], dict(w.split("=", 1) for w in words[2:] if "=" in w)))
    return out


def find(results, name, **match):
    for n, fields in results:
        if n == name and all(fields.get(k) == v for k, v in match.items()):
            return fields
    return None


def process_cpu_seconds(pid):
    """User plus system CPU of a process, from /proc (clock ticks)."""
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Bench:
    def __init__(self, args):
        self.args = args
        self.bin = os.path.join(args.build, "bench")
        self.tmp = tempfile.mkdtemp(prefix="tr58h61-bench-")
        self.log = open(args.log, "w") if args.log else None
        self.env = dict(os.environ)
        self.env["XDG_RUNTIME_DIR"] = os.path.join(self.tmp, "runtime")
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.xvfb = None
        self.failed = []

    def note(self, text):
        print("== " + text, file=sys.stderr, flush=True)

    def record(self, text):
        if self.log:
            self.log.write(text)
            self.log.flush()

    # --- processes -----------------------------------------------------------------------------

    def start_x(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        display = b""
        with os.fdopen(read_end, "rb") as f:
            display = f.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + display.decode()
        self.env["QT_QPA_PLATFORM"] = "xcb"

    def stop_x(self):
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()

    def sensor(self, baud=0):
        command = [os.path.join(self.bin, "bench_sensor")] + (["--baud", str(baud)] if baud else [])
        proc = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        device = proc.stdout.readline().strip()
        if not device:
            raise RuntimeError("bench_sensor did not start")
        return proc, device

    def run(self, command, env=None, timeout=None):
        self.record("$ " + " ".join(shlex.quote(c) for c in command) + "\n")
        done = subprocess.run(command, env=env or self.env, capture_output=True, text=True, timeout=timeout)
        self.record(done.stdout + done.stderr)
        # A master may leave a request unanswered as it ends: let the answer arrive and go.
        time.sleep(0.2)
        if done.returncode != 0:
            self.failed.append(f"{' '.join(command[:3])}: exit {done.returncode}: {done.stderr.strip()[-200:]}")
        return parse_results(done.stdout)

    def peer_command(self, kind, mode, device, baud=9600, interval=50, seconds=20.0, warmup=2.0, extra=()):
        program = {"tool": ["bench_window"], "label": ["bench_qserial", "label"],
                   "cleared": ["bench_qserial", "cleared"], "bare": ["bench_qserial", "bare"],
                   "libmodbus": ["bench_libmodbus"]}[kind]
        command = [os.path.join(self.bin, program[0])] + program[1:] + [mode, "--device", device,
                                                                          "--baud", str(baud)]
        if mode == "poll":
            command += ["--interval", str(interval), "--seconds", str(seconds), "--warmup", str(warmup)]
        return command + list(extra)

    def poll(self, kind, device, env=None, **kw):
        """One timed-polling run: the peer's RESULT fields, with the X server's CPU beside them.
        The cycle's fields carry the end of the answer's handling and the parts of the cycle too."""
        x_before = process_cpu_seconds(self.xvfb.pid)
        results = self.run(self.peer_command(kind, "poll", device, **kw), env=env)
        x_cpu = process_cpu_seconds(self.xvfb.pid) - x_before
        poll = find(results, "poll") or {}
        cycle = dict(find(results, "cycle") or {})
        if cycle:
            handled = find(results, "handled")
            cycle["handled"] = handled["median"] if handled else cycle["median"]
            for name, fields in results:
                if name == "phase":
                    cycle["phase." + fields["part"]] = fields["median"]
        if poll:
            poll["x_percent"] = 100.0 * x_cpu / float(poll["wall_s"])
        return poll, cycle

    # --- the measurements ----------------------------------------------------------------------

    def polling_cpu(self, interval, seconds):
        self.note(f"timed polling at {interval} ms, {self.args.rounds} rounds of {seconds} s a master")
        proc, device = self.sensor()
        rounds = []
        try:
            for _ in range(self.args.rounds):
                rounds.append({kind: self.poll(kind, device, interval=interval, seconds=seconds)[0]
                               for kind in PEERS})
        finally:
            proc.terminate()
            proc.wait()
        return rounds

    def trend_cpu(self, seconds):
        """The window polling at 50 ms with its trend window open, beside the two-change label."""
        self.note(f"timed polling at 50 ms with the trend window open, {self.args.rounds} rounds of {seconds} s")
        proc, device = self.sensor()
        rounds = []
        try:
            for _ in range(self.args.rounds):
                rounds.append({"tool": self.poll("tool", device, interval=50, seconds=seconds, extra=["--trend"])[0],
                               "label": self.poll("label", device, interval=50, seconds=seconds)[0],
                               "cleared": self.poll("cleared", device, interval=50, seconds=seconds)[0]})
        finally:
            proc.terminate()
            proc.wait()
        return rounds

    def offscreen_cpu(self, seconds):
        self.note("timed polling at 50 ms offscreen (extra row)")
        env = dict(self.env, QT_QPA_PLATFORM="offscreen")
        proc, device = self.sensor()
        rounds = []
        try:
            for _ in range(self.args.rounds):
                rounds.append({kind: self.poll(kind, device, env=env, interval=50, seconds=seconds)[0]
                               for kind in ("tool", "label")})
        finally:
            proc.terminate()
            proc.wait()
        return rounds

    def line_rate(self, baud):
        wire_ms = line_wire_us(baud) / 1000
        # The timer must leave the line idle between polls, or a poll would discard its answer.
        interval = max(50, 10 * int((wire_ms * 1.5 + 9.999) // 10))
        seconds = self.args.line_polls * interval / 1000
        self.note(f"line at {baud} Bd: wire {wire_ms:.2f} ms, polls every {interval} ms, "
                  f"{self.args.rounds} rounds of {seconds:.0f} s a master")
        proc, device = self.sensor(baud)
        rounds = []
        try:
            for _ in range(self.args.rounds):
                rounds.append({kind: self.poll(kind, device, baud=baud, interval=interval, seconds=seconds,
                                               warmup=1.0, extra=["--phases"] if kind == "tool" else [])[1]
                               for kind in LINE_PEERS})
        finally:
            proc.terminate()
            proc.wait()
        return interval, rounds

    def startup(self):
        self.note(f"start-up to the first complete paint, {self.args.rounds} rounds of "
                  f"{self.args.startup_runs} runs a program")
        proc, device = self.sensor()
        rounds = []
        try:
            for _ in range(self.args.rounds):
                command = [os.path.join(self.bin, "bench_startup"), "--runs", str(self.args.startup_runs)]
                for kind in ("tool", "label"):
                    command += ["--program", kind, " ".join(self.peer_command(kind, "idle", device))]
                results = self.run(command)
                rounds.append({kind: find(results, "startup", kind=kind) or {} for kind in ("tool", "label")})
        finally:
            proc.terminate()
            proc.wait()
        return rounds

    def first_open(self):
        """The trend window and the assistant opened for the first time (their module loaded then),
        from the call to the new window's last paint, the median of the rounds."""
        self.note("the trend and the assistant opened the first time")
        proc, device = self.sensor()
        out = {}
        try:
            for kind in ("trend", "assistant"):
                times = []
                for _ in range(self.args.rounds):
                    results = self.run(self.peer_command("tool", "open-" + kind, device))
                    fields = find(results, "open") or {}
                    if fields.get("painted_ms") and float(fields["painted_ms"]) >= 0:
                        times.append(float(fields["painted_ms"]))
                out[kind] = med(times)
        finally:
            proc.terminate()
            proc.wait()
        return out

    def growth(self):
        self.note(f"memory growth over {self.args.million} polls")
        env = dict(self.env, QT_QPA_PLATFORM="offscreen")
        results = self.run([os.path.join(self.bin, "bench_polling"), "million", "--polls", str(self.args.million)],
                           env=env)
        return find(results, "polling.growth") or {}

    def instructions(self):
        """Instructions a poll under callgrind: repeatable whatever else the machine does. "trend" is
        the window with its trend window open."""
        self.note("instructions a poll (callgrind)")
        proc, device = self.sensor()
        out = {}
        try:
            for kind in ("tool", "label", "cleared", "trend"):
                dump = os.path.join(self.tmp, f"callgrind.{kind}")
                peer = "tool" if kind == "trend" else kind
                command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={dump}"] + self.peer_command(
                    peer, "poll", device, interval=200, seconds=self.args.callgrind_seconds, warmup=4.0,
                    extra=["--callgrind"] + (["--trend"] if kind == "trend" else []))
                results = self.run(command, timeout=600)
                poll = find(results, "poll") or {}
                total = None
                # The dump the peer asked for at the end of its measured stretch.
                if os.path.exists(dump + ".1"):
                    m = re.search(r"^summary:\s+(\d+)", open(dump + ".1").read(), re.M)
                    total = int(m.group(1)) if m else None
                if total and self.args.profile_dir:
                    os.makedirs(self.args.profile_dir, exist_ok=True)
                    shutil.copy(dump + ".1", os.path.join(self.args.profile_dir, f"callgrind.{kind}"))
                if total and poll.get("polls") and int(poll["polls"]) > 0:
                    out[kind] = {"per_poll": total / int(poll["polls"]), "polls": int(poll["polls"]),
                                 }
        finally:
            proc.terminate()
            proc.wait()
        return out


def med(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def fmt(v, pattern="{:.2f}"):
    return "-" if v is None else pattern.format(v)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--build", required=True)
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--seconds", type=float, default=20, help="measured seconds a master at 50 ms")
    p.add_argument("--slow-seconds", type=float, default=40, help="measured seconds a master at 1000 ms")
    p.add_argument("--line-polls", type=int, default=150, help="polls a master and round on the line")
    p.add_argument("--startup-runs", type=int, default=10, help="start-ups a program and round")
    p.add_argument("--million", type=int, default=1000000, help="polls of the memory-growth run")
    p.add_argument("--callgrind-seconds", type=float, default=8, help="0: no instruction counts")
    p.add_argument("--log", help="keep every command and its output here")
    p.add_argument("--profile-dir", help="keep the callgrind profiles of a poll here (callgrind_annotate)")
    args = p.parse_args()
    if args.rounds < 3:
        print("note: fewer than 3 rounds; the medians are weak", file=sys.stderr)

    # Ended from outside, the run still stops its X server and simulators on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    b = Bench(args)
    cpu = "unknown"
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    load_before = load_average()
    rows = []

    # `ratio` is to the peer the measure is usually set beside (the one label, or libmodbus on the
    # line); `ratio2` to the two-change label, where that is the target's reference.
    def row(measure, values, ratio=None, target=None, ok=None, ratio2=None):
        rows.append([measure] + [values.get(k, "") for k in PEERS] +
                    [fmt(ratio), "" if ratio2 is None else fmt(ratio2), target or "",
                     "" if ok is None else ("met" if ok else "MISSED")])

    def ratio_of(rounds, key, a, b):
        return med([float(r[a][key]) / float(r[b][key]) for r in rounds
                    if r.get(a) and r.get(b) and r[a].get(key) is not None and r[b].get(key) is not None
                    and float(r[b][key]) > 0])

    try:
        b.start_x()
        for interval, seconds in ((50, args.seconds), (1000, args.slow_seconds)):
            rounds = b.polling_cpu(interval, seconds)
            percent = {k: med([float(r[k]["percent"]) for r in rounds if r[k]]) for k in PEERS}
            per_poll = {k: med([float(r[k]["cpu_us_per_poll"]) for r in rounds if r[k]]) for k in PEERS}
            xs = {k: med([r[k].get("x_percent") for r in rounds if r[k]]) for k in ("tool", "label", "cleared")}
            ratio = ratio_of(rounds, "percent", "tool", "label")
            ratio2 = ratio_of(rounds, "percent", "tool", "cleared")
            polls = sum(int(r["tool"]["polls"]) for r in rounds if r["tool"])
            answers = sum(int(r["tool"]["answers"]) for r in rounds if r["tool"])
            row(f"CPU, polling every {interval} ms (% of a core; window {polls} polls, {answers} answers)",
                {k: fmt(v, "{:.3f}") for k, v in percent.items()}, ratio, "<= 1.4 x two changes",
                ratio2 is not None and ratio2 <= 1.4, ratio2)
            row(f"  CPU a poll at {interval} ms (us)", {k: fmt(v, "{:.0f}") for k, v in per_poll.items()})
            x_ratio2 = ratio_of(rounds, "x_percent", "tool", "cleared")
            row(f"  X server CPU meanwhile (% of a core)", {k: fmt(v, "{:.3f}") for k, v in xs.items()},
                ratio_of(rounds, "x_percent", "tool", "label"), "<= 1.2 x two changes",
                x_ratio2 is not None and x_ratio2 <= 1.2, x_ratio2)
            if interval == 50:
                peak = {k: med([int(r[k]["peak_kb"]) / 1024 for r in rounds if r[k]]) for k in PEERS}
                peak_ratio = med([int(r["tool"]["peak_kb"]) / int(r["label"]["peak_kb"])
                                  for r in rounds if r["tool"] and r["label"]])
                memory_row = ("peak resident set (MB)", {k: fmt(v, "{:.1f}") for k, v in peak.items()}, peak_ratio,
                              "<= 1.25 x label", peak_ratio is not None and peak_ratio <= 1.25)

        if args.callgrind_seconds > 0:
            ins = b.instructions()
            if "tool" in ins and "label" in ins:
                row("instructions a poll, 200 ms (callgrind, millions)",
                    {k: fmt(v["per_poll"] / 1e6, "{:.3f}") for k, v in ins.items() if k in PEERS},
                    ins["tool"]["per_poll"] / ins["label"]["per_poll"], None, None,
                    ins["tool"]["per_poll"] / ins["cleared"]["per_poll"] if "cleared" in ins else None)
            if "trend" in ins and "label" in ins and "cleared" in ins:
                row("  the same with the trend window open (millions)",
                    {"tool": fmt(ins["trend"]["per_poll"] / 1e6, "{:.3f}")},
                    ins["trend"]["per_poll"] / ins["label"]["per_poll"], None, None,
                    ins["trend"]["per_poll"] / ins["cleared"]["per_poll"])

        for baud in (4800, 9600, 19200):
            interval, rounds = b.line_rate(baud)
            wire = line_wire_us(baud)
            cycle = {k: med([float(r[k]["median"]) for r in rounds if r[k]]) for k in LINE_PEERS}
            over = {k: (v - wire if v is not None else None) for k, v in cycle.items()}
            ratio = med([(float(r["tool"]["median"]) - wire) / (float(r["libmodbus"]["median"]) - wire)
                         for r in rounds if r["tool"] and r["libmodbus"]])
            row(f"line {baud} Bd: time over the wire's {wire:.0f} us to the reading shown (us)",
                {k: fmt(v, "{:.0f}") for k, v in over.items()}, ratio, "<= 1.3 x libmodbus",
                ratio is not None and ratio <= 1.3)
            handled = med([float(r["tool"]["handled"]) - wire for r in rounds if r["tool"]])
            row(f"  the same to the answer's dump laid out (us)", {"tool": fmt(handled, "{:.0f}")},
                med([(float(r["tool"]["handled"]) - wire) / (float(r["libmodbus"]["median"]) - wire)
                     for r in rounds if r["tool"] and r["libmodbus"]]))
            parts = [("phase.tick_handler", "tick handler"), ("phase.handler_to_notified", "then to the answer's notification, less the wire"),
                     ("phase.notified_to_handled", "then to the answer handled")]
            for key, label in parts:
                v = med([float(r["tool"][key]) for r in rounds if r["tool"] and key in r["tool"]])
                if v is not None and key == "phase.handler_to_notified":
                    v -= wire
                row(f"    of the window's cycle: {label} (us)", {"tool": fmt(v, "{:.0f}")})
            row(f"  cycle / wire time at {baud} Bd, polls every {interval} ms",
                {k: fmt(v / wire, "{:.4f}") for k, v in cycle.items() if v is not None})

        rounds = b.startup()
        ms = {k: med([float(r[k]["median"]) for r in rounds if r[k]]) for k in ("tool", "label")}
        ratio = med([float(r["tool"]["median"]) / float(r["label"]["median"])
                     for r in rounds if r["tool"] and r["label"]])
        row("start-up to the first complete paint at the X server (ms)", {k: fmt(v, "{:.1f}") for k, v in ms.items()},
            ratio, "<= 1.5 x label", ratio is not None and ratio <= 1.5)
        for kind, ms in b.first_open().items():
            row(f"the {kind} opened the first time, to its last paint (ms)", {"tool": fmt(ms, "{:.1f}")}, None,
                "<= 150 ms", ms is not None and ms <= 150)

        row(*memory_row)
        g = b.growth()
        if g:
            kb = int(g["growth_kb"])
            row(f"growth over {g.get('polls')} polls, window hidden (kB)", {"tool": str(kb)}, None, "< 1024 kB",
                kb < 1024)

        rounds = b.trend_cpu(args.seconds)
        percent = {k: med([float(r[k]["percent"]) for r in rounds if r[k]]) for k in ("tool", "label", "cleared")}
        xs = {k: med([r[k].get("x_percent") for r in rounds if r[k]]) for k in ("tool", "label", "cleared")}
        ratio2 = ratio_of(rounds, "percent", "tool", "cleared")
        row("CPU, polling every 50 ms, the trend window open (% of a core)",
            {k: fmt(v, "{:.3f}") for k, v in percent.items()}, ratio_of(rounds, "percent", "tool", "label"),
            "<= 1.25 x two changes", ratio2 is not None and ratio2 <= 1.25, ratio2)
        x_ratio2 = ratio_of(rounds, "x_percent", "tool", "cleared")
        row("  X server CPU meanwhile (% of a core)", {k: fmt(v, "{:.3f}") for k, v in xs.items()},
            ratio_of(rounds, "x_percent", "tool", "label"), "<= 1.5 x two changes",
            x_ratio2 is not None and x_ratio2 <= 1.5, x_ratio2)

        rounds = b.offscreen_cpu(min(args.seconds, 10))
        percent = {k: med([float(r[k]["percent"]) for r in rounds if r[k]]) for k in ("tool", "label")}
        ratio = med([float(r["tool"]["percent"]) / float(r["label"]["percent"])
                     for r in rounds if r["tool"] and r["label"]])
        row("extra: CPU at 50 ms, offscreen platform (% of a core)", {k: fmt(v, "{:.3f}") for k, v in percent.items()},
            ratio)
    finally:
        b.stop_x()
        shutil.rmtree(b.tmp, ignore_errors=True)
    load_after = load_average()

    print(f"machine: {os.cpu_count()} CPUs, {cpu}; load average {load_before} before, {load_after} after; "
          f"{args.rounds} rounds, peers in turns")
    header = ["measure", "window", "one label", "two changes", "bare QSerialPort", "libmodbus", "ratio",
              "ratio, two changes", "target", ""]
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    print("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(str(v).ljust(w) for v, w in zip(r, widths)) + " |")
    for f in b.failed:
        print("FAILED: " + f)
    return 1 if b.failed else 0


if __name__ == "__main__":
    sys.exit(main())
