# SPDX-License-Identifier: GPL-3.0-or-later
# Type stubs of fendra.dask.
import os
from typing import Any, Optional, Sequence

import pandas

def batch(client: Any, database_path: os.PathLike[str] | str,
          chemicals: Optional[Sequence[str]] = ..., plants: Optional[Sequence[str]] = ...,
          inflow: float = ..., dilution: float = ...,
          partition_rows: int = ...) -> pandas.DataFrame: ...
