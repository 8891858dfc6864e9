#!/bin/sh
# Counts the instructions (and, with CACHE=1, the cache-simulation misses) of the battle render's
# drawing under callgrind: only the timed frames' drawing is collected (render_frame in
# bench/battle.cpp), not their simulation step nor the warm-up's rasterisations.
#
#   tools/perf/render_instructions.sh [BENCH] [N...]     (defaults: build/bench/bench_battle, 500)
#
# CACHE=1 adds --cache-sim=yes with the last level set to one core's 512 KiB. OUT=DIR keeps the
# callgrind files there (cg.N) for callgrind_annotate. Needs valgrind.
set -eu
BENCH=${1:-build/bench/bench_battle}
[ $# -gt 0 ] && shift
NS=${*:-500}
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }
if [ -n "${OUT:-}" ]; then
  mkdir -p "$OUT"
else
  OUT=$(mktemp -d)
  trap 'rm -rf "$OUT"' EXIT INT TERM
fi
SIM=
[ "${CACHE:-0}" = 1 ] && SIM="--cache-sim=yes --LL=524288,8,64"

for n in $NS; do
  # shellcheck disable=SC2086
  BENCH_NO_SETTLE=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    valgrind --tool=callgrind $SIM --collect-atstart=no --toggle-collect='*::render_frame(*' \
    --callgrind-out-file="$OUT/cg.$n" "$BENCH" --benchmark_filter="BM_BattleRender/$n/" \
    >"$OUT/out.$n" 2>"$OUT/err.$n" || { cat "$OUT/err.$n" >&2; exit 1; }
  frames=$(grep -o 'iterations:[0-9]*' "$OUT/out.$n" | head -1 | cut -d: -f2)
  [ -n "$frames" ] || { echo "no iteration count in the output of N=$n" >&2; exit 1; }
  awk -v n="$n" -v f="$frames" '
    /^events:/ { for (i = 2; i <= NF; ++i) name[i] = $i; k = NF }
    /^summary:/ {
      printf "N=%s: %.0f instructions a frame over %d frames", n, $2 / f, f
      for (i = 3; i <= k; ++i) if (name[i] ~ /^(D1mr|D1mw|DLmr|DLmw)$/) printf ", %s %.0f", name[i], $i / f
      printf "\n"
    }' "$OUT/cg.$n"
done
exit 0
