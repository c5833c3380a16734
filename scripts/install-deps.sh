#!/usr/bin/env bash
# Debian packages the build, the tests and the benchmarks need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
  cmake make g++ pkg-config \
  libblas-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libsundials-dev \
  clang libclang-rt-dev
