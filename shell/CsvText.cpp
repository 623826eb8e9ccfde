// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvText.h"

#include <QStringDecoder>

namespace CsvText {

QString cell(const QString& text)
{
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       text.contains(QLatin1Char(';')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString row(const QStringList& cells)
{
    QStringList written;
    written.reserve(cells.size());
    for (const QString& c : cells)
        written << cell(c);
    return written.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

namespace {

// The separator: a comma, or ";" when the header row (up to its first line end outside quotes)
// holds a semicolon and no comma, as spreadsheets save where the comma is the decimal sign.
QChar separatorOf(const QString& text)
{
    bool quoted = false;
    bool comma = false;
    bool semicolon = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            comma = true;
        else if (!quoted && c == QLatin1Char(';'))
            semicolon = true;
    }
    return !comma && semicolon ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace

QString read(const QByteArray& bytes, QList<Record>& records, QChar* usedSeparator)
{
    records.clear();
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError())
        return QStringLiteral("The file is not UTF-8 text.");
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QChar separator = separatorOf(text);
    if (usedSeparator)
        *usedSeparator = separator;

    int line = 1;
    Record current{line, {}};
    QString field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the current field was quoted (only the separator or a line end
                            // may follow its closing quote)
    bool fieldStarted = false;
    const auto endField = [&] {
        current.cells << field;
        field.clear();
        wasQuoted = false;
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        endField();
        if (!(current.cells.size() == 1 && current.cells.front().isEmpty()))
            records << current;
        current = Record{line, {}};
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord();
        } else if (c == QLatin1Char('"')) {
            if (fieldStarted || wasQuoted)
                return QStringLiteral("Line %1: a quote stands inside a field that does not "
                                      "begin with one.")
                    .arg(line);
            quoted = true;
            wasQuoted = true;
            fieldStarted = true;
        } else {
            if (wasQuoted)
                return QStringLiteral("Line %1: text follows the closing quote of a field.")
                    .arg(line);
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        return QStringLiteral("Line %1: a quoted field is never closed.").arg(current.line);
    endRecord();
    return {};
}

} // namespace CsvText
