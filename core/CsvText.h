// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-separated text of the program's own tables (RFC 4180, UTF-8): writing cells and rows,
// and reading files back, also as a spreadsheet saves them: with a UTF-8 byte-order mark, CR LF
// line ends, ";" as separator when the header row holds no comma, and quoted fields.

#include "core/QResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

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

// Reads a file one record at a time, so that a large file is never held as cells all at once;
// the first record is the header. Lines that hold nothing are skipped. Read from a device, only
// a piece of the file is held at a time (about a megabyte, or one record when it is longer).
class Reader {
public:
    explicit Reader(const QByteArray& bytes);
    // Reads the device from where it stands; the device must outlive the reader.
    explicit Reader(QIODevice& device);
    // The separator the file uses: ',' or ';' (when the header holds a ';' and no comma).
    QChar separator() const { return m_separator; }
    // The next record; false at the end of the file or when the text cannot be read further
    // (then problem() says why).
    bool next(Record& record);
    // "" or a sentence naming the line where the text cannot be read (not UTF-8, a quote that is
    // never closed, a quote inside an unquoted field).
    const QString& problem() const { return m_problem; }

private:
    // Makes sure the text from m_at holds a whole record (a line end outside quotes) or the rest
    // of the file; false when the device cannot be read or its bytes are not UTF-8.
    bool fill();
    bool readPiece();

    QIODevice* m_device = nullptr;
    QByteArray m_carry;  // the start of a UTF-8 sequence the last piece cut off
    bool m_atEnd = true; // the rest of the file is in m_text
    // How far the search for the end of the record that starts at m_scanStart has come, and
    // whether it stands inside quotes there.
    qsizetype m_scanStart = -1;
    qsizetype m_scanned = 0;
    bool m_scanQuoted = false;
    QString m_text;
    qsizetype m_at = 0;
    int m_line = 1;
    QChar m_separator = QLatin1Char(',');
    QString m_problem;
};

// Splits a whole file into records; the first is the header. Fails with the reader's problem.
// separator, when given, receives the separator the file uses (',' or ';').
QResult<> read(const QByteArray& bytes, QList<Record>& records, QChar* separator = nullptr);

} // namespace CsvText
