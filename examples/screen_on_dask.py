#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Screens every chemical of a model database in every plant on a Dask cluster.

Usage: screen_on_dask.py [DATABASE] [SCHEDULER]

Without SCHEDULER (such as tcp://10.0.0.5:8786) a cluster of two worker processes is
started on this machine. On a real cluster the database file must be readable by
every worker under the same path, and every worker needs the fendra package.
"""
import sys

from distributed import Client, LocalCluster

import fendra
import fendra.dask


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else fendra.Database().path
    if len(sys.argv) > 2:
        client, cluster = Client(sys.argv[2]), None
    else:
        cluster = LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=":0")
        client = Client(cluster)
    try:
        pairs = fendra.dask.batch(client, path, inflow=1.0, dilution=10.0, partition_rows=20)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    computed = pairs[pairs["status"] == "ok"]
    print(f"{len(pairs)} pairs computed on the cluster, {len(pairs) - len(computed)} failed")
    removal = computed.groupby("chemical", sort=False)["total_removed_pct"].mean()
    print("\nMean removal over the plants (% of the influent)")
    for chemical, pct in removal.sort_values(ascending=False).items():
        print(f"  {chemical:<30} {pct:6.1f}")


if __name__ == "__main__":
    main()
