#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (sanitizers on) and runs each one for
# a bounded time from its seed corpus, side by side (one process per target, at
# most one per core). Any crash, hang, leak or sanitizer report fails the
# script; the input that caused it is left in <build>/fuzz-artifacts/.
#
#   scripts/fuzz.sh [seconds per target, default 20] [target ...]
#
# Without target names every fuzz_* program the build makes is run.
# BOX_FUZZ_BUILD names the build directory (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
build="${BOX_FUZZ_BUILD:-build-fuzz}"
targets=("$@")

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DBOX_FUZZ=ON -DBOX_SANITIZE=ON -DBOX_TESTS=OFF -DBOX_BENCH=OFF
if [ "${#targets[@]}" -eq 0 ]; then
  cmake --build "$build" -j"$(nproc)"
  for exe in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
else
  cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")
fi

run_one() {
  local t="$1" work="$build/fuzz-corpus/$1" artifacts="$build/fuzz-artifacts/$1/"
  mkdir -p "$work" "$artifacts"
  local seeds=()
  if [ -d "fuzz/corpus/$t" ]; then seeds=("fuzz/corpus/$t"); fi
  if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts" -print_final_stats=1 "$work" "${seeds[@]}" \
      >"$build/fuzz-logs/$t.log" 2>&1; then
    echo "== fuzz_$t: ${seconds}s, no finding"
  else
    echo "!! fuzz_$t failed; inputs in $artifacts; log:"
    tail -n 40 "$build/fuzz-logs/$t.log"
    return 1
  fi
}

mkdir -p "$build/fuzz-logs"
slots="$(nproc)"
pids=()
status=0
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do sleep 0.2; done
  run_one "$t" &
  pids+=("$!")
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then status=1; fi
done
exit "$status"
