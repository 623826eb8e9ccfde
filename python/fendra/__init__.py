# SPDX-License-Identifier: GPL-3.0-or-later
"""Fendra from Python: the fate of a chemical in a sewage treatment plant.

Fendra estimates, at steady state and with a fugacity mass balance, how much of
one chemical a treatment plant of one to three tanks biodegrades, volatilises,
wastes with its sludge and lets out with its effluent. This package gives the
model, the model database and the analyses of ``fendra-cli`` as Python objects
and pandas DataFrames::

    import fendra
    db = fendra.Database()                 # the database fendra-cli would open
    chem, plant = db.chemical("Toluene"), db.plant("Original System")
    r = fendra.run(chem, plant, inflow=1.0, dilution=10.0)
    r.effluent_pct, r.tanks[0].biodegradation_pct, r.figures.effluent_ug_l
    df = fendra.batch(db, inflow=1.0)      # the file of fendra-cli batch

Chemicals and plants are dicts keyed by the database's column names (those of
the table export); edit one and hand it to :func:`run` or :func:`uncertainty`,
which check it with the program's entry rules. :func:`batch` returns exactly the
columns and values of ``fendra-cli batch``; :func:`fendra.dask.batch` splits the
same batch over a Dask cluster.

Every refusal is a :class:`Error` (:class:`InputError`, :class:`DatabaseError`,
:class:`DatabaseBusyError`, :class:`DocumentError`) carrying the program's own
sentence and the field at fault; nothing is printed. The interpreter's lock is
released while a run computes, so other Python threads go on.
"""

from __future__ import annotations

import io
import json
import os
from pathlib import Path
from typing import Any, Dict, Iterable, List, Optional, Sequence

from . import _core

__all__ = [
    "Error", "InputError", "DatabaseError", "DatabaseBusyError", "DocumentError",
    "Database", "Result", "Removal", "Figures", "Uncertainty", "Document",
    "run", "batch", "uncertainty", "compare", "__version__",
]

__version__: str = _core.__version__


class Error(Exception):
    """A refusal of Fendra: ``message`` is the program's sentence, ``field`` the
    input, column or key at fault (``None`` when the refusal is not about one)."""

    def __init__(self, message: str, field: Optional[str] = None) -> None:
        super().__init__(message)
        self.message = message
        self.field = field

    def __reduce__(self):
        # Pickled whole, so that an error raised on a cluster's worker arrives with its field.
        return (type(self), (self.message, self.field))


class InputError(Error):
    """An input that breaks a rule: a value outside its entry range, a name that
    is not stored, a chemical or plant dict the program cannot compute, a spreads
    file it refuses."""


class DatabaseError(Error):
    """The model database cannot be opened or read: missing, not a model
    database, damaged, or a stored value that is not what its column holds."""


class DatabaseBusyError(DatabaseError):
    """Another program holds the model database; the same step may succeed
    later (``busy_wait`` sets how long a step waits)."""


class DocumentError(Error):
    """A simulation document that cannot be read: not a file, malformed JSON, not
    a simulation document, a newer format, a key unknown or missing."""




def _program_folder() -> str:
    """The folder of the programs whose files (the shipped database) the package
    uses: bin/ of the build folder the package stands in, else the installed
    programs' folder."""
    here = Path(__file__).resolve().parent
    built = here.parent.parent / "bin"
    if (built / "HelpFiles").is_dir():
        return str(built)
    return os.path.normpath(str(here / _core.PROGRAM_FOLDER_FROM_PACKAGE))


def _number_text(value: float, what: str) -> str:
    """The shortest text of a number, which the program reads as the command line
    reads its options (so that what it refuses is named in the program's words)."""
    try:
        return repr(float(value))
    except (TypeError, ValueError):
        return str(value)


