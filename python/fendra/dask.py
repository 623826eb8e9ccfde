# SPDX-License-Identifier: GPL-3.0-or-later
"""A batch screening spread over a Dask cluster.

:func:`batch` splits the pairs of a batch into parts of whole chemicals, computes
each part on a worker of the cluster, which opens the model database itself for
reading only, and joins the parts in table order into one DataFrame, equal to
:func:`fendra.batch` of the same database. The database file must be readable by
every worker under the same path (a shared file system); the workers need the
fendra package, as the client does.
"""

from __future__ import annotations

import math
import os
from typing import List, Optional, Sequence, Tuple

import fendra

__all__ = ["batch"]


def _size(database_path: str, chemicals: Optional[List[str]],
          plants: Optional[List[str]]) -> Tuple[int, int]:
    """The chemicals and plants the batch takes, counted on a worker."""
    db = fendra.Database(database_path)
    return fendra._core.batch_size(db._db, chemicals, plants)


def _part(database_path: str, chemicals: Optional[List[str]], plants: Optional[List[str]],
          inflow: str, dilution: str, first: int, count: int) -> bytes:
    """The batch file's rows of count chemicals from the first, computed on a worker
    with one thread (the cluster spreads the parts over its workers)."""
    db = fendra.Database(database_path)
    return fendra._core.batch_csv(db._db, chemicals, plants, inflow, dilution, 1, first, count)


def batch(client, database_path: os.PathLike | str, chemicals: Optional[Sequence[str]] = None,
          plants: Optional[Sequence[str]] = None, inflow: float = 1.0, dilution: float = 10.0,
          partition_rows: int = 50000):
    """:func:`fendra.batch` of the database at ``database_path``, computed on the
    workers of ``client`` (a ``distributed.Client``).

    The pairs are split into tasks of about ``partition_rows`` rows each (whole
    chemicals, every plant of the batch); each worker opens the database for
    reading only. The result is one DataFrame in table order, equal to
    ``fendra.batch(fendra.Database(database_path), chemicals, plants, inflow,
    dilution)``. Every refusal is raised as the same :class:`fendra.Error`.
    """
    if isinstance(partition_rows, bool) or int(partition_rows) != partition_rows \
            or partition_rows < 1:
        raise fendra.InputError(f"The rows of a part are {partition_rows!r}; they must be a "
                                "whole number of at least 1.", "partition_rows")
    path = os.path.abspath(os.fspath(database_path))
    chosen_chemicals = fendra._names(chemicals, "chemicals")
    chosen_plants = fendra._names(plants, "plants")
    inflow_text = fendra._number_text(inflow, "inflow")
    dilution_text = fendra._number_text(dilution, "dilution")
    # The inflow and dilution are checked here, before any task is sent.
    fendra._core.check_batch_numbers(inflow_text, dilution_text)

    chemical_count, plant_count = client.submit(_size, path, chosen_chemicals, chosen_plants,
                                                pure=False).result()
    per_part = max(1, int(partition_rows) // max(plant_count, 1))
    parts = max(1, math.ceil(chemical_count / per_part))
    futures = [client.submit(_part, path, chosen_chemicals, chosen_plants, inflow_text,
                             dilution_text, i * per_part, per_part, pure=False)
               for i in range(parts)]
    texts = client.gather(futures)
    frames = [fendra._batch_frame(t) for t in texts]
    import pandas as pd
    return pd.concat(frames, ignore_index=True)
