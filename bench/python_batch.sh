#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the Python package against fendra-cli: fendra.batch and fendra-cli batch of the same
# pairs (the shipped inventory, then 100,000 chemicals in the four shipped plants), wall time and
# peak memory from /usr/bin/time -v; fendra.dask.batch on a local cluster of two worker processes
# against fendra.batch on two threads; and the cost of one fendra.run call.
# Usage: bench/python_batch.sh [BUILD] [CHEMICALS]
set -euo pipefail
build=$(realpath "${1:-build}")
chemicals=${2:-100000}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cli=$build/bin/fendra-cli
python=/usr/bin/python3
export PYTHONPATH=$build/python PYTHONDONTWRITEBYTECODE=1

shipped=$tmp/shipped.mdb
cp "$build/bin/DataFiles/dbFendra.mdb" "$shipped"
# The large inventory: the shipped chemicals over and over, each under a name of its own.
large=$tmp/large.mdb
cp "$shipped" "$large"
"$cli" export chemicals --db "$shipped" --out "$tmp/shipped.csv" >/dev/null
"$python" - "$tmp/shipped.csv" "$tmp/large.csv" "$chemicals" <<'PY'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")))
with open(sys.argv[2], "w", newline="", encoding="utf-8") as out:
    w = csv.DictWriter(out, fieldnames=rows[0].keys())
    w.writeheader()
    for i in range(int(sys.argv[3]) - len(rows)):
        row = dict(rows[i % len(rows)])
        row["Name"] = f"{row['Name']} {i + 1:06d}"
        w.writerow(row)
PY
"$cli" import chemicals "$tmp/large.csv" --db "$large" >/dev/null

# Elapsed seconds and peak resident memory in MB of a command.
measure() {
  /usr/bin/time -v "$@" >/dev/null 2>"$tmp/time" || { cat "$tmp/time"; exit 1; }
  awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0;
                                          for (i = 1; i <= n; i++) s = s * 60 + t[i]}
              /Maximum resident set size/ {kb = $2}
              END {printf "%7.2f s %8.1f MB", s, kb / 1024}' "$tmp/time"
}

for db in "$shipped" "$large"; do
  pairs=$(( $("$cli" list chemicals --db "$db" | wc -l) * $("$cli" list plants --db "$db" | wc -l) ))
  echo "== batch of $pairs pairs ($(basename "$db")), every core"
  printf '  fendra-cli batch  %s\n' "$(measure "$cli" batch --db "$db" --inflow 1 --out "$tmp/out.csv")"
  printf '  fendra.batch      %s\n' "$(measure "$python" -c \
    "import fendra; fendra.batch(fendra.Database('$db'), inflow=1.0)")"
  printf '  import only       %s\n' "$(measure "$python" -c "import fendra, pandas")"
done

echo "== $(( chemicals * 4 )) pairs: fendra.dask.batch, 2 workers, against fendra.batch, 2 threads"
# The workers are started as processes that import the script, so it is a file of its own.
cat >"$tmp/dask_bench.py" <<'PY'
import sys, time
from distributed import Client, LocalCluster
import fendra, fendra.dask

if __name__ == "__main__":
    path = sys.argv[1]
    start = time.perf_counter()
    local = fendra.batch(fendra.Database(path), inflow=1.0, threads=2)
    print(f"  fendra.batch, 2 threads       {time.perf_counter() - start:7.2f} s")
    with LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=":0") as cluster, \
            Client(cluster) as client:
        client.submit(sum, [1]).result()  # the workers are up
        start = time.perf_counter()
        spread = fendra.dask.batch(client, path, inflow=1.0)
        print(f"  fendra.dask.batch, 2 workers  {time.perf_counter() - start:7.2f} s"
              f" (equal: {spread.equals(local)})")
PY
"$python" "$tmp/dask_bench.py" "$large" 2>"$tmp/dask.log" || { cat "$tmp/dask.log"; exit 1; }

echo "== fendra.run, one call"
"$python" - "$shipped" <<'PY'
import sys, timeit
import fendra
db = fendra.Database(sys.argv[1])
c, p = db.chemical("Toluene"), db.plant("Original System")
n = 20000
per = min(timeit.repeat(lambda: fendra.run(c, p), number=n, repeat=3)) / n
print(f"  fendra.run  {per * 1e6:7.1f} µs a call")
PY
