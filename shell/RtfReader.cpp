// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RtfReader.h"

#include <QFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <vector>

namespace RtfReader {

namespace {

// Windows-1252 characters 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QChar fromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(Cp1252High[byte - 0x80]);
    return QChar(byte);
}

// Groups whose content is not part of the text.
bool isSkippedDestination(const QByteArray& word)
{
    static constexpr std::array<const char*, 24> names = {
        "fonttbl", "colortbl",  "stylesheet", "info",      "pict",         "header",
        "headerl", "headerr",   "headerf",    "footer",    "footerl",      "footerr",
        "footerf", "footnote",  "fldinst",    "object",    "listtable",    "listoverridetable",
        "rsidtbl", "generator", "xmlnstbl",   "themedata", "latentstyles", "datastore"};
    for (const char* name : names) {
        if (word == name)
            return true;
    }
    return false;
}

struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24; // \fs: font size in half points
    int unicodeSkip = 1; // \uc: characters that follow a \u as its stand-in
    bool skip = false;   // inside a destination without text
};

class Reader {
public:
    Reader(const QByteArray& rtf, QTextDocument& document) : m_rtf(rtf), m_cursor(&document) {}

    void run()
    {
        bool groupStart = false;
        qsizetype i = 0;
        const qsizetype n = m_rtf.size();
        while (i < n) {
            const char c = m_rtf[i];
            if (c == '{') {
                flush();
                m_stack.push_back(m_state);
                m_pendingSkip = 0;
                groupStart = true;
                ++i;
                continue;
            }
            if (c == '}') {
                flush();
                if (!m_stack.empty()) {
                    m_state = m_stack.back();
                    m_stack.pop_back();
                }
                m_pendingSkip = 0;
                groupStart = false;
                ++i;
                continue;
            }
            const bool atGroupStart = groupStart;
            groupStart = false;
            if (c == '\\') {
                i = controlAt(i + 1, atGroupStart);
                continue;
            }
            if (c != '\r' && c != '\n')
                text(fromCp1252(static_cast<unsigned char>(c)));
            ++i;
        }
        flush();
    }

private:
    // Reads the control word or symbol after a backslash; returns the position after it.
    qsizetype controlAt(qsizetype i, bool atGroupStart)
    {
        const qsizetype n = m_rtf.size();
        if (i >= n)
            return i;
        const char c = m_rtf[i];
        if (!isLetter(c))
            return symbolAt(i, atGroupStart);

        const qsizetype wordStart = i;
        while (i < n && isLetter(m_rtf[i]))
            ++i;
        const QByteArray word = m_rtf.mid(wordStart, i - wordStart);
        bool hasNumber = false;
        bool negative = false;
        long number = 0;
        if (i < n && m_rtf[i] == '-' && i + 1 < n && isDigit(m_rtf[i + 1])) {
            negative = true;
            ++i;
        }
        while (i < n && isDigit(m_rtf[i])) {
            hasNumber = true;
            if (number < 1000000)
                number = number * 10 + (m_rtf[i] - '0');
            ++i;
        }
        if (negative)
            number = -number;
        if (i < n && m_rtf[i] == ' ')
            ++i; // the blank that ends a control word belongs to it
        word_(word, hasNumber, static_cast<int>(number), atGroupStart);
        return i;
    }

    qsizetype symbolAt(qsizetype i, bool atGroupStart)
    {
        const char c = m_rtf[i];
        switch (c) {
        case '\\':
        case '{':
        case '}':
            text(QChar::fromLatin1(c));
            return i + 1;
        case '~':
            text(QChar(0x00A0));
            return i + 1;
        case '_':
            text(QChar(0x2011));
            return i + 1;
        case '-':
            return i + 1;
        case '*':
            if (atGroupStart)
                m_state.skip = true;
            return i + 1;
        case '\r':
        case '\n':
            paragraph();
            return i + 1;
        case '\'': {
            const QByteArray hex = m_rtf.mid(i + 1, 2);
            bool ok = false;
            const int byte = hex.toInt(&ok, 16);
            if (ok && hex.size() == 2)
                text(fromCp1252(static_cast<unsigned char>(byte)));
            return i + 1 + hex.size();
        }
        default:
            return i + 1;
        }
    }

