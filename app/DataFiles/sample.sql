-- SPDX-License-Identifier: GPL-3.0-or-later
-- Sample content of the shipped model database: chemicals of the three data types, with
-- biodegradation given either as half-lives or as a ready-test result, two ionisable
-- pharmaceuticals and a musk with measured sorption coefficients, and four treatment plants.
--
-- Chemical properties are measured values at 25 C from the handbooks named beside each row:
--   [CRC]  CRC Handbook of Chemistry and Physics (water solubility, vapour pressure, molar mass)
--   [HLH]  C. Hansch, A. Leo, D. Hoekman, Exploring QSAR: Hydrophobic, Electronic and Steric
--          Constants, American Chemical Society, 1995 (log Kow)
--   [HEF]  P.H. Howard (ed.), Handbook of Environmental Fate and Exposure Data for Organic
--          Chemicals, Lewis Publishers (Henry's law constants, biodegradability)
-- A ready-test value is the percentage of degradation in a 28-day OECD 301 test; where a
-- compound is only reported as "readily" or "not readily" biodegradable, the value is a
-- representative one inside that class. Half-lives (h, in 2000 g/m3 MLSS, in the order primary
-- clarifier, aeration vessel, settling tank, aerated lagoon, facultative lagoon) are estimates for
-- the compound's biodegradability class; 1E+11 stands for no biodegradation.
-- Dimensionless partition coefficients: Kaw = H / (R T) with R T = 2479 Pa.m3/mol at 25 C;
-- solids-water Ksw = Kd (L/kg) x biosolids density (1 kg/L).

INSERT INTO "Chemicals" ("Name", "Type", "MolarMass", "DataTemperature_C", "WaterSolubility_g",
    "VapourPressure", "logKow", "Kaw", "Ksw", "Kwa", "Ksa", "UseReadyTest", "ReadyTestValue",
    "HalfLife_h(Primary)", "HalfLife_h(Aeration)", "HalfLife_h(Settling)",
    "HalfLife_h(LagoonAerated)", "HalfLife_h(LagoonFacultative)")
VALUES
-- Toluene: solubility 526 g/m3, vapour pressure 3800 Pa [CRC]; log Kow 2.73 [HLH];
-- readily biodegradable [HEF].
('Toluene', 1, 92.14, 25, 526, 3800, 2.73, 0, 0, 0, 0, 1, 80, 0, 0, 0, 0, 0),
-- Benzene: solubility 1780 g/m3, vapour pressure 12700 Pa [CRC]; log Kow 2.13 [HLH];
-- readily biodegradable by acclimated sludge [HEF].
('Benzene', 1, 78.11, 25, 1780, 12700, 2.13, 0, 0, 0, 0, 0, -1, 10, 1, 1, 200, 1200),
-- Chloroform: solubility 7950 g/m3, vapour pressure 26200 Pa [CRC]; log Kow 1.97 [HLH];
-- not biodegraded aerobically [HEF].
('Chloroform', 1, 119.38, 25, 7950, 26200, 1.97, 0, 0, 0, 0, 0, -1, 1E+11, 1E+11, 1E+11, 1E+11, 1E+11),
-- Tetrachloroethylene: solubility 206 g/m3, vapour pressure 2460 Pa [CRC]; log Kow 3.40 [HLH];
-- not biodegraded aerobically [HEF].
('Tetrachloroethylene', 1, 165.83, 25, 206, 2460, 3.40, 0, 0, 0, 0, 0, -1, 1E+11, 1E+11, 1E+11, 1E+11, 1E+11),
-- Naphthalene: solubility 31 g/m3, vapour pressure 11.3 Pa [CRC]; log Kow 3.30 [HLH];
-- biodegraded after acclimation, between the ready-test classes [HEF].
('Naphthalene', 1, 128.17, 25, 31, 11.3, 3.30, 0, 0, 0, 0, 1, 50, 0, 0, 0, 0, 0),
-- Phenanthrene: solubility 1.15 g/m3, vapour pressure 0.0161 Pa [CRC]; log Kow 4.46 [HLH];
-- slowly biodegraded [HEF].
('Phenanthrene', 1, 178.23, 25, 1.15, 0.0161, 4.46, 0, 0, 0, 0, 0, -1, 300, 30, 30, 6000, 36000),
-- gamma-Hexachlorocyclohexane (lindane): solubility 7.3 g/m3, vapour pressure 0.0056 Pa [CRC];
-- log Kow 3.72 [HLH]; persistent in aerobic treatment [HEF].
('Lindane', 1, 290.83, 25, 7.3, 0.0056, 3.72, 0, 0, 0, 0, 0, -1, 1E+11, 1E+11, 1E+11, 1E+11, 1E+11),
-- Phenol: solubility 82800 g/m3, vapour pressure 47 Pa [CRC]; log Kow 1.46 [HLH];
-- readily biodegradable [HEF].
('Phenol', 1, 94.11, 25, 82800, 47, 1.46, 0, 0, 0, 0, 1, 90, 0, 0, 0, 0, 0),
-- 1,4-Dichlorobenzene: solubility 80 g/m3, vapour pressure 232 Pa [CRC]; log Kow 3.44 [HLH];
-- not readily biodegradable, slowly degraded by acclimated sludge [HEF].
('1,4-Dichlorobenzene', 1, 147.00, 25, 80, 232, 3.44, 0, 0, 0, 0, 1, 30, 0, 0, 0, 0, 0),
-- C12 linear alkylbenzene sulfonate, sodium salt: a salt without measurable volatility, so Kaw is
-- set negligibly small; Kd to activated sludge of the order of 3000 L/kg, as used in the published
-- risk assessments of LAS (HERA project); readily biodegradable in OECD 301 tests.
('Linear alkylbenzene sulfonate (C12)', 2, 348.48, 25, 0, 0, 0, 1E-09, 3000, 0, 0, 1, 80, 0, 0, 0, 0, 0),
-- 17alpha-Ethinylestradiol: H = 8.0E-07 Pa.m3/mol gives Kaw = 3.2E-10; Kd to secondary sludge
-- 349 L/kg (T.A. Ternes et al., Water Research 38 (2004) 4075-4084); not readily biodegradable.
('17alpha-Ethinylestradiol', 2, 296.40, 25, 0, 0, 0, 3.2E-10, 349, 0, 0, 0, -1, 300, 30, 30, 6000, 36000),
-- Carbon tetrachloride: H = 2800 Pa.m3/mol [HEF] gives Kaw = 1.13, so Kwa = 0.885; Koc 71 L/kg
-- [HEF] with an organic-carbon fraction of 0.3 in biosolids gives Ksw = 21, so Ksa = Ksw / Kaw
-- = 18.6; not biodegraded aerobically [HEF].
('Carbon tetrachloride', 3, 153.82, 25, 0, 0, 0, 0, 0, 0.885, 18.6, 0, -1, 1E+11, 1E+11, 1E+11, 1E+11, 1E+11),
-- Trichloroethylene: H = 1000 Pa.m3/mol [HEF] gives Kaw = 0.403, so Kwa = 2.48; Koc 94 L/kg
-- [HEF] with an organic-carbon fraction of 0.3 gives Ksw = 28, so Ksa = 69.5; no degradation in
-- ready tests [HEF].
('Trichloroethylene', 3, 131.39, 25, 0, 0, 0, 0, 0, 2.48, 69.5, 1, 0, 0, 0, 0, 0, 0);

-- Treatment plants. Design values are typical ones from the ranges of G. Tchobanoglous, F.L.
-- Burton, H.D. Stensel, Wastewater Engineering: Treatment and Reuse, 4th ed., McGraw-Hill, 2003
-- ([WE]). Biosolids Fraction is the share of the tank volume taken by biosolids: the tank's VSS
-- concentration (g/m3) divided by 1E+06 g/m3 (biosolids density 1000 kg/m3).
-- Liquid- and gas-side mass transfer coefficients of 0.05 and 5 m/h are typical of quiescent
-- to gently mixed surfaces.

-- Original System: conventional activated sludge, 1000 m3/h (24000 m3/d).
-- Tank 0, primary clarifier: overflow rate 1.67 m/h [WE] gives 600 m2, depth 4 m (2.4 h);
--   effluent VSS 60 g/m3 (60 % solids removal [WE]); primary sludge 0.5 % of the flow at
--   18000 g/m3 VSS wasted.
-- Tank 1, aeration vessel: 1500 m2 x 4.5 m (6.8 h on the influent), MLVSS 2500 g/m3 [WE],
--   diffused air 6000 m3/h (6 m3 of air per m3 of wastewater [WE]).
-- Tank 2, secondary settler: overflow rate 1 m/h [WE] gives 1000 m2, depth 4 m; effluent VSS
--   15 g/m3; return sludge 50 % of the influent at 7500 g/m3 (MLVSS x (1 + R) / R); wasting 1 %
--   of the influent, for a sludge age of about 8 days.
INSERT INTO "Systems" ("Name", "Number of Tanks", "Influent Flow", "Influent VSS Conc",
    "MTC Liquid", "MTC Gas",
    "Type (Tank 0)", "Area (Tank 0)", "Depth (Tank 0)", "Outflow VSS Conc (Tank 0)",
    "useAeration (Tank 0)", "Aeration Rate (Tank 0)", "Biosolids Fraction (Tank 0)",
    "useRecycle (Tank 0)", "Recycle Flow (Tank 0)", "useRemove (Tank 0)", "Remove Flow (Tank 0)",
    "Sludge Conc (Tank 0)",
    "Type (Tank 1)", "Area (Tank 1)", "Depth (Tank 1)", "Outflow VSS Conc (Tank 1)",
    "useAeration (Tank 1)", "Aeration Rate (Tank 1)", "Biosolids Fraction (Tank 1)",
    "useRecycle (Tank 1)", "Recycle Flow (Tank 1)", "useRemove (Tank 1)", "Remove Flow (Tank 1)",
    "Sludge Conc (Tank 1)",
    "Type (Tank 2)", "Area (Tank 2)", "Depth (Tank 2)", "Outflow VSS Conc (Tank 2)",
    "useAeration (Tank 2)", "Aeration Rate (Tank 2)", "Biosolids Fraction (Tank 2)",
    "useRecycle (Tank 2)", "Recycle Flow (Tank 2)", "useRemove (Tank 2)", "Remove Flow (Tank 2)",
    "Sludge Conc (Tank 2)")
VALUES ('Original System', 3, 1000, 150, 0.05, 5,
    0, 600, 4, 60, 0, 0, 0.00015, 0, 0, 1, 0.005, 18000,
    1, 1500, 4.5, 2500, 1, 6000, 0.0025, 0, 0, 0, 0, 0,
    2, 1000, 4, 15, 0, 0, 0.001, 1, 0.5, 1, 0.01, 7500);

-- Aerated Lagoon: 1000 m3/h through one aerated lagoon, 4 days of retention [WE]: 32000 m2 x 3 m;
-- suspended solids in the lagoon and its effluent 150 g/m3 VSS [WE]; diffused air 10000 m3/h; no
-- sludge wasted.
INSERT INTO "Systems" ("Name", "Number of Tanks", "Influent Flow", "Influent VSS Conc",
    "MTC Liquid", "MTC Gas",
    "Type (Tank 0)", "Area (Tank 0)", "Depth (Tank 0)", "Outflow VSS Conc (Tank 0)",
    "useAeration (Tank 0)", "Aeration Rate (Tank 0)", "Biosolids Fraction (Tank 0)",
    "useRecycle (Tank 0)", "Recycle Flow (Tank 0)", "useRemove (Tank 0)", "Remove Flow (Tank 0)",
    "Sludge Conc (Tank 0)")
VALUES ('Aerated Lagoon', 1, 1000, 150, 0.05, 5,
    3, 32000, 3, 150, 1, 10000, 0.00015, 0, 0, 0, 0, 0);

-- Facultative Lagoon: a small community's 200 m3/h (4800 m3/d) through one unaerated lagoon of
-- 30 days [WE]: 80000 m2 x 1.8 m; effluent VSS 60 g/m3 (mostly algae), 100 g/m3 in the lagoon;
-- no sludge wasted.
INSERT INTO "Systems" ("Name", "Number of Tanks", "Influent Flow", "Influent VSS Conc",
    "MTC Liquid", "MTC Gas",
    "Type (Tank 0)", "Area (Tank 0)", "Depth (Tank 0)", "Outflow VSS Conc (Tank 0)",
    "useAeration (Tank 0)", "Aeration Rate (Tank 0)", "Biosolids Fraction (Tank 0)",
    "useRecycle (Tank 0)", "Recycle Flow (Tank 0)", "useRemove (Tank 0)", "Remove Flow (Tank 0)",
    "Sludge Conc (Tank 0)")
VALUES ('Facultative Lagoon', 1, 200, 150, 0.05, 5,
    4, 80000, 1.8, 60, 0, 0, 0.0001, 0, 0, 0, 0, 0);

-- Extended Aeration Plant: 500 m3/h without primary clarifier.
-- Tank 0, aeration vessel: 2500 m2 x 4 m (20 h on the influent [WE]), MLVSS 3000 g/m3, diffused
--   air 5000 m3/h.
-- Tank 1, secondary settler: 600 m2 x 3.5 m; effluent VSS 10 g/m3; return sludge 100 % of the
--   influent at 6000 g/m3; wasting 1 % of the influent, for a sludge age of about 35 days [WE].
INSERT INTO "Systems" ("Name", "Number of Tanks", "Influent Flow", "Influent VSS Conc",
    "MTC Liquid", "MTC Gas",
    "Type (Tank 0)", "Area (Tank 0)", "Depth (Tank 0)", "Outflow VSS Conc (Tank 0)",
    "useAeration (Tank 0)", "Aeration Rate (Tank 0)", "Biosolids Fraction (Tank 0)",
    "useRecycle (Tank 0)", "Recycle Flow (Tank 0)", "useRemove (Tank 0)", "Remove Flow (Tank 0)",
    "Sludge Conc (Tank 0)",
    "Type (Tank 1)", "Area (Tank 1)", "Depth (Tank 1)", "Outflow VSS Conc (Tank 1)",
    "useAeration (Tank 1)", "Aeration Rate (Tank 1)", "Biosolids Fraction (Tank 1)",
    "useRecycle (Tank 1)", "Recycle Flow (Tank 1)", "useRemove (Tank 1)", "Remove Flow (Tank 1)",
    "Sludge Conc (Tank 1)")
VALUES ('Extended Aeration Plant', 2, 500, 150, 0.05, 5,
    1, 2500, 4, 3000, 1, 5000, 0.003, 0, 0, 0, 0, 0,
    2, 600, 3.5, 10, 0, 0, 0.001, 1, 1, 1, 0.01, 6000);

-- What identifies each chemical and where its values came from, as the comments above say.
UPDATE "Chemicals" SET "Source(MolarMass)" = 'CRC Handbook of Chemistry and Physics';
UPDATE "Chemicals" SET "Source(WaterSolubility_g)" = 'measured, 25 C; CRC Handbook of Chemistry and Physics',
    "Source(VapourPressure)" = 'measured, 25 C; CRC Handbook of Chemistry and Physics',
    "Source(logKow)" = 'measured; Exploring QSAR: Hydrophobic, Electronic and Steric Constants, ACS, 1995'
    WHERE "Type" = 1;
UPDATE "Chemicals" SET "Source(ReadyTestValue)" = 'representative value of its class in 28-day OECD 301 tests; Handbook of Environmental Fate and Exposure Data for Organic Chemicals'
    WHERE "UseReadyTest" = 1;
UPDATE "Chemicals" SET "Source(HalfLife_h)" = 'estimated for its biodegradability class (Handbook of Environmental Fate and Exposure Data for Organic Chemicals); 1E+11 h: not biodegraded'
    WHERE "UseReadyTest" = 0;
UPDATE "Chemicals" SET "CAS" = '108-88-3', "SMILES" = 'Cc1ccccc1' WHERE "Name" = 'Toluene';
UPDATE "Chemicals" SET "CAS" = '71-43-2', "SMILES" = 'c1ccccc1' WHERE "Name" = 'Benzene';
UPDATE "Chemicals" SET "CAS" = '67-66-3', "SMILES" = 'ClC(Cl)Cl' WHERE "Name" = 'Chloroform';
UPDATE "Chemicals" SET "CAS" = '127-18-4', "SMILES" = 'ClC(Cl)=C(Cl)Cl'
    WHERE "Name" = 'Tetrachloroethylene';
UPDATE "Chemicals" SET "CAS" = '91-20-3', "SMILES" = 'c1ccc2ccccc2c1' WHERE "Name" = 'Naphthalene';
UPDATE "Chemicals" SET "CAS" = '85-01-8', "SMILES" = 'c1ccc2c(c1)ccc1ccccc12'
    WHERE "Name" = 'Phenanthrene';
UPDATE "Chemicals" SET "CAS" = '58-89-9', "SMILES" = 'ClC1C(Cl)C(Cl)C(Cl)C(Cl)C1Cl',
    "Notes" = 'gamma isomer of hexachlorocyclohexane' WHERE "Name" = 'Lindane';
UPDATE "Chemicals" SET "CAS" = '108-95-2', "SMILES" = 'Oc1ccccc1' WHERE "Name" = 'Phenol';
UPDATE "Chemicals" SET "CAS" = '106-46-7', "SMILES" = 'Clc1ccc(Cl)cc1'
    WHERE "Name" = '1,4-Dichlorobenzene';
UPDATE "Chemicals" SET "CAS" = '25155-30-0', "SMILES" = 'CCCCCCCCCCCCc1ccc(cc1)S(=O)(=O)[O-].[Na+]',
    "Notes" = 'sodium salt; a salt without measurable volatility',
    "Source(Kaw)" = 'default: negligibly small for a salt',
    "Source(Ksw)" = 'Kd to activated sludge, published risk assessments of LAS (HERA project)',
    "Source(ReadyTestValue)" = 'readily biodegradable in OECD 301 tests'
    WHERE "Name" = 'Linear alkylbenzene sulfonate (C12)';
UPDATE "Chemicals" SET "CAS" = '57-63-6',
    "Source(Kaw)" = 'estimated from H = 8.0E-07 Pa.m3/mol',
    "Source(Ksw)" = 'measured Kd to secondary sludge, Water Research 38 (2004) 4075-4084',
    "Source(HalfLife_h)" = 'estimated: not readily biodegradable'
    WHERE "Name" = '17alpha-Ethinylestradiol';
UPDATE "Chemicals" SET "CAS" = '56-23-5', "SMILES" = 'ClC(Cl)(Cl)Cl',
    "Source(Kwa)" = 'estimated from H = 2800 Pa.m3/mol (Handbook of Environmental Fate and Exposure Data)',
    "Source(Ksa)" = 'estimated: Ksw from Koc 71 L/kg with 0.3 organic carbon in biosolids, divided by Kaw'
    WHERE "Name" = 'Carbon tetrachloride';
UPDATE "Chemicals" SET "CAS" = '79-01-6', "SMILES" = 'ClC=C(Cl)Cl',
    "Source(Kwa)" = 'estimated from H = 1000 Pa.m3/mol (Handbook of Environmental Fate and Exposure Data)',
    "Source(Ksa)" = 'estimated: Ksw from Koc 94 L/kg with 0.3 organic carbon in biosolids, divided by Kaw',
    "Source(ReadyTestValue)" = 'no degradation in ready tests (Handbook of Environmental Fate and Exposure Data)'
    WHERE "Name" = 'Trichloroethylene';

-- The plants are examples of typical design, not plants at a place.
UPDATE "Systems" SET "Location" = 'example (typical design)',
    "Source" = 'typical design values from Wastewater Engineering: Treatment and Reuse, 4th ed., 2003';
UPDATE "Systems" SET "Notes" = 'conventional activated sludge: primary clarifier, aeration vessel, secondary settler; sludge age about 8 days'
    WHERE "Name" = 'Original System';
UPDATE "Systems" SET "Notes" = 'one aerated lagoon of 4 days; no sludge wasted' WHERE "Name" = 'Aerated Lagoon';
UPDATE "Systems" SET "Notes" = 'one unaerated lagoon of 30 days for a small community; no sludge wasted'
    WHERE "Name" = 'Facultative Lagoon';
UPDATE "Systems" SET "Notes" = 'aeration vessel and secondary settler without primary clarifier; sludge age about 35 days'
    WHERE "Name" = 'Extended Aeration Plant';

-- Two ionisable pharmaceuticals and a polycyclic musk, with the optional inputs that describe
-- them: the acids' dissociation and pKa (their ions stay in the water at the plant's pH) and the
-- sorption coefficients measured on secondary activated sludge, which replace the estimate from
-- Kow. Every value's source is in its source text; values at 25 C. The enthalpy of the Henry's
-- law constant, the ion drop and the biodegradation temperature are not given: their defaults
-- apply (40 kJ/mol, 3.5 log units, the data temperature).
--   [TER] T.A. Ternes, N. Herrmann, M. Bonerz, T. Knacker, H. Siegrist, A. Joss, A rapid method
--         to measure the solid-water distribution coefficient (Kd) for pharmaceuticals and musk
--         fragrances in sewage sludge, Water Research 38 (2004) 4075-4084 (secondary sludge)
--   [JOS] A. Joss et al., Biological degradation of pharmaceuticals in municipal wastewater
--         treatment: proposing a classification scheme, Water Research 40 (2006) 1686-1696
--   [BF]  H. Balk, R.A. Ford, Environmental risk assessment for the polycyclic musks AHTN and
--         HHCB in the EU, Toxicology Letters 111 (1999) 57-79
--   [PP]  PhysProp database, Syracuse Research Corporation (water solubility, pKa, estimated
--         vapour pressures)
-- Half-lives from a degradation rate constant kbiol (L/(g SS d)) of [JOS]: ln 2 / (kbiol x 2 g/L)
-- in the aeration vessel and settler; the primary clarifier, aerated and facultative lagoon in the
-- ratios of the Ready Test table (10, 200 and 1200 times the aeration vessel's).
-- Diclofenac: 296.15 g/mol; 2.37 g/m3 [PP]; 8.2E-06 Pa (estimated, [PP]); log Kow 4.51 [HLH];
-- an acid of pKa 4.15 [PP]; Kd 16 L/kg [TER]; kbiol below 0.1 [JOS]: 83 h or more, taken as 100 h.
-- Ibuprofen: 206.28 g/mol; 21 g/m3 [PP]; 0.0248 Pa (estimated, [PP]); log Kow 3.97 [HLH]; an acid
-- of pKa 4.91 [PP]; Kd 7 L/kg [TER]; kbiol 9 to 35 [JOS]: 0.24 to 0.92 h, taken as 1 h.
-- HHCB (galaxolide): 258.4 g/mol; 1.75 g/m3, 0.0727 Pa and log Kow 5.9 [BF]; neutral; Kd 2400
-- L/kg [TER]; not readily biodegradable [BF]: the half-lives of that class.
INSERT INTO "Chemicals" ("Name", "Type", "MolarMass", "DataTemperature_C", "WaterSolubility_g",
    "VapourPressure", "logKow", "Kaw", "Ksw", "Kwa", "Ksa", "UseReadyTest", "ReadyTestValue",
    "HalfLife_h(Primary)", "HalfLife_h(Aeration)", "HalfLife_h(Settling)",
    "HalfLife_h(LagoonAerated)", "HalfLife_h(LagoonFacultative)",
    "Dissociation", "pKa", "SludgeKd_Lkg", "CAS", "SMILES", "Notes",
    "Source(MolarMass)", "Source(WaterSolubility_g)", "Source(VapourPressure)", "Source(logKow)",
    "Source(pKa)", "Source(SludgeKd_Lkg)", "Source(HalfLife_h)")
VALUES
('Diclofenac', 1, 296.15, 25, 2.37, 8.2E-06, 4.51, 0, 0, 0, 0, 0, -1,
    1000, 100, 100, 20000, 120000,
    1, 4.15, 16, '15307-86-5', 'OC(=O)Cc1ccccc1Nc1c(Cl)cccc1Cl',
    'the acid; anti-inflammatory drug, mostly ionised at the pH of sewage',
    'formula weight of C14H11Cl2NO2',
    'measured, 25 C; PhysProp database (Syracuse Research Corporation)',
    'estimated, 6.14E-08 mm Hg at 25 C; PhysProp database (Syracuse Research Corporation)',
    'measured; Exploring QSAR: Hydrophobic, Electronic and Steric Constants, ACS, 1995',
    'acid, pKa 4.15; PhysProp database (Syracuse Research Corporation); ion drop not measured (default)',
    'measured on secondary sludge; Ternes et al., Water Research 38 (2004) 4075-4084',
    'kbiol below 0.1 L/(g SS d), Joss et al., Water Research 40 (2006) 1686-1696: 100 h in the aeration vessel; other tanks in the ratios of the Ready Test table'),
('Ibuprofen', 1, 206.28, 25, 21, 0.0248, 3.97, 0, 0, 0, 0, 0, -1,
    10, 1, 1, 200, 1200,
    1, 4.91, 7, '15687-27-1', 'CC(C)Cc1ccc(cc1)C(C)C(=O)O',
    'the acid; anti-inflammatory drug, mostly ionised at the pH of sewage',
    'formula weight of C13H18O2',
    'measured, 25 C; PhysProp database (Syracuse Research Corporation)',
    'estimated, 1.86E-04 mm Hg at 25 C; PhysProp database (Syracuse Research Corporation)',
    'measured; Exploring QSAR: Hydrophobic, Electronic and Steric Constants, ACS, 1995',
    'acid, pKa 4.91; PhysProp database (Syracuse Research Corporation); ion drop not measured (default)',
    'measured on secondary sludge; Ternes et al., Water Research 38 (2004) 4075-4084',
    'kbiol 9 to 35 L/(g SS d), Joss et al., Water Research 40 (2006) 1686-1696: 1 h in the aeration vessel; other tanks in the ratios of the Ready Test table'),
('HHCB', 1, 258.4, 25, 1.75, 0.0727, 5.9, 0, 0, 0, 0, 0, -1,
    300, 30, 30, 6000, 36000,
    NULL, NULL, 2400, '1222-05-5', 'CC1COCC2=CC3=C(C=C12)C(C(C3(C)C)C)(C)C',
    'polycyclic musk (galaxolide); neutral',
    'formula weight of C18H26O',
    'measured; Balk and Ford, Toxicology Letters 111 (1999) 57-79',
    'measured; Balk and Ford, Toxicology Letters 111 (1999) 57-79',
    'measured; Balk and Ford, Toxicology Letters 111 (1999) 57-79',
    'neutral: no acid or base group',
    'measured on secondary sludge; Ternes et al., Water Research 38 (2004) 4075-4084',
    'not readily biodegradable (Balk and Ford, Toxicology Letters 111 (1999) 57-79): the half-lives of that class');
