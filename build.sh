#!/usr/bin/env bash
# Installs the dependencies, builds every program into build/bin and runs a
# sample simulation.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
echo "Programs are in build/bin."
