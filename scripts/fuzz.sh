#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (sanitizers on) and runs each one for
# a bounded time from its seed corpus. Any crash, hang, leak or sanitizer report
# fails the script; the input that caused it is left in <build>/fuzz-artifacts/.
#
#   scripts/fuzz.sh [seconds per target, default 20] [target ...]
#
# BOX_FUZZ_BUILD names the build directory (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
build="${BOX_FUZZ_BUILD:-build-fuzz}"
all=(format_reader fields line_reader binary_records sdr fzs model_file model_input fit_definition)
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then targets=("${all[@]}"); fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DBOX_FUZZ=ON -DBOX_SANITIZE=ON -DBOX_TESTS=OFF -DBOX_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")

status=0
for t in "${targets[@]}"; do
  work="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts/$t/"
  mkdir -p "$work" "$artifacts"
  echo "== fuzz_$t for ${seconds}s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts" -print_final_stats=1 "$work" "fuzz/corpus/$t"; then
    echo "!! fuzz_$t failed; inputs in $artifacts"
    status=1
  fi
done
exit "$status"
