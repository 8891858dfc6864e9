#!/bin/sh
# Measures the CPU the game takes on its idle title in a real window under Xvfb.
#
#   tools/perf/idle_window_cpu.sh [GAME] [SECONDS]     (defaults: build/bench/game, 30)
#
# Starts a private Xvfb, runs the game there with a fresh data folder and SDL's software
# renderer (set SDL_RENDER_DRIVER yourself to try another), lets the title settle for 5 s, then
# reads the process's and each thread's CPU ticks from /proc over SECONDS and prints them as a
# share of one core. Needs Xvfb (Debian package xvfb); nothing else depends on it.
set -eu
GAME=${1:-build/bench/game}
SECS=${2:-30}
: "${SDL_RENDER_DRIVER:=software}"
export SDL_RENDER_DRIVER
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }

DISP=:$(( 90 + $$ % 100 ))
DATA=$(mktemp -d)
Xvfb "$DISP" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
GPID=
cleanup() {
  [ -n "$GPID" ] && kill "$GPID" 2>/dev/null || true
  kill "$XPID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$DATA"
}
trap cleanup EXIT INT TERM
sleep 1

DISPLAY=$DISP SDL_AUDIODRIVER=dummy "$GAME" --data-dir "$DATA" >"$DATA/stderr.txt" 2>&1 &
GPID=$!
sleep 5
kill -0 "$GPID" 2>/dev/null || { echo "the game stopped:" >&2; cat "$DATA/stderr.txt" >&2; exit 1; }
grep -q "Ingame ready" "$DATA/stderr.txt" || echo "note: the title was not up after 5 s" >&2

HZ=$(getconf CLK_TCK)
# utime + stime are fields 14 and 15; the name (field 2) may hold spaces, so cut after ')'.
ticks() { sed 's/.*) //' "$1" 2>/dev/null | awk '{print $12 + $13}'; }
snapshot() {
  for t in /proc/"$GPID"/task/*; do
    printf '%s %s %s\n' "$(basename "$t")" "$(ticks "$t/stat")" "$(tr ' ' '_' <"$t/comm")"
  done
}
before=$(ticks /proc/"$GPID"/stat)
snapshot >"$DATA/before"
sleep "$SECS"
after=$(ticks /proc/"$GPID"/stat)
snapshot >"$DATA/after"

echo "renderer: $(grep -o 'window renderer: .*' "$DATA/stderr.txt" | head -1)"
awk -v b="$before" -v a="$after" -v hz="$HZ" -v s="$SECS" \
  'BEGIN { printf "whole process: %.1f %% of one core over %d s\n", 100 * (a - b) / hz / s, s }'
echo "threads (tid name: % of one core):"
awk -v hz="$HZ" -v s="$SECS" 'NR == FNR { b[$1] = $2; next }
  { d = $2 - ($1 in b ? b[$1] : 0); if (d > 0) printf "  %s %s: %.1f %%\n", $1, $3, 100 * d / hz / s }' \
  "$DATA/before" "$DATA/after"