    void word_(const QByteArray& word, bool hasNumber, int number, bool atGroupStart)
    {
        if (atGroupStart && isSkippedDestination(word)) {
            m_state.skip = true;
            return;
        }
        const bool on = !hasNumber || number != 0;
        if (word == "par") {
            paragraph();
        } else if (word == "line") {
            text(QChar(QChar::LineSeparator));
        } else if (word == "tab") {
            text(QChar('\t'));
        } else if (word == "b") {
            setFormat(m_state.bold, on);
        } else if (word == "i") {
            setFormat(m_state.italic, on);
        } else if (word == "ul") {
            setFormat(m_state.underline, on);
        } else if (word == "ulnone") {
            setFormat(m_state.underline, false);
        } else if (word == "fs") {
            flush();
            m_state.halfPoints = hasNumber && number > 0 ? number : 24;
        } else if (word == "plain") {
            flush();
            m_state.bold = m_state.italic = m_state.underline = false;
            m_state.halfPoints = 24;
        } else if (word == "uc") {
            m_state.unicodeSkip = hasNumber && number >= 0 ? number : 1;
        } else if (word == "u") {
            if (hasNumber) {
                text(QChar(static_cast<char16_t>(number < 0 ? number + 65536 : number)));
                m_pendingSkip = m_state.unicodeSkip;
            }
        } else if (word == "pard") {
            m_block = QTextBlockFormat();
            applyBlock();
        } else if (word == "qc" || word == "ql" || word == "qr" || word == "qj") {
            m_block.setAlignment(word == "qc"   ? Qt::AlignHCenter
                                 : word == "qr" ? Qt::AlignRight
                                 : word == "qj" ? Qt::AlignJustify
                                                : Qt::AlignLeft);
            applyBlock();
        } else if (word == "li") {
            m_block.setLeftMargin(hasNumber ? number / 15.0 : 0); // twips to pixels at 96 dpi
            applyBlock();
        } else if (word == "sa") {
            m_block.setBottomMargin(hasNumber ? number / 15.0 : 0);
            applyBlock();
        } else if (word == "emdash") {
            text(QChar(0x2014));
        } else if (word == "endash") {
            text(QChar(0x2013));
        } else if (word == "bullet") {
            text(QChar(0x2022));
        } else if (word == "lquote") {
            text(QChar(0x2018));
        } else if (word == "rquote") {
            text(QChar(0x2019));
        } else if (word == "ldblquote") {
            text(QChar(0x201C));
        } else if (word == "rdblquote") {
            text(QChar(0x201D));
        }
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void setFormat(bool& flag, bool on)
    {
        flush();
        flag = on;
    }

    void text(QChar c)
    {
        if (m_state.skip)
            return;
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        m_buffer.append(c);
    }

    void paragraph()
    {
        if (m_state.skip)
            return;
        flush();
        m_cursor.insertBlock(m_block, currentFormat());
    }

    void applyBlock()
    {
        if (m_state.skip)
            return;
        flush();
        m_cursor.setBlockFormat(m_block);
    }

    QTextCharFormat currentFormat() const
    {
        QTextCharFormat format;
        format.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(m_state.italic);
        format.setFontUnderline(m_state.underline);
        format.setFontPointSize(m_state.halfPoints / 2.0);
        return format;
    }

    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        m_cursor.insertText(m_buffer, currentFormat());
        m_buffer.clear();
    }

    const QByteArray& m_rtf;
    QTextCursor m_cursor;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    QTextBlockFormat m_block;
    QString m_buffer;
    int m_pendingSkip = 0;
};

} // namespace

bool read(const QByteArray& rtf, QTextDocument& document)
{
    document.clear();
    if (!rtf.trimmed().startsWith("{\\rtf"))
        return false;
    Reader reader(rtf, document);
    reader.run();
    return true;
}

bool load(const QString& path, QTextDocument& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document.clear();
        return false;
    }
    return read(file.readAll(), document);
}

} // namespace RtfReader
