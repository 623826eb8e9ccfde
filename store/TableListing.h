// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every stored row of the chemical or plant table with the columns that the Database window
// lists: the name, the type and the key properties. The columns of both tables are defined in
// one place (TableListing.cpp); a column added there is read, listed, sorted and copied without
// any other change.

#include "store/ModelDatabase.h"
#include "store/TableTransfer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace TableListing {

using TableTransfer::Table;

enum class Kind { Text, Number };

struct Column {
    QString heading; // as the window shows it, with its unit
    Kind kind = Kind::Number;
    bool filtered = false; // the name filter looks for its text in this column
};

// The table's listed columns, in the order shown.
QList<Column> Columns(Table table);

// The listed values, held column by column: a text column's texts, a number column's numbers as
// stored (NaN where the row has no value: a column that its type or choices do not use).
struct Listing {
    QList<Column> columns;
    std::vector<QStringList> texts;           // per column; empty for a number column
    std::vector<std::vector<double>> numbers; // per column; empty for a text column
    std::vector<qint64> rowids;               // each row's own rowid, which tells rows apart
    int rowCount() const { return texts.empty() ? 0 : int(texts.front().size()); }
    // The first column is the name.
    const QString& name(int row) const { return texts.front()[row]; }
    qint64 rowid(int row) const { return rowids[std::size_t(row)]; }
    // The rows whose name is exactly this one (a file without the unique index may hold two).
    int rowsNamed(const QString& name) const { return int(texts.front().count(name)); }
};

// Reads every row in table order. A damaged name or a failed read gives an empty listing and
// the status that says why.
QResult<Listing> Read(ModelDatabase& db, Table table);

} // namespace TableListing
