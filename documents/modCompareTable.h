// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comparison of 2 to 6 computed simulations side by side: one row per field, one column per
// simulation. The inputs that differ between the simulations come first, then the inputs that
// are the same in all, then the results (removal per route, totals, and the assessment figures:
// effluent, sludge and receiving-water concentrations). A column may also be shown as its
// difference to the first column, absolute or relative. The Compare window and
// `fendra-cli compare` build the same table here and write the same file.

#include "core/QResult.h"
#include "documents/modSimDocument.h"
#include "model/SimulationState.h"
#include "model/modAssessment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace modCompareTable {

inline constexpr int LeastSimulations = 2;
inline constexpr int MostSimulations = 6;

// One computed simulation of a comparison.
struct Simulation {
    QString label;                     // the column heading: a document's name, or the current one
    modSimDocument::Document document; // its inputs, as a document holds them
    PlantRecord plant;                 // the computed plant
    MassBalanceTotals totals;          // the computed totals
};

// The current simulation of a state, which has been computed; sources says how its chemical and
// plant compare with their stored rows. The table names a chemical or plant that differs from its
// stored entry, or is not in the database, with those words after its name, a document's as it
// saved them.
Simulation FromState(const SimulationState& state, const QString& label,
                     const modSimDocument::Sources& sources = {});

// The simulation of a document, computed now from its inputs (the results it saved are not
// used); on failure one sentence says why it could not be computed (FailureKind::ImpossibleValue,
// as for a value that breaks a rule).
QResult<Simulation> FromDocument(const modSimDocument::Document& document, const QString& label);
// Reads the document file at path and computes it; the label is the file's name without its
// extension. On failure one sentence naming the file: FailureKind::Failed for a document that
// cannot be read, FailureKind::ImpossibleValue for one whose values or computation fail.
QResult<Simulation> FromFile(const QString& path);

// Column headings that tell the simulations apart: a label met before gets " (2)", " (3)", ...
QStringList DistinctLabels(const QStringList& labels);

enum class Section {
    DifferingInput, // an input that is not the same in every simulation (highlighted)
    SameInput,      // an input that every simulation shares
    Result
};
// The heading of a section's rows, as the window and the printed page show it.
QString SectionTitle(Section section);

// One value of a row: a number, a text (a name, a tank type, yes or no) or nothing, when the
// simulation has no such field (another chemical type, a tank it does not have).
struct Cell {
    enum class Kind { None, Number, Text } kind = Kind::None;
    double number = 0;
    QString text; // the text of a text cell; of a number, the form the files write
};

struct Row {
    QString field; // "Area, tank 1", "Biodegradation"
    QString unit;  // "m²", "% of influent"; "" for none
    Section section = Section::SameInput;
    std::vector<Cell> cells; // one per simulation, in column order
};

struct Table {
    QStringList labels; // one per simulation, distinct
    double dilution = modAssessment::DefaultDilution;
    std::vector<Row> rows;
    // How many rows of each section, which follow each other in the order of Section.
    int differing = 0;
};

// The table of the simulations (2 to MostSimulations; fewer or more give what they give) with
// the receiving-water figures at the dilution given (at least LeastDilution).
Table Build(const std::vector<Simulation>& simulations,
            double dilution = modAssessment::DefaultDilution);

// The difference of each column to the first.
enum class Difference { None, Absolute, Relative };

// The difference of column (1 or more) to column 0 in a row of numbers: absolute in the row's
// unit, relative in % of the first column. False when there is none: a text row, a cell without
// a number, or a relative difference to zero of a non-zero value.
bool DifferenceOf(const Row& row, int column, Difference kind, double& value);

// The table as rows of texts, the heading first: field, unit, then each simulation's column,
// followed, when differences are asked for, by its difference to the first column. Numbers in
// the files' forms: inputs in the shortest form that reads back to the same single, results
// and differences in at most 7 significant digits.
std::vector<QStringList> TextRows(const Table& table, Difference difference = Difference::None);
// The heading of the difference column of a simulation.
QString DifferenceHeading(const QString& label, Difference kind);

// The table as a CSV file (RFC 4180, UTF-8, LF line ends; text cells guarded against
// spreadsheet formulas) and as tab-separated text for the clipboard (tabs and line ends in a
// text replaced by blanks).
QByteArray ToCsv(const Table& table, Difference difference = Difference::None);
QString ToTabText(const Table& table, Difference difference = Difference::None);

} // namespace modCompareTable
