# SPDX-License-Identifier: GPL-3.0-or-later
# The package against the command line: the batch, a run of an edited dict, the uncertainty
# files, a document's round trip and the comparison; the refusals; the read-only database; the
# interpreter's lock released while a run computes.
import csv
import sqlite3
import threading
import time

import pandas as pd
import pytest

import fendra
from conftest import cli, read_batch_file, refuse_benzene


def test_batch_equals_the_command_file(shipped_db, tmp_path):
    refuse_benzene(shipped_db)
    out = tmp_path / "batch.csv"
    cli("batch", "--db", shipped_db, "--inflow", "2.5", "--dilution", "4", "--out", out)
    expected = read_batch_file(out)
    failed = expected[expected["chemical"] == "Benzene"]
    assert failed["status"].str.contains("log Kow").all() and failed["effluent_pct"].isna().all()
    db = fendra.Database(shipped_db)
    for threads in (1, 3, None):
        got = fendra.batch(db, inflow=2.5, dilution=4, threads=threads)
        assert list(got.columns) == list(expected.columns)
        pd.testing.assert_frame_equal(got, expected, check_exact=True)
    # Names asked for are taken in table order, each once.
    some = fendra.batch(db, chemicals=["Benzene", "Toluene", "Benzene"], plants=["Aerated Lagoon"])
    assert list(some["chemical"]) == ["Toluene", "Benzene"]
    assert set(some["plant"]) == {"Aerated Lagoon"}
    none = fendra.batch(db, chemicals=[])
    assert none.empty and list(none.columns) == list(expected.columns)


def as_written(value):
    """A result as the batch file writes it: 7 significant digits."""
    return float(f"{value:.7g}")


def test_run_of_an_edited_dict(shipped_db):
    db = fendra.Database(shipped_db)
    chemical, plant = db.chemical("Toluene"), db.plant("Original System")
    r = fendra.run(chemical, plant, inflow=1.0, dilution=10.0)
    row = fendra.batch(db, chemicals=["Toluene"], plants=["Original System"]).iloc[0]
    for name in fendra._core.RESULT_NAMES:
        assert as_written(getattr(r, name)) == row[name], name
    assert as_written(r.figures.effluent_ug_l) == row["effluent_ug_l"]
    assert len(r.tanks) == 3 and r.warnings == []
    assert sum(t.biodegradation_pct for t in r.tanks) == pytest.approx(r.biodegradation_pct)

    # An edited dict computes as the stored row with the same values would.
    chemical["logKow"] = 4.5
    plant["Depth (Tank 1)"] = 6
    edited = fendra.run(chemical, plant, inflow=1.0)
    with sqlite3.connect(shipped_db) as con:
        con.execute("UPDATE Chemicals SET logKow = 4.5 WHERE Name = 'Toluene'")
        con.execute("UPDATE Systems SET \"Depth (Tank 1)\" = 6 WHERE Name = 'Original System'")
    con.close()
    stored = fendra.batch(fendra.Database(shipped_db), chemicals=["Toluene"],
                          plants=["Original System"]).iloc[0]
    assert as_written(edited.sludge_removal_pct) == stored["sludge_removal_pct"]
    assert edited.sludge_removal_pct != r.sludge_removal_pct


@pytest.mark.parametrize("call, error, sentence, field", [
    (lambda db: fendra.batch(db, inflow=0), fendra.InputError,
     'The inflow concentration "0.0" must be above zero.', "inflow"),
    (lambda db: fendra.batch(db, inflow="much"), fendra.InputError,
     'The inflow concentration "much" is not a number.', "inflow"),
    (lambda db: fendra.batch(db, dilution=0.5), fendra.InputError,
     'The dilution factor "0.5" must be at least 1', "dilution"),
    (lambda db: fendra.batch(db, threads=0), fendra.InputError,
     "The thread count is 0; it must be a whole number from 1 to 1024.", "threads"),
    (lambda db: fendra.batch(db, chemicals=["Toluen"]), fendra.InputError,
     'No chemical named "Toluen" is stored in ', "chemicals"),
    (lambda db: db.plant("Nowhere"), fendra.InputError,
     'No treatment plant named "Nowhere" is stored in ', "Name"),
    (lambda db: fendra.run(dict(db.chemical("Toluene"), logKow=20), db.plant("Original System")),
     fendra.InputError, 'The chemical "Toluene" of the document cannot be computed: ', "logKow"),
    (lambda db: fendra.Database(db.path + ".missing"), fendra.DatabaseError,
     "The model database ", None),
])
def test_refusals_carry_the_sentence_and_the_field(shipped_db, call, error, sentence, field):
    db = fendra.Database(shipped_db)
    with pytest.raises(error) as raised:
        call(db)
    assert isinstance(raised.value, fendra.Error)
    assert sentence in raised.value.message and str(raised.value) == raised.value.message
    assert raised.value.field == field


def test_busy_database_and_unreadable_document(shipped_db, tmp_path):
    holder = sqlite3.connect(shipped_db, isolation_level=None)
    holder.execute("BEGIN EXCLUSIVE")
    try:
        with pytest.raises(fendra.DatabaseBusyError) as raised:
            fendra.batch(fendra.Database(shipped_db, busy_wait=0.05))
        assert isinstance(raised.value, fendra.DatabaseError)
        assert raised.value.message == (f'The database file "{shipped_db}" is in use by another '
                                        "program; try again.")
    finally:
        holder.execute("ROLLBACK")
        holder.close()
    bad = tmp_path / "bad.fendra"
    bad.write_text('{"format": "fendra-simulation", ')
    with pytest.raises(fendra.DocumentError, match="is not valid JSON"):
        fendra.Document.read(bad)


