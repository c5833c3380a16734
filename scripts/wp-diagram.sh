#!/usr/bin/env bash
# Draws the work-precision table a benchmark wrote (bench_solver.csv,
# bench_boxmodel.csv) as a diagram: one panel per problem, error against time
# per integration on log scales, ours and the peer, each point labelled with
# its rtol. Needs Debian's gnuplot (apt-get install gnuplot-nox).
#
#   scripts/wp-diagram.sh <table.csv> [<diagram.png>, default the CSV's name with .png]
set -euo pipefail
csv="${1:?usage: scripts/wp-diagram.sh <table.csv> [<diagram.png>]}"
png="${2:-${csv%.csv}.png}"
command -v gnuplot >/dev/null || { echo "gnuplot is not installed (apt-get install gnuplot-nox)" >&2; exit 1; }
[ -r "$csv" ] || { echo "cannot read $csv" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One data file per problem and side: error, milliseconds, rtol; completed and
# timed points only. The peer's build (last column) names its curve.
awk -F, -v dir="$work" 'NR > 1 && $5 == 1 && $7 > 0 {
    key = $1; gsub(/[^A-Za-z0-9]/, "_", key)
    if (!(key in seen)) { seen[key] = 1; order[++n] = key; title[key] = $1 }
    print $6, $7 * 1000, $3 > (dir "/" key "." $2)
    if ($2 == "peer" && peer == "") { peer = $14; gsub(/[^A-Za-z0-9 .;()+-]/, "", peer) }
  }
  END {
    for (i = 1; i <= n; ++i) print order[i] "\t" title[order[i]] > (dir "/problems")
    print peer > (dir "/peer")
  }' "$csv"
[ -s "$work/problems" ] || { echo "$csv holds no completed, timed points" >&2; exit 1; }

panels="$(wc -l <"$work/problems")"
peer="$(cat "$work/peer")"
{
  echo "set terminal pngcairo size $((560 * panels)),460 font ',10'"
  echo "set output '$png'"
  echo "set multiplot layout 1,$panels"
  echo "set logscale xy"
  echo "set format x '10^{%L}'"
  echo "set xlabel 'max relative error against the reference'"
  echo "set ylabel 'ms per integration'"
  echo "set key top right"
  echo "set label 1 'peer: ${peer:-not named}' at graph 0.02, graph 0.04 font ',7'"
  echo "set grid"
  while IFS=$'\t' read -r key title; do
    echo "set title '$title'"
    plots=()
    for side in ours peer; do
      [ -s "$work/$key.$side" ] || continue
      plots+=("'$work/$key.$side' using 1:2 with linespoints pt 7 title '$side'")
      plots+=("'$work/$key.$side' using 1:2:(sprintf('%.0e', \$3)) with labels offset 0,0.8 font ',8' notitle")
    done
    (IFS=,; echo "plot ${plots[*]}")
  done <"$work/problems"
  echo "unset multiplot"
} >"$work/plot.gp"
gnuplot "$work/plot.gp"
echo "work-precision diagram written to $png"
