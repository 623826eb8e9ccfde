// SPDX-License-Identifier: GPL-3.0-or-later
// A file read from a device a piece at a time gives the records, lines and separator that the
// same bytes give read whole, wherever a piece ends: inside a quoted field that spans lines,
// between the CR and LF of a line end, inside a character of several bytes.
#include "core/CsvText.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QList<CsvText::Record> readAll(CsvText::Reader& reader, QString& problem)
{
    QList<CsvText::Record> records;
    CsvText::Record r;
    while (reader.next(r))
        records << r;
    problem = reader.problem();
    return records;
}

TEST(CsvText, ADeviceReadInPiecesGivesWhatTheWholeTextGives)
{
    // Rows of every kind, more than a megabyte of them, so that pieces end everywhere.
    QByteArray text = "\xEF\xBB\xBFName;Notes;Value\r\n";
    for (int i = 0; text.size() < (3 << 20); ++i) {
        text += "Stoff \xC3\xA4\xE2\x82\xAC\xF0\x9F\x92\xA7 " + QByteArray::number(i) + ";";
        text +=
            i % 3 == 0 ? QByteArray("\"line one\r\nline \"\"two\"\"; end\"") : QByteArray("plain");
        text += ";" + QByteArray::number(i * 1.5) + (i % 5 == 0 ? "\n\n" : "\r\n");
    }
    for (const QByteArray& bytes : {text, text + "last;row;1", QByteArray("A,B\r\n1,2")}) {
        CsvText::Reader whole(bytes);
        QBuffer buffer;
        buffer.setData(bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        CsvText::Reader pieces(buffer);
        EXPECT_EQ(pieces.separator(), whole.separator());
        QString wholeProblem, piecesProblem;
        const QList<CsvText::Record> a = readAll(whole, wholeProblem);
        const QList<CsvText::Record> b = readAll(pieces, piecesProblem);
        EXPECT_EQ(wholeProblem, QString());
        EXPECT_EQ(piecesProblem, QString());
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].line, b[i].line) << i;
            ASSERT_EQ(a[i].cells, b[i].cells) << i;
        }
    }

    // Bytes that are not UTF-8, far into the file, and a quote never closed: the same sentence.
    for (const QByteArray& bad : {text + "x;\xC3(;1\r\n", text + "x;\"open;1\r\n"}) {
        QBuffer buffer;
        buffer.setData(bad);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        CsvText::Reader whole(bad), pieces(buffer);
        QString wholeProblem, piecesProblem;
        readAll(pieces, piecesProblem);
        readAll(whole, wholeProblem);
        EXPECT_FALSE(piecesProblem.isEmpty());
        EXPECT_EQ(piecesProblem, wholeProblem);
    }
}

} // namespace
