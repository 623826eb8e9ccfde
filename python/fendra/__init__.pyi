# SPDX-License-Identifier: GPL-3.0-or-later
# Type stubs of the package fendra.
import os
from typing import Any, Dict, Iterable, List, Optional, Sequence

import pandas

__version__: str

class Error(Exception):
    message: str
    field: Optional[str]
    def __init__(self, message: str, field: Optional[str] = ...) -> None: ...

class InputError(Error): ...
class DatabaseError(Error): ...
class DatabaseBusyError(DatabaseError): ...
class DocumentError(Error): ...

class Database:
    def __init__(self, path: Optional[os.PathLike[str] | str] = ..., *, writable: bool = ...,
                 busy_wait: Optional[float] = ...) -> None: ...
    @property
    def path(self) -> str: ...
    @property
    def read_only(self) -> bool: ...
    @property
    def notice(self) -> str: ...
    def chemical_names(self) -> List[str]: ...
    def plant_names(self) -> List[str]: ...
    def chemicals(self) -> List[Dict[str, Any]]: ...
    def plants(self) -> List[Dict[str, Any]]: ...
    def import_table(self, table: str, path: os.PathLike[str] | str, *,
                     update: bool = ...) -> Dict[str, int]: ...
    def chemical(self, name: str) -> Dict[str, Any]: ...
    def plant(self, name: str) -> Dict[str, Any]: ...

class Removal:
    biodegradation_pct: float
    biodegradation_g_h: float
    volatilization_pct: float
    volatilization_g_h: float
    sludge_removal_pct: float
    sludge_removal_g_h: float
    total_removed_pct: float
    total_removed_g_h: float

class Figures:
    dilution: float
    effluent_g_m3: float
    effluent_ug_l: float
    sludge_mg_kg_vss: Optional[float]
    sludge_solids_mg_kg_vss: Optional[float]
    receiving_ug_l: float

class Result:
    biodegradation_pct: float
    volatilization_pct: float
    sludge_removal_pct: float
    effluent_pct: float
    total_removed_pct: float
    effluent_g_h: float
    influent_g_h: float
    tanks: List[Removal]
    total: Removal
    figures: Figures
    warnings: List[str]

class Uncertainty:
    summary: pandas.DataFrame
    sensitivity: Optional[pandas.DataFrame]
    samples: Optional[pandas.DataFrame]
    warnings: List[str]
    ignored: List[str]
    spread_warnings: List[str]
    implausible_samples: int

class Document:
    result: Optional[Result]
    @classmethod
    def read(cls, path: os.PathLike[str] | str) -> Document: ...
    @property
    def chemical(self) -> Dict[str, Any]: ...
    @property
    def plant(self) -> Dict[str, Any]: ...
    @property
    def inflow(self) -> float: ...
    @property
    def dilution(self) -> float: ...
    @property
    def sim_id(self) -> str: ...
    @property
    def comments(self) -> str: ...
    def run(self) -> Result: ...
    def save(self, path: os.PathLike[str] | str) -> None: ...

def run(chemical: Dict[str, Any], plant: Dict[str, Any], inflow: float = ...,
        dilution: float = ...) -> Result: ...
def batch(db: Database, chemicals: Optional[Sequence[str]] = ...,
          plants: Optional[Sequence[str]] = ..., inflow: float = ..., dilution: float = ...,
          threads: Optional[int] = ...) -> pandas.DataFrame: ...
def uncertainty(chemical: Dict[str, Any], plant: Dict[str, Any], inflow: float = ...,
                samples: int = ..., seed: int = ...,
                spreads: Optional[os.PathLike[str] | str] = ..., latin_hypercube: bool = ...,
                sensitivity: bool = ..., keep_samples: bool = ...,
                threads: Optional[int] = ...) -> Uncertainty: ...
def compare(paths: Sequence[os.PathLike[str] | str], dilution: Optional[float] = ...,
            difference: Optional[str] = ...) -> pandas.DataFrame: ...
