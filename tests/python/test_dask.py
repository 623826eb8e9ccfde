# SPDX-License-Identifier: GPL-3.0-or-later
# The batch on a Dask cluster of two worker processes equals the batch in this process; the
# examples run.
import os
import subprocess
import sys
from pathlib import Path

import pandas as pd
import pytest
from distributed import Client, LocalCluster

import fendra
import fendra.dask
from conftest import refuse_benzene

EXAMPLES = Path(os.environ["FENDRA_EXAMPLES"])


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=":0") as cluster, Client(cluster) as c:
        yield c


def test_dask_batch_equals_batch(client, shipped_db):
    refuse_benzene(shipped_db)
    expected = fendra.batch(fendra.Database(shipped_db), inflow=3, dilution=20)
    # Parts of a few chemicals each, so that both workers compute several.
    got = fendra.dask.batch(client, shipped_db, inflow=3, dilution=20, partition_rows=10)
    pd.testing.assert_frame_equal(got, expected, check_exact=True)
    some = fendra.dask.batch(client, shipped_db, chemicals=["Benzene", "Toluene"],
                             plants=["Aerated Lagoon"])
    pd.testing.assert_frame_equal(some, fendra.batch(fendra.Database(shipped_db),
                                                     chemicals=["Toluene", "Benzene"],
                                                     plants=["Aerated Lagoon"]), check_exact=True)
    # A refusal on a worker comes back as the same error, its field kept.
    with pytest.raises(fendra.InputError, match='No chemical named "Nothing"') as raised:
        fendra.dask.batch(client, shipped_db, chemicals=["Nothing"])
    assert raised.value.field == "chemicals"
    with pytest.raises(fendra.InputError, match="must be above zero"):
        fendra.dask.batch(client, shipped_db, inflow=0)


@pytest.mark.parametrize("script", ["screen_inventory.py", "screen_on_dask.py"])
def test_examples_run(script, shipped_db):
    done = subprocess.run([sys.executable, str(EXAMPLES / script), str(shipped_db)],
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert "Toluene" in done.stdout
