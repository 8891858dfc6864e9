#!/usr/bin/env python3
"""Runs every benchmark binary and writes the figures into the README's benchmark table.

    tools/perf/bench_table.py [--build build/bench] [--cpus LIST] [--runs K] [--from-json DIR] [--json-out DIR]

Each bench_* binary in the build folder runs K times (3 unless --runs says) with
--benchmark_format=json (under `taskset -c LIST` with --cpus); of each benchmark the run with the
median wall time is kept whole, counters included, so one slow or lucky run on a shared host moves
no figure. The README's table between the bench-table markers is rewritten
from that run, with F and F* (BM_Floor, BM_FloorNative) as measured in the same run, the battle
render's covered screens and each figure's target; bench/RESULTS.md gets every benchmark's full
figures between its own markers. Both say when, at which commit and under which load the run was
taken. --from-json rewrites the files from a folder of saved results without running anything;
--json-out keeps the results of this run.
"""
import argparse
import datetime
import glob
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
README_BEGIN, README_END = "<!-- bench-table:begin -->", "<!-- bench-table:end -->"
RESULTS_BEGIN, RESULTS_END = "<!-- bench-results:begin -->", "<!-- bench-results:end -->"
UNIT_S = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


class Results:
    def __init__(self, runs):
        self.runs = runs  # binary name -> its JSON
        self.by_name = {}
        for doc in runs.values():
            for b in doc.get("benchmarks", []):
                if b.get("run_type", "iteration") != "iteration":
                    continue
                # "BM_X/500/iterations:600" is asked for as "BM_X/500".
                name = re.sub(r"/(iterations:\d+|real_time|min_time:[^/]+)", "", b["name"])
                self.by_name.setdefault(name, b)
        # Every binary measures its own floors; the table names the battle binary's.
        for b in runs.get("bench_battle", {}).get("benchmarks", []):
            if b["name"] in ("BM_Floor", "BM_FloorNative"):
                self.by_name[b["name"]] = b

    def has(self, name):
        return name in self.by_name

    def get(self, name):
        if name not in self.by_name:
            raise KeyError(name)
        return self.by_name[name]

    def real_s(self, name):
        b = self.get(name)
        return b["real_time"] * UNIT_S[b.get("time_unit", "ns")]

    def cpu_s(self, name):
        b = self.get(name)
        return b["cpu_time"] * UNIT_S[b.get("time_unit", "ns")]

    def counter(self, name, key):
        return self.get(name)[key]


def num(v, digits=2):
    """A figure to `digits` significant digits, with thousands separated."""
    if v == 0:
        return "0"
    mag = abs(v)
    decimals = max(0, digits - 1 - int(f"{mag:e}".split("e")[1]))
    s = f"{v:,.{decimals}f}"
    return s


def ms(s):
    return num(s * 1e3)


def us(s):
    return num(s * 1e6)


def span(values):
    lo, hi = min(values), max(values)
    return num(lo) if num(lo) == num(hi) else f"{num(lo)}–{num(hi)}"


