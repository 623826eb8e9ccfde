#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole inventories on one machine: makes the large databases and tables (never kept with the
# sources), then times each command as a whole process with /usr/bin/time -v and prints its wall
# time and peak memory: batch of 100,000 and 1,000,000 chemicals in the 4 shipped plants on 1 and
# 2 threads, import of 1,000,000 rows without and with source texts beside sqlite3's .import of
# the same rows into the same database, export of 1,000,000 rows, and uncertainty with 1,000,000
# samples and every output file. Quote medians of several runs on a quiet machine.
#
#     bench/scale.sh build /tmp/fendra-scale
set -eu
build=${1:-build}
work=${2:-/tmp/fendra-scale}
cli=$build/bin/fendra-cli
shipped=$build/bin/DataFiles/dbFendra.mdb
here=$(dirname "$0")
mkdir -p "$work"

measure() {
    label=$1
    shift
    /usr/bin/time -v "$@" >"$work/out.txt" 2>"$work/time.txt" || {
        cat "$work/out.txt" "$work/time.txt"
        exit 1
    }
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    printf '%-44s %10s wall %8s MB peak\n' "$label" "$wall" "$((peak / 1024))"
}

for n in 100000 1000000; do
    [ -f "$work/inventory$n.mdb" ] ||
        python3 "$here/make_inventory.py" "$shipped" "$work/inventory$n.mdb" "$n"
    for t in 1 2; do
        measure "batch $n chemicals x 4 plants, $t thread(s)" \
            "$cli" batch --db "$work/inventory$n.mdb" --inflow 1 --threads "$t" \
            --out "$work/batch$t.csv"
    done
    cmp "$work/batch1.csv" "$work/batch2.csv"
done

for texts in "" --texts; do
    table=$work/table$texts.csv
    [ -f "$table" ] ||
        python3 "$here/make_inventory.py" --csv $texts "$shipped" "$table" 1000000
    cp "$shipped" "$work/import.mdb"
    measure "import 1,000,000 rows $texts" "$cli" import chemicals "$table" --db "$work/import.mdb"
    cp "$shipped" "$work/sqlite.mdb"
    measure "sqlite3 .import of the same rows" \
        sqlite3 "$work/sqlite.mdb" ".import --csv --skip 1 $table Chemicals"
done

measure "export 1,000,000 rows" "$cli" export chemicals --db "$work/import.mdb" \
    --out "$work/export.csv"
measure "uncertainty 1,000,000 samples, every file" \
    "$cli" uncertainty --chemical Toluene --plant "Original System" --inflow 1 \
    --samples 1000000 --out "$work/summary.csv" --sensitivity "$work/sensitivity.csv" \
    --samples-out "$work/samples.csv"
