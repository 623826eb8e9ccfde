#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes an inventory-sized model database for the scale benchmarks: a copy of the shipped
database with N chemicals added, each a shipped chemical under a new name with its log Kow and
solubility varied, so that every row computes and no two rows are alike. The added rows carry no
descriptive texts, or with --texts those of the shipped row they copy (its CAS number, SMILES and
sources: about 450 bytes a row), as an inventory with its references does.

    bench/make_inventory.py build/bin/DataFiles/dbFendra.mdb /tmp/inventory.mdb 100000
    bench/make_inventory.py --csv build/bin/DataFiles/dbFendra.mdb /tmp/inventory.csv 1000000

--csv writes the added rows as a chemicals table for import instead (the header as export
writes it). The files are made for a run and never kept with the sources."""
import argparse
import csv
import shutil
import sqlite3
import sys


def rows(shipped, count, texts, columns):
    text_columns = [k for k, c in enumerate(columns)
                    if c in ("CAS", "SMILES", "Notes") or c.startswith("Source(")]
    for i in range(count):
        row = list(shipped[i % len(shipped)])
        row[0] = "Inventory substance %d" % (i + 1)
        # log Kow from -1 to 7 and a solubility that follows it, within the entry rules.
        row[6] = round(-1.0 + (i * 7919 % 8000) / 1000.0, 3)
        row[4] = round(10 ** (4.5 - 0.8 * row[6]), 6)
        if not texts:
            for k in text_columns:
                row[k] = None
        yield row


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("shipped")
    p.add_argument("out")
    p.add_argument("count", type=int)
    p.add_argument("--texts", action="store_true")
    p.add_argument("--csv", action="store_true")
    a = p.parse_args()
    src = sqlite3.connect(a.shipped)
    cur = src.execute('SELECT * FROM "Chemicals" ORDER BY rowid')
    columns = [d[0] for d in cur.description]
    shipped = cur.fetchall()
    src.close()
    if a.csv:
        with open(a.out, "w", newline="", encoding="utf-8") as f:
            w = csv.writer(f, lineterminator="\r\n")
            w.writerow(columns)
            for r in rows(shipped, a.count, a.texts, columns):
                w.writerow(["" if v is None else v for v in r])
        return 0
    shutil.copyfile(a.shipped, a.out)
    db = sqlite3.connect(a.out)
    marks = ",".join("?" * len(columns))
    db.executemany('INSERT INTO "Chemicals" VALUES (%s)' % marks, rows(shipped, a.count, a.texts, columns))
    db.commit()
    db.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
