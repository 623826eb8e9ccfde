// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-separated text of the program's own tables (RFC 4180, UTF-8): writing cells and rows,
// and reading files back, also as a spreadsheet saves them: with a UTF-8 byte-order mark, CR LF
// line ends, ";" as separator when the header row holds no comma, and quoted fields.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace CsvText {

// A cell as written: in double quotes, inner quotes doubled, when it holds a comma, a quote, a
// line end or a leading or trailing blank; as it is otherwise.
QString cell(const QString& text);
// One row: the cells joined by commas, ended by CR LF.
QString row(const QStringList& cells);

struct Record {
    int line = 0; // line of the file on which the record starts, from 1
    QStringList cells;
};

// Splits a file into records; the first is the header. Lines that hold nothing are skipped.
// Returns "" or a sentence naming the line where the text cannot be read (not UTF-8, a quote
// that is never closed, a quote inside an unquoted field). separator, when given, receives the
// separator the file uses (',' or ';').
QString read(const QByteArray& bytes, QList<Record>& records, QChar* separator = nullptr);

} // namespace CsvText
