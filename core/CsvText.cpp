// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CsvText.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>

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
QChar separatorOf(QStringView text)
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

Reader::Reader(const QByteArray& bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    m_text = decode(bytes);
    if (decode.hasError()) {
        m_problem = QStringLiteral("The file is not UTF-8 text.");
        m_text.clear();
        return;
    }
    if (m_text.startsWith(QChar(0xFEFF)))
        m_at = 1;
    m_separator = separatorOf(QStringView(m_text).mid(m_at));
}

Reader::Reader(QIODevice& device) : m_device(&device), m_atEnd(false)
{
    if (!fill())
        return;
    if (m_text.startsWith(QChar(0xFEFF)))
        m_at = 1;
    m_separator = separatorOf(QStringView(m_text).mid(m_at));
}

namespace {

// The bytes read from a device at a time.
constexpr qint64 Piece = qint64(1) << 20;

// Where the last whole UTF-8 sequence of bytes ends: a sequence cut off by the end of a piece
// waits for the next one.
qsizetype wholeSequences(const QByteArray& bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(4, n); ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const qsizetype length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        return length > back ? n - back : n;
    }
    return n;
}

} // namespace

bool Reader::readPiece()
{
    QByteArray bytes = m_carry + m_device->read(Piece);
    m_carry.clear();
    if (bytes.isEmpty() && !m_device->atEnd()) {
        m_problem = QStringLiteral("The file cannot be read: %1.").arg(m_device->errorString());
        return false;
    }
    if (m_device->atEnd())
        m_atEnd = true;
    else {
        const qsizetype whole = wholeSequences(bytes);
        m_carry = bytes.mid(whole);
        bytes.truncate(whole);
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    m_text += decode(bytes);
    if (decode.hasError()) {
        m_problem = QStringLiteral("The file is not UTF-8 text.");
        return false;
    }
    return true;
}

bool Reader::fill()
{
    if (m_device == nullptr)
        return true;
    // A search that began at another record starts again from this one.
    if (m_scanStart != m_at) {
        m_scanStart = m_at;
        m_scanned = m_at;
        m_scanQuoted = false;
    }
    for (;;) {
        // A line end outside quotes, with the character after it read (a CR may be followed by
        // the LF of the same line end): the record is whole. What was searched stays searched
        // while pieces are added.
        for (; m_scanned + 1 < m_text.size(); ++m_scanned) {
            const QChar c = m_text[m_scanned];
            if (c == QLatin1Char('"'))
                m_scanQuoted = !m_scanQuoted;
            else if (!m_scanQuoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
                return true;
        }
        if (m_atEnd)
            return true;
        // What was read is let go; the rest moves to the front and the next piece follows it.
        m_text.remove(0, m_at);
        m_scanned -= m_at;
        m_at = 0;
        m_scanStart = 0;
        if (!readPiece()) {
            m_text.clear();
            m_scanned = 0;
            return false;
        }
    }
}

bool Reader::next(Record& record)
{
    const QString& text = m_text;
    while (m_problem.isEmpty() && fill() && m_at < text.size()) {
        const qsizetype n = text.size();
        record = Record{m_line, {}};
        QString field;
        bool quoted = false;    // inside a quoted field
        bool wasQuoted = false; // the current field was quoted (only the separator or a line
                                // end may follow its closing quote)
        bool fieldStarted = false;
        bool ended = false;
        const auto endField = [&] {
            record.cells << field;
            field.clear();
            wasQuoted = false;
            fieldStarted = false;
        };
        qsizetype i = m_at;
        for (; i < n && !ended; ++i) {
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
                        ++m_line;
                    field += c;
                }
                continue;
            }
            if (c == m_separator) {
                endField();
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                    ++i;
                ++m_line;
                ended = true;
            } else if (c == QLatin1Char('"')) {
                if (fieldStarted || wasQuoted) {
                    m_problem = QStringLiteral("Line %1: a quote stands inside a field that does "
                                               "not begin with one.")
                                    .arg(m_line);
                    return false;
                }
                quoted = true;
                wasQuoted = true;
                fieldStarted = true;
            } else {
                if (wasQuoted) {
                    m_problem =
                        QStringLiteral("Line %1: text follows the closing quote of a field.")
                            .arg(m_line);
                    return false;
                }
                field += c;
                fieldStarted = true;
            }
        }
        m_at = i;
        if (quoted) {
            m_problem = QStringLiteral("Line %1: a quoted field is never closed.").arg(record.line);
            return false;
        }
        endField();
        // A line that holds nothing is no record.
        if (!(record.cells.size() == 1 && record.cells.front().isEmpty()))
            return true;
    }
    return false;
}

QResult<> read(const QByteArray& bytes, QList<Record>& records, QChar* usedSeparator)
{
    records.clear();
    Reader reader(bytes);
    if (usedSeparator)
        *usedSeparator = reader.separator();
    Record record;
    while (reader.next(record))
        records << std::move(record);
    if (!reader.problem().isEmpty())
        return QFailure{reader.problem()};
    return {};
}

} // namespace CsvText