def test_database_is_read_only_unless_asked(shipped_db):
    before = (shipped_db.read_bytes(), shipped_db.stat().st_mtime_ns)
    db = fendra.Database(shipped_db)
    assert db.read_only
    fendra.batch(db)
    db.chemicals()
    assert (shipped_db.read_bytes(), shipped_db.stat().st_mtime_ns) == before
    assert not fendra.Database(shipped_db, writable=True).read_only


def test_import_needs_a_writable_database(shipped_db, tmp_path):
    exported = tmp_path / "chemicals.csv"
    cli("export", "chemicals", "--db", shipped_db, "--out", exported)
    rows = list(csv.reader(exported.open(newline="", encoding="utf-8")))
    one = tmp_path / "one.csv"
    with one.open("w", newline="", encoding="utf-8") as f:
        csv.writer(f).writerows([rows[0], ["Toluene B"] + rows[1][1:]])
    with pytest.raises(fendra.DatabaseError):
        fendra.Database(shipped_db).import_table("chemicals", one)
    db = fendra.Database(shipped_db, writable=True)
    assert db.import_table("chemicals", one) == {"added": 1, "replaced": 0}
    assert db.chemical("Toluene B") == dict(db.chemical("Toluene"), Name="Toluene B")
    with pytest.raises(fendra.InputError, match="update=True replaces it"):
        db.import_table("chemicals", one)
    assert db.import_table("chemicals", one, update=True) == {"added": 0, "replaced": 1}
    listed = fendra.Database(shipped_db).chemicals()
    assert [c["Name"] for c in listed] == fendra.Database(shipped_db).chemical_names()
    assert listed[0]["Type"] in (1, 2, 3) and isinstance(listed[0]["MolarMass"], float)


def test_uncertainty_equals_the_command_files(shipped_db, tmp_path):
    spreads = tmp_path / "spreads.csv"
    spreads.write_text("field,distribution,p1,p2\nlogKow,normal,0.2,\n")
    cli("uncertainty", "--db", shipped_db, "--chemical", "Toluene", "--plant", "Original System",
        "--inflow", "1", "--samples", "400", "--seed", "7", "--spreads", spreads,
        "--out", tmp_path / "summary.csv", "--sensitivity", tmp_path / "sens.csv",
        "--samples-out", tmp_path / "samples.csv", "--threads", "2")
    db = fendra.Database(shipped_db)
    u = fendra.uncertainty(db.chemical("Toluene"), db.plant("Original System"), inflow=1.0,
                           samples=400, seed=7, spreads=spreads, sensitivity=True,
                           keep_samples=True, threads=3)
    for frame, file in ((u.summary, "summary.csv"), (u.sensitivity, "sens.csv"),
                        (u.samples, "samples.csv")):
        expected = pd.read_csv(tmp_path / file, keep_default_na=False, na_values=[""],
                               float_precision="round_trip")
        pd.testing.assert_frame_equal(frame, expected, check_exact=True)


def test_document_round_trip_and_comparison(shipped_db, tmp_path):
    a, b = tmp_path / "a.fendra", tmp_path / "b.fendra"
    cli("run", "--db", shipped_db, "--chemical", "Toluene", "--plant", "Original System",
        "--inflow", "2", "--dilution", "5", "--save", a)
    doc = fendra.Document.read(a)
    assert doc.inflow == 2 and doc.dilution == 5 and doc.chemical["Name"] == "Toluene"
    with pytest.raises(fendra.Error, match="after it is computed"):
        doc.save(b)
    r = doc.run()
    doc.save(b)
    again = fendra.Document.read(b)
    assert again.chemical == doc.chemical and again.plant == doc.plant
    assert again.run().effluent_pct == r.effluent_pct
    out = tmp_path / "compare.csv"
    cli("compare", a, b, "--out", out)
    expected = pd.read_csv(out, keep_default_na=False, na_values=[""],
                           float_precision="round_trip")
    pd.testing.assert_frame_equal(fendra.compare([a, b]), expected, check_exact=True)
    with pytest.raises(fendra.InputError, match="needs 2 to 6 simulation documents, not 1"):
        fendra.compare([a])


def test_the_lock_is_released_while_a_run_computes(shipped_db):
    db = fendra.Database(shipped_db)
    chemical, plant = db.chemical("Toluene"), db.plant("Original System")
    worker = threading.Thread(target=fendra.uncertainty, args=(chemical, plant),
                              kwargs={"samples": 400000, "threads": 1})
    ticks = 0
    worker.start()
    while worker.is_alive():
        time.sleep(0.001)
        ticks += 1
    worker.join()
    # Held through the run, the lock would let this thread tick once or twice at most.
    assert ticks >= 20


def test_a_database_is_used_by_the_thread_that_opened_it(shipped_db):
    db = fendra.Database(shipped_db)
    caught = []
    thread = threading.Thread(target=lambda: caught.append(pytest.raises(
        fendra.Error, db.chemical_names)))
    thread.start()
    thread.join()
    assert "opened in another thread" in str(caught[0].value)
