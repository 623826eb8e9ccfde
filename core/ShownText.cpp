// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ShownText.h"

#include <QList>

namespace ShownText {

namespace {

// Characters that act or show as nothing and are not controls: the line and paragraph
// separators, format characters (Unicode Cf, the direction controls among them) and the other
// characters a text may show as nothing (variation selectors, the combining grapheme joiner,
// fillers).
bool isInvisible(char32_t c)
{
    if (c == 0x2028 || c == 0x2029 || QChar::category(c) == QChar::Other_Format)
        return true;
    return c == 0x034F || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) ||
           (c >= 0x180B && c <= 0x180F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFFA0 || (c >= 0xE0100 && c <= 0xE01EF);
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

QString shown(const QString& text, bool keepLines)
{
    const auto needsEscape = [keepLines](char32_t c) {
        if (keepLines && c == u'\n')
            return false;
        return isControl(c) || isInvisible(c);
    };
    // Most texts need nothing: they are returned without a copy.
    bool any = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c >= 0x2000 || ch.isSurrogate() || c == 0x00AD ||
            c == 0x034F || (c >= 0x0600 && c < 0x1900)) {
            any = true;
            break;
        }
    }
    if (!any)
        return text;
    QString out;
    out.reserve(text.size() + 8);
    const QList<uint> codes = text.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        if (!needsEscape(c)) {
            out.append(QString::fromUcs4(&c, 1));
        } else if (keepLines && c == u'\r' && i + 1 < codes.size() && codes[i + 1] == u'\n') {
            continue; // a CR LF line end is a line end
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c == u'\t') {
            out += QStringLiteral("\\t");
        } else if (isControl(c)) {
            out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

} // namespace

QString OneLine(const QString& text)
{
    return shown(text, false);
}

QString Lines(const QString& text)
{
    return shown(text, true);
}

} // namespace ShownText
