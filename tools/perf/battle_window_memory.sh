#!/bin/sh
# The resident memory of the game through a battle in a real window under Xvfb.
#
#   tools/perf/battle_window_memory.sh [GAME] [SECONDS] [STEP]   (defaults: build/bench/game, 300, 10)
#
# Starts a private Xvfb, runs the game there with a fresh data folder and SDL's software renderer
# (set SDL_RENDER_DRIVER yourself to try another), scripts a new player through the tutorial's
# lobby steps into the first battle, then prints the process's resident memory every STEP seconds for SECONDS
# from the battle's start, and the growth a minute after the first minute. The renderer's cache
# caps are printed from the game's log. SMAPS_OUT=FILE keeps the process's /proc smaps at the end,
# for finding what holds the memory. Needs Xvfb (Debian package xvfb).
set -eu
GAME=${1:-build/bench/game}
SECS=${2:-300}
STEP=${3:-10}
: "${SDL_RENDER_DRIVER:=software}"
export SDL_RENDER_DRIVER
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }

DISP=:$(( 190 + $$ % 100 ))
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

# A fresh player: the privacy consent, the tutorial's lobby steps, then its first battle, left to fight.
cat >"$DATA/battle.script" <<SCRIPT
wait 4
tap **/window/title/layout/btns/btn_start
wait 0.2
tap **/window/title/layout/btns/btn_start
wait-active **/dialog_privacy/layout/privacy/btn_check_privacy 10
tap **/dialog_privacy/layout/privacy/btn_check_privacy
wait 0.3
tap **/dialog_privacy/layout/btns/btn_ok
wait 3
tap **/window/lobby/layout/tech/btnTech_0
wait 1
tap **/window/lobby_tech/layout/scrollView/viewport/content/other/0
wait 1
tap **/dialog/layout/btns/btn_buy
wait 12.5
tap **/layer_fx/fx_rewardResearch/layout/btn_close
wait 1
tap **/window/lobby/layout/tech/btnTech_0
wait 3
tap **/window/lobby/layout/leader/btn_myResearch
wait 1
tap **/window/myResearch/layout/btn_close
wait 1
tap **/window/lobby/layout/btns/btn_upgradeLeader
wait 1.5
tap **/window/lobby_upgrade/layout/scrollView/viewport/content/3
wait 1.5
tap **/window/lobby/layout/btns/btn_conquest
wait $((SECS + 60))
SCRIPT

# --verbose: the log lines this script waits for and reads are info lines, left out of a quiet terminal.
DISPLAY=$DISP SDL_AUDIODRIVER=dummy "$GAME" --verbose --data-dir "$DATA" --script "$DATA/battle.script" \
  >"$DATA/stderr.txt" 2>&1 &
GPID=$!
i=0
while ! grep -q "Ingame Continue" "$DATA/stderr.txt" 2>/dev/null; do
  sleep 1
  i=$((i + 1))
  kill -0 "$GPID" 2>/dev/null || { echo "the game stopped:" >&2; cat "$DATA/stderr.txt" >&2; exit 1; }
  [ "$i" -lt 120 ] || { echo "no battle after 120 s" >&2; tail -20 "$DATA/stderr.txt" >&2; exit 1; }
done

echo "renderer: $(grep -o 'window renderer: .*' "$DATA/stderr.txt" | head -1)"
echo "$(grep -o 'render caches: .*' "$DATA/stderr.txt" | head -1)"
rss() { awk '/^VmRSS/ {print $2}' /proc/"$GPID"/status; }
echo "seconds into the battle, resident MB:"
t=0
: >"$DATA/curve"
while [ "$t" -le "$SECS" ]; do
  kill -0 "$GPID" 2>/dev/null || { echo "the game stopped at $t s" >&2; break; }
  kb=$(rss)
  printf '%d %.1f\n' "$t" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" | tee -a "$DATA/curve"
  sleep "$STEP"
  t=$((t + STEP))
done
[ -z "${SMAPS_OUT:-}" ] || cp /proc/"$GPID"/smaps "$SMAPS_OUT" 2>/dev/null || true
awk 'NR == 1 { next } $1 >= 60 && !a { a = $2; ta = $1 } { b = $2; tb = $1; if ($2 > m) m = $2 }
  END { if (tb > ta) printf "peak %.1f MB; after the first minute %.2f MB a minute\n", m, (b - a) / ((tb - ta) / 60) }' \
  "$DATA/curve"
