#!/usr/bin/env bash
# The whole road of one chamber run, in a fresh copy of these samples:
# run text file -> binary run file (KROVCONV) -> run input file (RKROV) ->
# lumping, box model, O3-NO channels and index entry (SOVELK) -> summary
# table (TALWIX) and CSV file (BRENOX).
#
#   samples/road/run.sh [<directory of the programs> [<run directory>]]
#
# The programs default to build/bin of this checkout, the run directory to
# build/road-run (made anew); a run directory given must be new or empty.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "${1:-$here/../../build/bin}" && pwd)"
run=EC0426

# The default run directory is made anew; a named one must be new or empty,
# so that nothing of the user's is removed.
if [ -n "${2:-}" ]; then
    if [ -e "$2" ] && [ -n "$(ls -A "$2")" ]; then
        echo "run.sh: the run directory $2 is not empty" >&2
        exit 2
    fi
    mkdir -p "$2"
    run_dir="$(cd "$2" && pwd)"
else
    run_dir="$here/../../build/road-run"
    rm -rf "$run_dir"
    mkdir -p "$run_dir"
    run_dir="$(cd "$run_dir" && pwd)"
fi

for program in KROVCONV RKROV SOVELK FENDRIL QURN1 PIMAR TALWIX BRENOX; do
    if [ ! -x "$bin/$program" ]; then
        echo "run.sh: $bin/$program is missing; build the programs first (./build.sh)" >&2
        exit 2
    fi
done

cp -R "$here"/. "$run_dir"/
rm -f "$run_dir/run.sh"
cd "$run_dir"
mkdir -p KRV INP MOD SDR CAL EXT LOG TMP CSV
cp "$here/../BLKLT.SDR" SDR/
# The delivered builds with their model files, where MOD= looks for them.
for build in QURN QURN1 QURN01 VESTORA; do
    for file in "$bin/$build" "$bin/$build.MOD"; do
        if [ -e "$file" ]; then ln -s "$file" MOD/; fi
    done
done

"$bin/KROVCONV" KROKRV "$run"
"$bin/RKROV" "$run"
"$bin/SOVELK" "$run"
"$bin/TALWIX" RUNS.TXT SUMMARY.CSV MODEL O3 O3-NO/F NO2-3
"$bin/BRENOX" 0

calc="$(tr -d ' \r\n' < CAL/CALC.PRM)"
cdt="$(printf 'CALC%04d' "$calc")"
echo
echo "Run $run, calculation $calc, in $run_dir:"
echo "  binary run file    $run_dir/KRV/$run.KRV"
echo "  run input file     $run_dir/INP/$run.INP (listing RKROV.OUT)"
echo "  calculation data   $run_dir/CAL/$cdt.CDT (with D(O3-NO) and O3-NO)"
echo "  calculation index  $run_dir/EXT/MODEL.EXT"
echo "  summary table      $run_dir/SUMMARY.CSV"
echo "  CSV file           $run_dir/CSV/$cdt.CSV"