class Database:
    """A model database, opened as ``fendra-cli`` opens it.

    ``Database()`` opens the database that ``fendra-cli`` would open for this user
    (the writable one beside the programs, else the user's own copy, made from
    the shipped one on first use); ``Database("file.mdb")`` opens that file, which
    must exist. It is opened for reading only unless ``writable=True`` (which
    :meth:`import_table` needs, and which upgrades a file of an older layout as
    ``fendra-cli import`` does): nothing is written to it otherwise. ``busy_wait`` is
    how long, in seconds, a step waits for another program's lock (5 s unless
    given). A database is used by the thread that opened it; open it once in
    each thread.
    """

    def __init__(self, path: Optional[os.PathLike | str] = None, *, writable: bool = False,
                 busy_wait: Optional[float] = None) -> None:
        wait = None if busy_wait is None else int(round(float(busy_wait) * 1000))
        self._db = _core.Database(None if path is None else os.fspath(path), _program_folder(),
                                  bool(writable), wait)

    @property
    def path(self) -> str:
        """The file of the database."""
        return self._db.path

    @property
    def read_only(self) -> bool:
        """Whether the database was opened for reading only."""
        return self._db.read_only

    @property
    def notice(self) -> str:
        """What opening found and did that the user should know (an upgrade of an
        older layout and the copy it kept); "" mostly."""
        return self._db.notice

    def __repr__(self) -> str:
        mode = "read-only" if self.read_only else "writable"
        return f"fendra.Database({self.path!r}, {mode})"

    def chemical_names(self) -> List[str]:
        """The stored chemicals' names, in table order."""
        return self._db.names("chemicals")

    def plant_names(self) -> List[str]:
        """The stored treatment plants' names, in table order."""
        return self._db.names("plants")

    def _rows(self, table: str) -> List[Dict[str, Any]]:
        import csv
        text = self._db.export(table).decode("utf-8")
        rows = []
        texts = set(_core.TEXT_COLUMNS)
        for row in csv.DictReader(io.StringIO(text, newline="")):
            rows.append({k: (v if k in texts else _cell(v)) if v != "" else None
                         for k, v in row.items()})
        return rows

    def chemicals(self) -> List[Dict[str, Any]]:
        """Every stored chemical as a dict keyed by the export's column names, in
        table order: numbers as numbers, texts as texts, an empty cell as None."""
        return self._rows("chemicals")

    def plants(self) -> List[Dict[str, Any]]:
        """Every stored treatment plant as a dict keyed by the export's column
        names, in table order (see :meth:`chemicals`)."""
        return self._rows("plants")

    def import_table(self, table: str, path: os.PathLike | str, *,
                     update: bool = False) -> Dict[str, int]:
        """Stores the rows of a CSV file of the table export (``table`` is "chemicals"
        or "plants") as ``fendra-cli import`` does: every row checked with the dialogs'
        entry rules and the name rules, the whole file in one transaction or nothing.
        A name already stored is refused unless ``update=True``, which replaces its row.
        Needs a database opened with ``writable=True``. Returns the rows added and
        replaced; an :class:`InputError` lists every refused row."""
        return self._db.import_table(table, os.fspath(path), bool(update))

    def chemical(self, name: str) -> Dict[str, Any]:
        """The chemical stored under exactly this name, as a dict of the inputs it
        uses, keyed by their column names; edit it and hand it to :func:`run`.
        Raises :class:`InputError` when no chemical has the name."""
        return json.loads(self._db.chemical(name))

    def plant(self, name: str) -> Dict[str, Any]:
        """The treatment plant stored under exactly this name, as a dict of the
        inputs it uses (its tanks' as "Area (Tank 0)" and so on)."""
        return json.loads(self._db.plant(name))


def _cell(text: str) -> Any:
    """A number cell of the table export: a whole number (a type, a count, a yes/no
    value) as an int, any other as a float."""
    try:
        number = float(text)
    except ValueError:
        return text
    if text.lstrip("-").isdigit():
        return int(text)
    return number


class _Record:
    """Results read as attributes."""

    def __init__(self, values: Dict[str, Any]) -> None:
        self.__dict__.update(values)

    def _asdict(self) -> Dict[str, Any]:
        return dict(self.__dict__)

    def __repr__(self) -> str:
        inner = ", ".join(f"{k}={v!r}" for k, v in self.__dict__.items())
        return f"{type(self).__name__}({inner})"


class Removal(_Record):
    """The removal of the chemical in one tank or the whole plant: the
    biodegradation, volatilization, sludge removal and the three together (total
    removed), each in % of the influent and in g/h (``biodegradation_pct``,
    ``biodegradation_g_h``, ...)."""


class Figures(_Record):
    """The assessment figures at the run's dilution: ``effluent_g_m3``,
    ``effluent_ug_l``, ``sludge_mg_kg_vss`` and ``sludge_solids_mg_kg_vss`` (None
    when the plant wastes no VSS), ``receiving_ug_l`` and ``dilution``."""


