"""Turns the RESULT/RATIO lines of the benchmark programs into the one table run.sh prints."""
import shlex
import sys


def parse(path):
    results, ratios, machine, failed = {}, {}, {}, []
    for line in open(path, encoding="utf-8", errors="replace"):
        words = shlex.split(line.strip()) if line.strip() else []
        if not words:
            continue
        kind, rest = words[0], words[1:]
        if kind == "MACHINE":
            machine.update(w.split("=", 1) for w in rest if "=" in w)
        elif kind in ("RESULT", "RATIO") and rest:
            fields = dict(w.split("=", 1) for w in rest[1:] if "=" in w)
            (results if kind == "RESULT" else ratios)[rest[0]] = fields
        elif kind == "FAILED":
            failed.extend(rest)
    return results, ratios, machine, failed


def num(d, key, fmt="{:.1f}"):
    try:
        return fmt.format(float(d[key]))
    except (KeyError, ValueError, TypeError):
        return "-"


def main():
    results, ratios, machine, failed = parse(sys.argv[1])
    rows = []

    def add(bench, what, median="", p99="", target="", verdict=""):
        rows.append((bench, what, median, p99, target, verdict))

    def met(ok):
        return "met" if ok else "MISSED"

    rt = results.get("roundtrip.tool", {})
    for name, label in (("roundtrip.tool", "tool, window shown (us)"),
                        ("roundtrip.tool.hidden", "tool, window hidden (us)"),
                        ("roundtrip.tool.handler", "  of it: click handler to request written (us)"),
                        ("roundtrip.tool.answer", "  of it: answer notified to read-outs written (us)"),
                        ("roundtrip.libmodbus", "libmodbus master (us)"),
                        ("roundtrip.mbpoll", "mbpoll, one process per poll (us)")):
        if name in results:
            add("1 round trip", label + " n=" + results[name].get("n", "?"),
                num(results[name], "median"), num(results[name], "p99"))
    r = ratios.get("roundtrip.tool/libmodbus")
    if r:
        add("1 round trip", "ratio tool / libmodbus", num(r, "median", "{:.2f}"), num(r, "p99", "{:.2f}"),
            "median <= 1", met(float(r["median"]) <= 1.0))
    if rt:
        add("", "", "", "", "", "")

    for baud in ("4800", "9600", "19200"):
        t = results.get("linerate.tool." + baud)
        m = results.get("linerate.libmodbus." + baud)
        rw = ratios.get("linerate.tool/wire." + baud)
        mw = ratios.get("linerate.libmodbus/wire." + baud)
        if not t:
            continue
        add("2 line rate", f"{baud} Bd wire time (us)", num(t, "wire"), "")
        add("2 line rate", f"{baud} Bd tool cycle (us)", num(t, "median"), num(t, "p99"))
        if m:
            add("2 line rate", f"{baud} Bd libmodbus cycle (us)", num(m, "median"), num(m, "p99"))
        if rw:
            add("2 line rate", f"{baud} Bd ratio tool / wire", num(rw, "median", "{:.3f}"), num(rw, "p99", "{:.3f}"),
                "within 5 %", met(abs(float(rw["median"]) - 1.0) <= 0.05))
        if mw:
            add("2 line rate", f"{baud} Bd ratio libmodbus / wire", num(mw, "median", "{:.3f}"), num(mw, "p99", "{:.3f}"))
    add("", "", "", "", "", "")

    c = results.get("polling.cpu")
    if c:
        add("3 polling", f"CPU, 50 ms, {num(c, 'wall_s', '{:.0f}')} s, {c.get('polls')} polls / {c.get('answers')} answers (% of a core)",
            num(c, "percent", "{:.3f}"), "", "< 0.5 %", met(float(c["percent"]) < 0.5))
    ch = results.get("polling.cpu.hidden")
    if ch:
        add("3 polling", f"CPU, same, window hidden, {num(ch, 'wall_s', '{:.0f}')} s (% of a core)",
            num(ch, "percent", "{:.3f}"), "")
    rss = results.get("polling.rss")
    if rss:
        add("3 polling", "peak resident set (MB)", num({"v": float(rss["peak_kb"]) / 1024}, "v", "{:.1f}"), "")
    g = results.get("polling.growth")
    if g:
        add("3 polling", f"growth over {g.get('polls')} polls, {num(g, 'seconds', '{:.0f}')} s (kB)",
            g.get("growth_kb", "-"), "", "< 1024 kB", met(float(g["growth_kb"]) < 1024))
    add("", "", "", "", "", "")

    for platform in ("offscreen", "xcb"):
        t = results.get("startup.tool." + platform)
        if not t:
            continue
        for name, label in (("tool", "tool"), ("bare", "bare window"), ("bare_text", "bare window with one label")):
            s = results.get(f"startup.{name}.{platform}")
            if s:
                add("4 start-up", f"{platform}: {label} (ms) n={s.get('n')}", num(s, "median"), num(s, "p99"))
        r = ratios.get("startup.tool/bare." + platform)
        if r:
            add("4 start-up", f"{platform}: ratio tool / bare", num(r, "median", "{:.2f}"), num(r, "p99", "{:.2f}"),
                "<= 1.20", met(float(r["median"]) <= 1.20))
        r = ratios.get("startup.tool/bare_text." + platform)
        if r:
            add("4 start-up", f"{platform}: ratio tool / bare with label", num(r, "median", "{:.2f}"), num(r, "p99", "{:.2f}"))

    print(f"machine: nproc {machine.get('nproc', '?')}, CPU {machine.get('cpu', '?')}, "
          f"load {machine.get('load_before', '?')} before, {machine.get('load_after', '?')} after")
    header = ("benchmark", "measure", "median", "p99", "target", "")
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(6)]
    line = "| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |"
    print(line)
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        if not any(r):
            continue
        print("| " + " | ".join(str(v).ljust(w) for v, w in zip(r, widths)) + " |")
    for f in failed:
        print(f"FAILED: {f}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
