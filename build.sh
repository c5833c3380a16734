#!/usr/bin/env bash
# Installs the dependencies, builds every program into build/bin and runs a
# sample simulation.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
echo "Programs are in build/bin."

# A sample calculation: the six-hour blacklight chamber run with QURN, in a
# directory of its own with copies of the samples and MOD= naming ../bin/ (build/bin).
run_dir=build/sample-run
rm -rf "$run_dir"
mkdir -p "$run_dir"
cp samples/*.* "$run_dir"/
sed -i "s|^MOD=.*|MOD=../bin/|" "$run_dir/MODELING.PRM"
(cd "$run_dir" && ../bin/QURN CHAMB6H)
echo "Sample run CHAMB6H (QURN) in $run_dir:"
echo "  listing            $run_dir/CHAMB6H.OUT"
echo "  calculation data   $run_dir/CALC0001.CDT"
echo "  status             $run_dir/STATUS.TMP: $(head -n 1 "$run_dir/STATUS.TMP" | tr -d '\r')"