class Result(_Record):
    """One computed simulation: the six results of a batch row
    (``biodegradation_pct``, ``volatilization_pct``, ``sludge_removal_pct``,
    ``effluent_pct``, ``total_removed_pct``, ``effluent_g_h``), ``influent_g_h``,
    ``tanks`` (a :class:`Removal` per tank, in line order), ``total`` (the
    plant's :class:`Removal`), ``figures`` (:class:`Figures`) and ``warnings``
    (the plausibility warnings, a list of sentences)."""

    def __init__(self, values: Dict[str, Any]) -> None:
        values = dict(values)
        values["tanks"] = [Removal(t) for t in values["tanks"]]
        values["total"] = Removal(values["total"])
        values["figures"] = Figures(values["figures"])
        super().__init__(values)


def _section(record: Dict[str, Any], what: str) -> str:
    if not isinstance(record, dict):
        raise InputError(f"The {what} is a dict of its inputs, as Database.{what}() gives it.",
                         what)
    return json.dumps(record, allow_nan=True)


def run(chemical: Dict[str, Any], plant: Dict[str, Any], inflow: float = 1.0,
        dilution: float = 10.0) -> Result:
    """Computes one chemical in one treatment plant.

    ``chemical`` and ``plant`` are dicts as :meth:`Database.chemical` and
    :meth:`Database.plant` give them, possibly edited; they are checked with the
    entry rules of the program's dialogs (an :class:`InputError` names the field
    at fault). ``inflow`` is the chemical's influent concentration in g/m³,
    ``dilution`` the dilution of the effluent in the receiving water (at least 1).
    """
    return Result(_core.run(_section(chemical, "chemical"), _section(plant, "plant"),
                            _number_text(inflow, "inflow"), _number_text(dilution, "dilution")))


def _names(names: Optional[Iterable[str]], what: str) -> Optional[List[str]]:
    if names is None:
        return None
    if isinstance(names, str):
        return [names]
    return [str(n) for n in names]


def _threads(threads: Optional[int]) -> Optional[int]:
    if threads is None:
        return None
    if isinstance(threads, bool) or int(threads) != threads:
        raise InputError(f"The thread count is {threads!r}; it must be a whole number from 1 "
                         "to 1024.", "threads")
    return int(threads)


def _batch_frame(csv: bytes):
    """The DataFrame of a batch file: the text columns as texts ("" when empty), the
    value columns as floats (NaN when empty), each number as the file writes it."""
    import pandas as pd
    values = list(_core.BATCH_VALUE_COLUMNS)
    texts = [c for c in _core.BATCH_COLUMNS if c not in values]
    frame = pd.read_csv(io.BytesIO(csv), dtype={**{c: str for c in texts},
                                                **{c: "float64" for c in values}},
                        keep_default_na=False, na_values={c: [""] for c in values},
                        float_precision="round_trip", encoding="utf-8")
    return frame


def batch(db: Database, chemicals: Optional[Sequence[str]] = None,
          plants: Optional[Sequence[str]] = None, inflow: float = 1.0, dilution: float = 10.0,
          threads: Optional[int] = None):
    """Every chemical in every treatment plant: the batch of ``fendra-cli batch``.

    Returns a pandas DataFrame with exactly the columns and values of the
    command's file, in its order (chemicals in table order, for each the plants
    in table order): chemical, plant, status ("ok" or the sentence why the pair
    was not computed), the six results, the assessment figures, the inflow and
    dilution, and the plausibility warnings. Numbers are those the file writes
    (7 significant digits); a cell the file leaves empty is NaN, or "" in a text
    column; a text that a spreadsheet would take for a formula keeps the file's
    leading apostrophe. ``chemicals`` and ``plants`` name stored rows (None: every one; an
    empty list: none);
    ``threads`` is 1 to 1024 (None: every core), and the results never depend on
    it.
    """
    csv = _core.batch_csv(db._db, _names(chemicals, "chemicals"), _names(plants, "plants"),
                          _number_text(inflow, "inflow"), _number_text(dilution, "dilution"),
                          _threads(threads))
    return _batch_frame(csv)


