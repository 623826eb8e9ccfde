// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of measured removals: CSV (RFC 4180, UTF-8, a header row, "." decimals; also as a
// spreadsheet saves it with ";"), its columns matched by name:
//   chemical, plant        stored names (the name rules apply)
//   sample                 a free label (a date, a campaign)
//   influent_g_m3, effluent_g_m3   both above zero, or
//   removal_pct            -100 to 100; with the concentrations it must agree with theirs
//                          within 0.5 percentage points
//   sludge_mg_kg_vss       the chemical on the wasted sludge's solids, mg/kg VSS (optional)
//   temperature_C          the mixed liquor's at sampling, 0 to 40 (optional)
//   source                 where the measurement comes from (free text)
// Every row is checked as an import row is: a refused row names its line, column and reason,
// and nothing is computed from a file with a refused row.

#include "core/QResult.h"
#include "model/SimulationRecords.h"
#include "store/TableTransfer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class ModelDatabase;

namespace MeasurementsFile {

inline constexpr std::array<const char*, 9> Columns = {
    "chemical",         "plant",         "sample", "influent_g_m3", "effluent_g_m3", "removal_pct",
    "sludge_mg_kg_vss", "temperature_C", "source"};

// One row as read and checked.
struct Row {
    int line = 0;
    QString chemical, plant; // tidy
    QString sample, source;
    double removal_pct = 0; // measured: from the concentrations when they are given
    std::optional<double> influent_gm3, effluent_gm3, sludge_mgkgVSS, temperature_C;
    QStringList cells; // the row's own cells, in the file's column order
};

struct Table {
    QStringList header; // the file's columns, in its order
    QList<Row> rows;
    QList<TableTransfer::Refusal> refusals; // when not empty, nothing is to be computed
};

// Checks the text of a measurements file.
Table Parse(const QByteArray& bytes);

// Reads the file at path (a regular file within the input size limit) and checks it; fails only
// when the file cannot be read.
QResult<Table> Read(const QString& path);

// The stored chemicals and plants the rows name, each loaded once and prepared for the
// computation by the one loader of stored rows. A row whose chemical or plant is not stored, or
// cannot be computed, is refused with its line and the column "chemical" or "plant".
struct Stored {
    std::vector<ChemicalRecord> chemicals; // prepared
    std::vector<PlantRecord> plants;       // prepared
    // For each row of the table: its chemical's and plant's index in the lists above.
    std::vector<std::pair<std::size_t, std::size_t>> ofRow;
    QList<TableTransfer::Refusal> refusals;
    QResult<> status; // a failure of the database to give a row
};
Stored LoadStored(ModelDatabase& db, const Table& table);

// "2 rows refused; nothing was computed.", or that the file was refused when it could not be read
// as a whole.
QString RefusalSummary(const QList<TableTransfer::Refusal>& refusals);

} // namespace MeasurementsFile