def rows(r):
    """(figure, target, measured) for every row of the README's table."""
    out = []

    def row(figure, target, measure):
        try:
            out.append((figure, target, measure()))
        except KeyError as missing:
            out.append((figure, target, f"not run ({missing.args[0]})"))

    def floors():
        # The median of 31 blends each, as the battle binary measured them.
        f, fn = r.counter("BM_Floor", "F_ms"), r.counter("BM_FloorNative", "Fnative_ms")
        return f"F {num(f)} ms, F★ {num(fn)} ms (F / F★ {num(f / fn)})"

    row("the floors (`bench_battle`, median of 31): one 720×1280 blend, baseline / AVX2 build", "", floors)

    row("frame of 2,000 objects and 500 labels: headless, no render / software render 720×1280",
        "well under 1 ms / ≤ 6 F",
        lambda: f"{us(r.real_s('BM_FrameWithoutRender'))} µs / "
                f"{num(r.counter('BM_FrameWithSoftwareRender', 'xFloor'))} F "
                f"({num(r.counter('BM_FrameWithSoftwareRender', 'xFloorNative'))} F★)")
    row("busy UI frame (dialog, toast, overlay, popup), software render", "≤ 6 F",
        lambda: f"{num(r.counter('BM_BusyFrameWithSoftwareRender', 'xFloor'))} F "
                f"({num(r.counter('BM_BusyFrameWithSoftwareRender', 'xFloorNative'))} F★)")
    row("300 labels whose numbers change every frame, against the same labels static", "≤ 1.5× static",
        lambda: f"{num(r.real_s('BM_Labels300Changing') / r.real_s('BM_Labels300Static'))}×")

    ns = (250, 500, 1000, 2000, 4000)

    def sprites(kind):
        xf = " / ".join(num(r.counter(f"BM_Sprites{kind}/{n}", "xFloor")) for n in ns)
        ratios = [r.real_s(f"BM_Sprites{kind}/{4 * n}") / r.real_s(f"BM_Sprites{kind}/{n}") for n in (250, 500, 1000)]
        return f"{xf} F; 4N/N {span(ratios)}"

    row("250 / 500 / 1,000 / 2,000 / 4,000 sprites (28 px) with labels, still", "4N ≤ 4.2×N; 2,000 ≤ 4 F",
        lambda: sprites("Still"))
    row("the same, moving", "4N ≤ 4.2×N", lambda: sprites("Moving"))
    row("the same, turning", "4N ≤ 4.2×N", lambda: sprites("Turning"))
    row("battle frame with the HUD: 500 soldiers, health bars, damage numbers, software render", "≤ 4 ms",
        lambda: f"{ms(r.real_s('BM_BattleHudFrameWithSoftwareRender'))} ms "
                f"({num(r.counter('BM_BattleHudFrameWithSoftwareRender', 'xFloorNative'))} F★)")

    battle = (250, 500, 1000)

    def sim():
        fstar = " / ".join(num(r.counter(f"BM_BattleSim/{n}", "median_xFloorNative")) for n in battle)
        wall = " / ".join(num(r.counter(f"BM_BattleSim/{n}", "median_ms")) for n in battle)
        return f"{fstar} F★ ({wall} ms); 1,000/250 {num(r.counter('BM_BattleSim/1000', 'cost1000_over_250'))}"

    row("battle of 250 / 500 / 1,000 units, simulation only (`BM_BattleSim`, 600 frames at the same stage)",
        "1,000 ≤ 4 F★; 1,000/250 ≤ 4.5 (in instructions ≤ 4.2: `tools/perf/battle_instructions.sh`)", sim)
    row("the same: allocations a frame, after 5 s of fighting / once effect pools hold the peak", "none per unit",
        lambda: " / ".join(num(r.counter(f"BM_BattleSim/{n}", "allocs_per_frame")) for n in battle) + "; " +
                " / ".join(num(r.counter(f"BM_BattleSim/{n}", "settled_allocs_per_frame")) for n in battle))

    def render():
        frame = " / ".join(num(r.counter(f"BM_BattleRender/{n}", "median_xFloorNative")) for n in battle)
        screens = " / ".join(num(r.counter(f"BM_BattleRender/{n}", "covered_screens")) for n in battle)
        per = " / ".join(num(r.counter(f"BM_BattleRender/{n}", "draw_per_screen_xFloorNative")) for n in battle)
        draws = " / ".join(num(r.counter(f"BM_BattleRender/{n}", "draws_per_unit")) for n in battle)
        return f"{frame} F★; {screens} screens; {per} F★ a screen; {draws} draws a unit"

    row("the same with the software render (`BM_BattleRender`): frame; screens covered; drawing a covered "
        "screen (the frame less its simulation step); draws a unit", "500 ≤ 2.0 F★ a screen", render)
    row("start-up to the title hand-off, every service instant", "< 100 ms",
        lambda: f"{ms(r.real_s('BM_StartupToTitleHandOff'))} ms")
    row("200-node window from the template cache / cold from disk", "",
        lambda: f"{ms(r.real_s('BM_InstantiateCachedWindow'))} / {ms(r.real_s('BM_LoadAndInstantiateWindow'))} ms")
    row("parse of the five shipped design tables", "< 50 ms, 30 MB",
        lambda: f"{ms(r.real_s('BM_ParseShippedTables'))} ms, "
                f"{num(r.counter('BM_ParseShippedTables', 'peak_heap_MB'))} MB peak heap "
                f"({num(r.counter('BM_ParseShippedTables', 'input_MB'))} MB read)")
    row("backend store: save / load of 64 KiB; leaderboard range of 20 in 100,000 records", "< 5 ms",
        lambda: f"{ms(r.real_s('BM_StorageSave64KiB'))} ms ({ms(r.cpu_s('BM_StorageSave64KiB'))}) / "
                f"{ms(r.real_s('BM_StorageLoad64KiB'))} ms; {ms(r.real_s('BM_LeaderboardRange20Of100k'))} ms")
    row("`userData.Save` to the save text / to the file / load", "< 2 ms",
        lambda: f"{ms(r.real_s('BM_SaveToStoredText'))} / {ms(r.real_s('BM_SaveToFile'))} "
                f"({ms(r.cpu_s('BM_SaveToFile'))}) / {ms(r.real_s('BM_LoadFromFile'))} ms")
    row("`Resource.Increase` (writes the queue file) / `getValue`; 30 changes pushed to the wallet", "",
        lambda: f"{ms(r.real_s('BM_ResourceIncrease'))} ms ({ms(r.cpu_s('BM_ResourceIncrease'))}) / "
                f"{us(r.real_s('BM_ResourceGetValue'))} µs; {ms(r.real_s('BM_Push30Changes'))} ms "
                f"({ms(r.cpu_s('BM_Push30Changes'))})")
    row("crowd step, 250 / 500 / 1,000 agents walking (1,000 with avoidance off)", "",
        lambda: " / ".join(ms(r.real_s(f"BM_CrowdStep/{n}/1")) for n in battle) +
                f" ms; {ms(r.real_s('BM_CrowdStep/1000/0'))} ms")
    row("world draw list of 2,000 sprites, culled and sorted / with the software render", "",
        lambda: f"{ms(r.real_s('BM_WorldDrawList/2000'))} / {ms(r.real_s('BM_WorldDrawSoftware/2000'))} ms")
    row("collider circle query (radius 1.5) among 2,000 colliders", "",
        lambda: f"{us(r.real_s('BM_OverlapCircle'))} µs")
    return out


