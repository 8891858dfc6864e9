#!/usr/bin/env python3
"""Times headless starts of the game to the title.

Each start runs `game --headless --data-dir <fresh dir> --seed 7 --script <script>` where the
script waits WAIT seconds of game time, checks that the title is up and quits. For each start it
notes the wall time until the "Ingame ready." line reaches stderr (the hand-off to the title) and
until the process exits, then prints the median, the 90th percentile and the slowest of both.

    tools/perf/startup_times.py [--game build/bench/game] [--runs 200] [--wait 8] [--env K=V ...]

The clock host is whatever the build's default is; on a machine without outside network its name
does not resolve. --hanging-clock instead sends the clock's request through a local proxy that
takes the connection and never answers (a host that hangs); --hanging-lookup makes every name
lookup but localhost's hang for 10 s (a small getaddrinfo wrapper built with cc and preloaded),
as a resolver that does not answer would. --env passes extra environment.
"""
import argparse
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SCRIPT = """# start to the title, then quit
wait {wait}
expect-log Ingame ready.
expect-gone **/canvas/ui/splash
expect-active **/window/title/layout/btns/btn_start
"""


def silent_host():
    """A TCP port on 127.0.0.1 that accepts connections and never answers; returns its URL."""
    srv = socket.socket()
    srv.bind(("127.0.0.1", 0))
    srv.listen(64)
    held = []

    def accept():
        while True:
            c, _ = srv.accept()
            held.append(c)

    threading.Thread(target=accept, daemon=True).start()
    return f"http://127.0.0.1:{srv.getsockname()[1]}"


HANGING_LOOKUP_C = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netdb.h>
#include <string.h>
#include <unistd.h>
int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints, struct addrinfo **res) {
  static int (*real)(const char *, const char *, const struct addrinfo *, struct addrinfo **);
  if (!real) real = dlsym(RTLD_NEXT, "getaddrinfo");
  if (node && strcmp(node, "localhost") != 0 && strncmp(node, "127.", 4) != 0) sleep(10);
  return real(node, service, hints, res);
}
"""


def hanging_lookup_library(folder):
    src, lib = os.path.join(folder, "hang.c"), os.path.join(folder, "hang.so")
    with open(src, "w") as f:
        f.write(HANGING_LOOKUP_C)
    subprocess.run(["cc", "-shared", "-fPIC", "-o", lib, src, "-ldl"], check=True)
    return lib


def one_start(game, script, env):
    with tempfile.TemporaryDirectory() as data:
        t0 = time.monotonic()
        p = subprocess.Popen([game, "--headless", "--seed", "7", "--data-dir", data, "--script", script],
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        ready = None
        lines = []
        for line in p.stderr:
            now = time.monotonic() - t0
            lines.append((now, line.decode("utf-8", "replace").rstrip()))
            if ready is None and b"Ingame ready." in line:
                ready = now
        code = p.wait()
        total = time.monotonic() - t0
        return code, ready, total, lines


def summary(name, xs):
    xs = sorted(xs)
    p90 = xs[min(len(xs) - 1, int(round(0.9 * (len(xs) - 1))))]
    return f"{name}: median {statistics.median(xs):.3f} s, p90 {p90:.3f} s, slowest {xs[-1]:.3f} s"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/bench/game")
    ap.add_argument("--runs", type=int, default=200)
    ap.add_argument("--wait", default="8")
    ap.add_argument("--env", action="append", default=[])
    ap.add_argument("--hanging-clock", action="store_true")
    ap.add_argument("--hanging-lookup", action="store_true")
    ap.add_argument("--slow", type=float, default=0.5,
                    help="for a start slower than this to the title, print where its log paused")
    a = ap.parse_args()
    env = {k: v for k, v in os.environ.items() if not k.startswith("SDL_") and "proxy" not in k.lower()}
    env.update({"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy", "ASAN_OPTIONS": "detect_leaks=0"})
    if a.hanging_clock:
        env["https_proxy"] = silent_host()
    shim_dir = tempfile.mkdtemp()
    if a.hanging_lookup:
        env["LD_PRELOAD"] = hanging_lookup_library(shim_dir)
    for kv in a.env:
        k, _, v = kv.partition("=")
        env[k] = v
    with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
        f.write(SCRIPT.format(wait=a.wait))
        script = f.name
    readies, totals, failed = [], [], 0
    try:
        for i in range(a.runs):
            code, ready, total, lines = one_start(a.game, script, env)
            if ready is not None and ready > a.slow:
                print(f"start {i}: {ready:.3f} s to the title; the longest pauses before a log line:", file=sys.stderr)
                gaps = sorted(((t - (lines[k - 1][0] if k else 0.0), t, text) for k, (t, text) in
                               enumerate(lines)), reverse=True)[:4]
                for gap, t, text in gaps:
                    print(f"  +{gap:.3f} s (at {t:.3f} s) {text[:100]}", file=sys.stderr)
            if code != 0 or ready is None:
                failed += 1
                print(f"start {i}: exit {code}, ready {ready}", file=sys.stderr)
                continue
            readies.append(ready)
            totals.append(total)
    finally:
        os.unlink(script)
        shutil.rmtree(shim_dir, ignore_errors=True)
    print(f"{a.runs} starts, {failed} failed")
    if readies:
        print(summary("to the title", readies))
        print(summary("whole run", totals))
        print(f"starts over 1 s to the title: {sum(r > 1 for r in readies)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
