# SPDX-License-Identifier: GPL-3.0-or-later
# What the tests of the Python package share: the built fendra-cli, a copy of the shipped model
# database and a runner of the command. CTest sets FENDRA_APP_DIR (the build's bin/, where
# fendra-cli and the shipped database stand) and PYTHONPATH (the build's python/ folder).
import os
import shutil
import sqlite3
import subprocess
from pathlib import Path

import pandas as pd
import pytest

APP_DIR = Path(os.environ["FENDRA_APP_DIR"])
SHIPPED = APP_DIR / "DataFiles" / "dbFendra.mdb"


@pytest.fixture
def shipped_db(tmp_path):
    """A copy of the shipped model database, which a test may change."""
    path = tmp_path / "model.mdb"
    shutil.copyfile(SHIPPED, path)
    return path


def cli(*args, cwd=None):
    """Runs the built fendra-cli; its standard output, or the test fails with its errors."""
    done = subprocess.run([str(APP_DIR / "fendra-cli"), *map(str, args)], cwd=cwd,
                          capture_output=True, text=True,
                          env={**os.environ, "FENDRA_BUSY_WAIT": "0"})
    assert done.returncode == 0, done.stderr
    return done.stdout


def read_batch_file(path):
    """A batch file of fendra-cli read as fendra.batch gives it: texts as texts, numbers as the
    file writes them."""
    import fendra
    values = list(fendra._core.BATCH_VALUE_COLUMNS)
    return pd.read_csv(path, keep_default_na=False, na_values={c: [""] for c in values},
                       dtype={c: "float64" for c in values}, float_precision="round_trip")


def refuse_benzene(db_path):
    """A stored value that breaks the entry rules: Benzene's pairs fail with its sentence."""
    with sqlite3.connect(db_path) as con:
        con.execute("UPDATE Chemicals SET logKow = 20 WHERE Name = 'Benzene'")
    con.close()
