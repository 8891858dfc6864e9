#!/bin/sh
# Counts the instructions of the battle simulation's timed frames under callgrind, for comparisons
# that the machine's load does not move.
#
#   tools/perf/battle_instructions.sh [BENCH] [N...]     (defaults: build/bench/bench_battle, 250 1000)
#
# Runs BM_BattleSim/N under callgrind collecting only step_frame (the timed frames: a fixed
# number at a fixed stage of the fight), and prints the instructions a frame for each N and the
# largest N's count over the smallest's. Needs valgrind.
set -eu
BENCH=${1:-build/bench/bench_battle}
[ $# -gt 0 ] && shift
NS=${*:-250 1000}
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT INT TERM

first= last=
for n in $NS; do
  BENCH_NO_SETTLE=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*step_frame*' \
    --callgrind-out-file="$OUT/cg.$n" "$BENCH" --benchmark_filter="BM_BattleSim/$n/" \
    >"$OUT/out.$n" 2>"$OUT/err.$n" || { cat "$OUT/err.$n" >&2; exit 1; }
  frames=$(grep -o 'iterations:[0-9]*' "$OUT/out.$n" | head -1 | cut -d: -f2)
  [ -n "$frames" ] || { echo "no iteration count in the output of N=$n" >&2; exit 1; }
  total=$(grep '^summary:' "$OUT/cg.$n" | awk '{print $2}')
  per=$(awk -v t="$total" -v f="$frames" 'BEGIN { printf "%.0f", t / f }')
  echo "N=$n: $total instructions over $frames frames, $per a frame"
  [ -z "$first" ] && first=$per
  last=$per
done
[ "$first" != "$last" ] && awk -v a="$first" -v b="$last" 'BEGIN { printf "largest N over smallest: %.2f\n", b / a }'
exit 0
