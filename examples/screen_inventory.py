#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Screens every chemical of a model database in every one of its treatment plants
and shows, with pandas, what each plant lets through.

Usage: screen_inventory.py [DATABASE]   (default: the database fendra-cli opens)
"""
import sys

import pandas as pd

import fendra

db = fendra.Database(sys.argv[1] if len(sys.argv) > 1 else None)
pairs = fendra.batch(db, inflow=1.0, dilution=10.0)
computed = pairs[pairs["status"] == "ok"]
print(f"{len(pairs)} pairs of {db.path}, {len(pairs) - len(computed)} not computed")

# The share of the influent that leaves with the effluent, chemical by plant.
effluent = computed.pivot(index="chemical", columns="plant", values="effluent_pct")
effluent = effluent.reindex(index=pd.unique(computed["chemical"]),
                            columns=pd.unique(computed["plant"]))
with pd.option_context("display.width", 120, "display.max_columns", None,
                       "display.float_format", "{:.1f}".format):
    print("\nEffluent (% of the influent)")
    print(effluent)

# The chemicals the receiving water sees most of, in their worst plant.
worst = computed.loc[computed.groupby("chemical", sort=False)["receiving_ug_l"].idxmax()]
worst = worst.sort_values("receiving_ug_l", ascending=False).head(5)
print("\nHighest receiving-water concentrations (µg/L, after a dilution of 10)")
for row in worst.itertuples():
    print(f"  {row.chemical:<30} {row.receiving_ug_l:10.4g}  in {row.plant}")
