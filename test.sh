#!/usr/bin/env bash
# Builds and runs every test twice, a normal build and one with
# AddressSanitizer and UndefinedBehaviorSanitizer; then a quick smoke run of the
# benchmarks (and their work-precision diagrams where gnuplot is installed)
# and a short bounded run of every fuzz target.
#   BOX_FUZZ_SECONDS   seconds per fuzz target (default 20; 0 skips fuzzing)
set -euo pipefail
cd "$(dirname "$0")"
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Release -DBOX_SANITIZE=ON -DBOX_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
# The benchmarks compare with whichever peer the build found (scripts/build-peer.sh
# makes the optimised one); their work-precision tables land next to them as CSV.
for bench in build/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== smoke run of $(basename "$bench")"
  "$bench" --benchmark_min_time=0.01 >/dev/null
done
if command -v gnuplot >/dev/null; then
  scripts/wp-diagram.sh build/bench/bench_solver.csv
  scripts/wp-diagram.sh build/bench/bench_boxmodel.csv
fi
fuzz_seconds="${BOX_FUZZ_SECONDS:-20}"
if [ "$fuzz_seconds" -gt 0 ]; then
  scripts/fuzz.sh "$fuzz_seconds"
fi
