-- SPDX-License-Identifier: GPL-3.0-or-later
-- The model database: the chemical library and the treatment-plant library.
-- Singles are REAL, 32-bit integers and bytes INTEGER, booleans INTEGER 0 (false) or 1 (true).
-- Rows are kept and read in insertion order (rowid). The program creates the same tables and
-- indexes when it makes a new database file.
-- Layout version 3: version 1 had the number columns only; version 2 adds the descriptive texts
-- after them (CAS number, SMILES, notes and the source of each value; a plant's location, notes
-- and source); version 3 the optional inputs after those (a chemical's dissociation, pKa, ion
-- drop, measured sludge Kd, enthalpy of the Henry's law constant and biodegradation temperature
-- with their sources; a plant's water temperature, pH and biodegradation theta). An empty
-- optional input stands for its default. The program upgrades an older file by adding the
-- columns it lacks.
PRAGMA user_version = 3;

-- One row per chemical. CAS is the CAS Registry Number with its check digit; each Source(...)
-- says where the value of that column came from (Source(HalfLife_h) for the five half-lives).
-- Units: MolarMass g/mol, DataTemperature_C degrees C,
-- WaterSolubility_g g/m3, VapourPressure Pa, ReadyTestValue %, half-lives h.
-- Dissociation 0 neutral (also when empty), 1 acid, 2 base; IonLogDrop log units (empty: 3.5);
-- SludgeKd_Lkg L/kg VSS (empty: estimated from Kow); HenryEnthalpy_kJmol kJ/mol (empty: 40);
-- BiodegradationTemperature_C degrees C (empty: the data temperature).
CREATE TABLE "Chemicals" (
    "Name"                          TEXT,
    "Type"                          INTEGER,
    "MolarMass"                     REAL,
    "DataTemperature_C"             REAL,
    "WaterSolubility_g"             REAL,
    "VapourPressure"                REAL,
    "logKow"                        REAL,
    "Kaw"                           REAL,
    "Ksw"                           REAL,
    "Kwa"                           REAL,
    "Ksa"                           REAL,
    "UseReadyTest"                  INTEGER,
    "ReadyTestValue"                REAL,
    "HalfLife_h(Primary)"           REAL,
    "HalfLife_h(Aeration)"          REAL,
    "HalfLife_h(Settling)"          REAL,
    "HalfLife_h(LagoonAerated)"     REAL,
    "HalfLife_h(LagoonFacultative)" REAL,
    "CAS"                           TEXT,
    "SMILES"                        TEXT,
    "Notes"                         TEXT,
    "Source(MolarMass)"             TEXT,
    "Source(WaterSolubility_g)"     TEXT,
    "Source(VapourPressure)"        TEXT,
    "Source(logKow)"                TEXT,
    "Source(Kaw)"                   TEXT,
    "Source(Ksw)"                   TEXT,
    "Source(Kwa)"                   TEXT,
    "Source(Ksa)"                   TEXT,
    "Source(ReadyTestValue)"        TEXT,
    "Source(HalfLife_h)"            TEXT,
    "Dissociation"                  INTEGER,
    "pKa"                           REAL,
    "IonLogDrop"                    REAL,
    "SludgeKd_Lkg"                  REAL,
    "HenryEnthalpy_kJmol"           REAL,
    "BiodegradationTemperature_C"   REAL,
    "Source(pKa)"                   TEXT,
    "Source(SludgeKd_Lkg)"          TEXT,
    "Source(HenryEnthalpy_kJmol)"   TEXT,
    "Source(BiodegradationTemperature_C)" TEXT
);

-- One row per treatment plant: the plant, then twelve columns for each of tanks 0, 1 and 2.
-- Units: flows m3/h, VSS concentrations g/m3, mass transfer coefficients m/h, Area m2, Depth m,
-- Aeration Rate m3/h of air, Recycle Flow and Remove Flow as fractions of the influent flow;
-- Water Temperature degrees C (empty: the chemical's data temperature), pH (empty: 7),
-- Biodegradation Theta per degree C (empty: 1.07).
CREATE TABLE "Systems" (
    "Name"                        TEXT,
    "Number of Tanks"             INTEGER,
    "Influent Flow"               REAL,
    "Influent VSS Conc"           REAL,
    "MTC Liquid"                  REAL,
    "MTC Gas"                     REAL,
    "Type (Tank 0)"               INTEGER,
    "Area (Tank 0)"               REAL,
    "Depth (Tank 0)"              REAL,
    "Outflow VSS Conc (Tank 0)"   REAL,
    "useAeration (Tank 0)"        INTEGER,
    "Aeration Rate (Tank 0)"      REAL,
    "Biosolids Fraction (Tank 0)" REAL,
    "useRecycle (Tank 0)"         INTEGER,
    "Recycle Flow (Tank 0)"       REAL,
    "useRemove (Tank 0)"          INTEGER,
    "Remove Flow (Tank 0)"        REAL,
    "Sludge Conc (Tank 0)"        REAL,
    "Type (Tank 1)"               INTEGER,
    "Area (Tank 1)"               REAL,
    "Depth (Tank 1)"              REAL,
    "Outflow VSS Conc (Tank 1)"   REAL,
    "useAeration (Tank 1)"        INTEGER,
    "Aeration Rate (Tank 1)"      REAL,
    "Biosolids Fraction (Tank 1)" REAL,
    "useRecycle (Tank 1)"         INTEGER,
    "Recycle Flow (Tank 1)"       REAL,
    "useRemove (Tank 1)"          INTEGER,
    "Remove Flow (Tank 1)"        REAL,
    "Sludge Conc (Tank 1)"        REAL,
    "Type (Tank 2)"               INTEGER,
    "Area (Tank 2)"               REAL,
    "Depth (Tank 2)"              REAL,
    "Outflow VSS Conc (Tank 2)"   REAL,
    "useAeration (Tank 2)"        INTEGER,
    "Aeration Rate (Tank 2)"      REAL,
    "Biosolids Fraction (Tank 2)" REAL,
    "useRecycle (Tank 2)"         INTEGER,
    "Recycle Flow (Tank 2)"       REAL,
    "useRemove (Tank 2)"          INTEGER,
    "Remove Flow (Tank 2)"        REAL,
    "Sludge Conc (Tank 2)"        REAL,
    "Location"                    TEXT,
    "Notes"                       TEXT,
    "Source"                      TEXT,
    "Water Temperature"           REAL,
    "pH"                          REAL,
    "Biodegradation Theta"        REAL
);

-- Look-ups by exact name and by name in lower case. The folded key is the name in lower case
-- when it is printable ASCII, and '*' for any other name, whose lower case the program works out.
CREATE INDEX "Chemicals by name" ON "Chemicals" ("Name");
CREATE INDEX "Chemicals by folded name" ON "Chemicals" ((CASE WHEN "Name" GLOB '*[^ -~]*' THEN '*' ELSE lower("Name") END));
CREATE INDEX "Systems by name" ON "Systems" ("Name");
CREATE INDEX "Systems by folded name" ON "Systems" ((CASE WHEN "Name" GLOB '*[^ -~]*' THEN '*' ELSE lower("Name") END));
-- A name of printable ASCII is stored once in any letter case, even when two programs write at
-- once; names in other alphabets are checked by the program under its write lock.
CREATE UNIQUE INDEX "Chemicals by unique name" ON "Chemicals" (lower("Name")) WHERE "Name" NOT GLOB '*[^ -~]*';
CREATE UNIQUE INDEX "Systems by unique name" ON "Systems" (lower("Name")) WHERE "Name" NOT GLOB '*[^ -~]*';