class Uncertainty(_Record):
    """An uncertainty run: ``summary`` (the summary file of ``fendra-cli
    uncertainty`` as a DataFrame), ``sensitivity`` and ``samples`` (its
    sensitivity and samples files, when asked for; else None), ``warnings`` (the
    plausibility warnings of the unvaried inputs), ``ignored`` (spreads of fields
    this chemical and plant do not use), ``spread_warnings`` and
    ``implausible_samples`` (finished samples whose drawn plant fails a
    plausibility check)."""


def _frame(csv: Optional[bytes]):
    if csv is None:
        return None
    import pandas as pd
    return pd.read_csv(io.BytesIO(csv), keep_default_na=False, na_values=[""],
                       float_precision="round_trip", encoding="utf-8")


def uncertainty(chemical: Dict[str, Any], plant: Dict[str, Any], inflow: float = 1.0,
                samples: int = 10000, seed: int = 1, spreads: Optional[os.PathLike | str] = None,
                latin_hypercube: bool = False, sensitivity: bool = False,
                keep_samples: bool = False, threads: Optional[int] = None) -> Uncertainty:
    """A Monte Carlo run of one chemical in one plant, as ``fendra-cli
    uncertainty`` makes it: ``samples`` draws from ``seed`` (Latin hypercube when
    asked), the default spreads or those of the ``spreads`` file. The results
    equal the command's files for the same inputs, whatever ``threads`` is."""
    if isinstance(samples, bool) or int(samples) != samples or samples < 1:
        raise InputError(f"The number of samples is {samples!r}; it must be a whole number of "
                         "at least 1.", "samples")
    if isinstance(seed, bool) or int(seed) != seed or seed < 0:
        raise InputError(f"The seed is {seed!r}; it must be a whole number of at least 0.",
                         "seed")
    out = _core.uncertainty(_section(chemical, "chemical"), _section(plant, "plant"),
                            _number_text(inflow, "inflow"), int(samples), int(seed),
                            None if spreads is None else os.fspath(spreads),
                            bool(latin_hypercube), bool(sensitivity), bool(keep_samples),
                            _threads(threads))
    out["summary"] = _frame(out["summary"])
    out["sensitivity"] = _frame(out["sensitivity"])
    out["samples"] = _frame(out["samples"])
    return Uncertainty(out)


class Document:
    """A simulation document (.fendra), read with the program's checks.

    ``Document.read(path)`` reads one (a :class:`DocumentError` when it cannot
    be read, an :class:`InputError` when its values break a rule); ``run()``
    computes it again and gives the :class:`Result`; ``save(path)`` writes it
    with the results of the last run, as Save Simulation does.
    """

    def __init__(self, document: Any) -> None:
        self._doc = document
        self.result: Optional[Result] = None

    @classmethod
    def read(cls, path: os.PathLike | str) -> "Document":
        """Reads the document at path."""
        return cls(_core.Document.read(os.fspath(path)))

    @property
    def chemical(self) -> Dict[str, Any]:
        """The document's chemical, as a dict of its inputs."""
        return json.loads(self._doc.chemical)

    @property
    def plant(self) -> Dict[str, Any]:
        """The document's plant, as a dict of its inputs."""
        return json.loads(self._doc.plant)

    @property
    def inflow(self) -> float:
        """The inflow concentration, g/m³."""
        return self._doc.inflow

    @property
    def dilution(self) -> float:
        """The dilution of the effluent in the receiving water."""
        return self._doc.dilution

    @property
    def sim_id(self) -> str:
        """The simulation ID."""
        return self._doc.sim_id

    @property
    def comments(self) -> str:
        """The simulation's comments."""
        return self._doc.comments

    def run(self) -> Result:
        """Computes the document's simulation and keeps its results for save()."""
        self.result = Result(self._doc.run())
        return self.result

    def save(self, path: os.PathLike | str) -> None:
        """Writes the document with the results of the last run() at path, through the
        program's checked writer (an old file is replaced only by a whole new one)."""
        self._doc.save(os.fspath(path))


def compare(paths: Sequence[os.PathLike | str], dilution: Optional[float] = None,
            difference: Optional[str] = None):
    """The comparison of 2 to 6 simulation documents, as ``fendra-cli compare``
    writes it: a DataFrame with one row per field and one column per document.
    ``difference`` ("absolute" or "relative") shows each column after the first
    as its difference to the first."""
    csv = _core.compare([os.fspath(p) for p in paths],
                        None if dilution is None else _number_text(dilution, "dilution"),
                        difference or "")
    return _frame(csv)