def table(r, stamp):
    lines = [stamp, "", "| figure: what it covers | target | measured |", "|---|---|---|"]
    for figure, target, measured in rows(r):
        lines.append(f"| {figure} | {target} | {measured} |")
    return "\n".join(lines)


def full_listing(r, stamp):
    lines = [stamp, "", "| benchmark | wall | CPU | counters |", "|---|---|---|---|"]
    for binary in sorted(r.runs):
        for b in r.runs[binary].get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration":
                continue
            unit = b.get("time_unit", "ns")
            skip = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit"}
            counters = ", ".join(f"{k} {num(v, 3)}" for k, v in b.items()
                                 if k not in skip and isinstance(v, (int, float)))
            lines.append(f"| `{b['name']}` | {num(b['real_time'], 3)} {unit} | {num(b['cpu_time'], 3)} {unit} "
                         f"| {counters} |")
    return "\n".join(lines)


def replace_between(path, begin, end, body):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if begin not in text or end not in text:
        sys.exit(f"{path}: the markers {begin} and {end} are missing")
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"{head}{begin}\n{body}\n{end}{tail}")


def git_commit():
    try:
        head = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True, text=True,
                              check=True).stdout.strip()
        # The files this script writes do not count: a second run finds the first one's tables.
        dirty = subprocess.run(["git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no", "--", ".",
                                ":!README.md", ":!bench/RESULTS.md"],
                               capture_output=True, text=True, check=True).stdout.strip()
        return head + (" with uncommitted changes" if dirty else "")
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def median_runs(docs):
    """One document of a binary's K runs: each benchmark as measured in its median run."""
    by_name = {}
    for doc in docs:
        for b in doc.get("benchmarks", []):
            by_name.setdefault(b["name"], []).append(b)
    merged = dict(docs[0])
    merged["benchmarks"] = []
    for b in docs[0].get("benchmarks", []):
        runs = sorted(by_name[b["name"]], key=lambda x: x.get("real_time", 0))
        merged["benchmarks"].append(runs[(len(runs) - 1) // 2])
    return merged


def run(build, cpus, json_out, times):
    binaries = sorted(p for p in glob.glob(os.path.join(build, "bench_*")) if os.access(p, os.X_OK))
    if not binaries:
        sys.exit(f"no bench_* binaries in {build}: build with -DGAME_BENCH=ON first")
    runs, loads = {}, []
    for path in binaries:
        name = os.path.basename(path)
        cmd = ([*(["taskset", "-c", cpus] if cpus else []), path, "--benchmark_format=json"])
        docs = []
        for k in range(times):
            loads.append(os.getloadavg()[0])
            print(f"running {name}, {k + 1} of {times} (load {loads[-1]:.1f})", file=sys.stderr, flush=True)
            done = subprocess.run(cmd, capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit(f"{name} failed ({done.returncode}):\n{done.stderr[-2000:]}")
            docs.append(json.loads(done.stdout))
        runs[name] = median_runs(docs)
        if json_out:
            os.makedirs(json_out, exist_ok=True)
            with open(os.path.join(json_out, name + ".json"), "w", encoding="utf-8") as f:
                json.dump(runs[name], f, indent=1)
    loads.append(os.getloadavg()[0])
    return runs, loads


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "bench"))
    ap.add_argument("--cpus", help="taskset CPU list to pin each binary to, e.g. 3-6")
    ap.add_argument("--runs", type=int, default=3, help="runs of each binary; each figure from its median run")
    ap.add_argument("--from-json", help="a folder of saved bench_*.json results: rewrite, run nothing")
    ap.add_argument("--json-out", help="keep this run's results in this folder")
    ap.add_argument("--readme", default=os.path.join(ROOT, "README.md"))
    ap.add_argument("--results", default=os.path.join(ROOT, "bench", "RESULTS.md"))
    args = ap.parse_args()

    if args.from_json:
        runs = {}
        for path in sorted(glob.glob(os.path.join(args.from_json, "bench_*.json"))):
            with open(path, encoding="utf-8") as f:
                runs[os.path.basename(path)[:-5]] = json.load(f)
        loads = []
    else:
        runs, loads = run(args.build, args.cpus, args.json_out, max(1, args.runs))
    r = Results(runs)
    ctx = next(iter(runs.values()), {}).get("context", {})
    when = ctx.get("date") or datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="minutes")
    load = (f"load average {min(loads):.0f} to {max(loads):.0f} over the run" if loads
            else "load not recorded (rewritten from saved results)")
    where = f"pinned with taskset to CPUs {args.cpus}" if args.cpus else "not pinned"
    runs_said = ("one run of every benchmark binary" if args.from_json or args.runs <= 1
                 else f"{args.runs} runs of every benchmark binary, each figure from its median run")
    stamp = (f"Generated by `tools/perf/bench_table.py` from {runs_said}: {when}, code at "
             f"{git_commit()}, {ctx.get('num_cpus', '?')} CPUs, {load}, {where}.")
    replace_between(args.readme, README_BEGIN, README_END, table(r, stamp))
    replace_between(args.results, RESULTS_BEGIN, RESULTS_END, full_listing(r, stamp))
    print(f"wrote {os.path.relpath(args.readme, ROOT)} and {os.path.relpath(args.results, ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
