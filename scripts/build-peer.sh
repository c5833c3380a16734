#!/usr/bin/env bash
# Builds the benchmarks' peer: CVODE from Debian's own SUNDIALS source package
# (the version of the installed binary package), with optimisation, because
# the binary package's libraries are compiled without it. Only CVODE with the
# serial vector and the dense matrix and linear solver is configured, in
# Release mode, as static libraries installed under <build>/sundials-peer.
# The source comes through a scratch apt configuration holding one deb-src
# line for Debian's archive; apt checks it against the archive's signed index.
# Re-run cmake on the build afterwards: the benchmarks pick the peer up then.
#
#   scripts/build-peer.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(mkdir -p "${1:-build}" && cd "${1:-build}" && pwd)"
prefix="$build/sundials-peer"
work="$build/sundials-peer-work"
command -v dpkg-source >/dev/null || { echo "dpkg-source is missing (apt-get install dpkg-dev)" >&2; exit 1; }
version="$(dpkg-query -W -f='${Version}' libsundials-dev)"
suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"

rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
cat >"$work/apt/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main
EOF
apt_opts=(
  -o "Dir::Etc::SourceList=$work/apt/sources.list"
  -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$work/apt/lists"
  -o "Dir::Cache=$work/apt/cache"
)
# As root apt would hand the downloads to its sandbox user, who cannot write here.
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi
apt-get "${apt_opts[@]}" update
(cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only "sundials=$version")
dsc="$(ls "$work"/src/sundials_*.dsc)"
# dpkg-source checks the tarballs against the .dsc, which apt checked against the signed index.
(cd "$work/src" && dpkg-source -x "$dsc" tree)

cmake -S "$work/src/tree" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON \
  -DBUILD_CVODE=ON -DBUILD_ARKODE=OFF -DBUILD_CVODES=OFF -DBUILD_IDA=OFF -DBUILD_IDAS=OFF -DBUILD_KINSOL=OFF \
  -DBUILD_FORTRAN_MODULE_INTERFACE=OFF -DEXAMPLES_ENABLE_C=OFF -DEXAMPLES_ENABLE_CXX=OFF -DEXAMPLES_INSTALL=OFF \
  -DENABLE_MPI=OFF -DENABLE_OPENMP=OFF -DENABLE_PTHREAD=OFF -DENABLE_LAPACK=OFF -DENABLE_KLU=OFF \
  -DENABLE_HYPRE=OFF -DENABLE_PETSC=OFF -DENABLE_SUPERLUMT=OFF
cmake --build "$work/build" -j4
rm -rf "$prefix"
cmake --install "$work/build" >/dev/null
echo "SUNDIALS CVODE $version built from the Debian source package" >"$prefix/PEER"
echo "Peer installed in $prefix; re-run cmake on $build to use it."
