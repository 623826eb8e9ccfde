// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NameRules.h"

#include "model/modRecordCheck.h"

#include <QHash>

namespace NameRules {

namespace {

bool isControl(char32_t c)
{
    return QChar::category(c) == QChar::Other_Control;
}

// The characters that set the direction of the text around them: a name holding one can show
// its letters in another order than they are stored ("Original System" followed by a
// right-to-left override).
bool isBidiControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The characters that Unicode lets a text show as nothing at all (its default-ignorable code
// points): zero-width spaces and joiners, the soft hyphen, the word joiner, the combining
// grapheme joiner, variation selectors, fillers, tags and the like.
bool isDefaultIgnorable(char32_t c)
{
    struct Range {
        char32_t first, last;
    };
    static constexpr Range ranges[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},
        {0x17B4, 0x17B5},   {0x180B, 0x180F}, {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x206F},   {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
        {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF},
    };
    for (const Range& r : ranges) {
        if (c >= r.first && c <= r.last)
            return true;
    }
    return false;
}

// A character a name drops when it is tidied: one that shows as nothing, unless it sets the
// direction of the text (the check refuses those).
bool isDropped(char32_t c)
{
    return isDefaultIgnorable(c) && !isBidiControl(c);
}

// A character that Shown writes as its code: a control character, one that shows as nothing or
// another formatting character.
bool isHidden(char32_t c)
{
    return isControl(c) || isDefaultIgnorable(c) || QChar::category(c) == QChar::Other_Format;
}

// Cyrillic, Greek, Armenian and Cherokee letters drawn like a Latin letter in the usual fonts,
// capitals and small letters apart (a capital Greek Eta reads as H, its small letter does not
// read as h). Fullwidth and other compatibility forms of Latin letters need no entry: NFKC makes
// them the Latin letters themselves, so they are the same name.
const QHash<char32_t, char32_t>& latinLookAlikes()
{
    static const QHash<char32_t, char32_t> map = {
        // Cyrillic capitals
        {U'А', U'A'},
        {U'В', U'B'},
        {U'Е', U'E'},
        {U'Ѕ', U'S'},
        {U'І', U'I'},
        {U'Ј', U'J'},
        {U'К', U'K'},
        {U'М', U'M'},
        {U'Н', U'H'},
        {U'О', U'O'},
        {U'Р', U'P'},
        {U'С', U'C'},
        {U'Т', U'T'},
        {U'У', U'Y'},
        {U'Х', U'X'},
        {U'Ү', U'Y'},
        {U'Ԛ', U'Q'},
        {U'Ԝ', U'W'},
        // Cyrillic small letters
        {U'а', U'a'},
        {U'е', U'e'},
        {U'о', U'o'},
        {U'р', U'p'},
        {U'с', U'c'},
        {U'у', U'y'},
        {U'х', U'x'},
        {U'ѕ', U's'},
        {U'і', U'i'},
        {U'ј', U'j'},
        {U'ԁ', U'd'},
        {U'һ', U'h'},
        {U'ԛ', U'q'},
        {U'ԝ', U'w'},
        {U'ӏ', U'l'},
        {U'ү', U'y'},
        {U'Ӏ', U'I'},
        // Greek capitals
        {U'Α', U'A'},
        {U'Β', U'B'},
        {U'Ε', U'E'},
        {U'Ζ', U'Z'},
        {U'Η', U'H'},
        {U'Ι', U'I'},
        {U'Κ', U'K'},
        {U'Μ', U'M'},
        {U'Ν', U'N'},
        {U'Ο', U'O'},
        {U'Ρ', U'P'},
        {U'Τ', U'T'},
        {U'Υ', U'Y'},
        {U'Χ', U'X'},
        // Greek small letters
        {U'α', U'a'},
        {U'ι', U'i'},
        {U'κ', U'k'},
        {U'ν', U'v'},
        {U'ο', U'o'},
        {U'ρ', U'p'},
        {U'υ', U'u'},
        {U'χ', U'x'},
        {U'Ϳ', U'J'},
        {U'ϳ', U'j'},
        // Armenian
        {U'Լ', U'L'},
        {U'Ս', U'U'},
        {U'Տ', U'S'},
        {U'Օ', U'O'},
        {U'հ', U'h'},
        {U'ո', U'n'},
        {U'ս', U'u'},
        {U'ց', U'g'},
        {U'օ', U'o'},
        {U'զ', U'q'},
        // Cherokee (its small letters are read as their capitals first)
        {U'Ꭰ', U'D'},
        {U'Ꭱ', U'R'},
        {U'Ꭲ', U'T'},
        {U'Ꭵ', U'i'},
        {U'Ꭹ', U'Y'},
        {U'Ꭺ', U'A'},
        {U'Ꭻ', U'J'},
        {U'Ꭼ', U'E'},
        {U'Ꮃ', U'W'},
        {U'Ꮇ', U'M'},
        {U'Ꮋ', U'H'},
        {U'Ꮍ', U'Y'},
        {U'Ꮐ', U'G'},
        {U'Ꮒ', U'h'},
        {U'Ꮓ', U'Z'},
        {U'Ꮟ', U'b'},
        {U'Ꮢ', U'R'},
        {U'Ꮤ', U'W'},
        {U'Ꮥ', U'S'},
        {U'Ꮩ', U'V'},
        {U'Ꮪ', U'S'},
        {U'Ꮮ', U'L'},
        {U'Ꮯ', U'C'},
        {U'Ꮲ', U'P'},
        {U'Ꮶ', U'K'},
        {U'Ᏻ', U'G'},
        {U'Ᏼ', U'B'},
    };
    return map;
}

// Whether the name is printable ASCII with no white space at an end or in a run: then it is its
// own tidy form, NFKC leaves it as it is, no letter of it reads like another and case folding is
// lowering its ASCII letters. Most names are such, and a large import asks for every name's keys.
bool plainAscii(const QString& name)
{
    const qsizetype n = name.size();
    if (n == 0 || name.front() == u' ' || name.back() == u' ')
        return false;
    char16_t previous = 0;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if (c < 0x20 || c > 0x7E || (c == u' ' && previous == u' '))
            return false;
        previous = c;
    }
    return true;
}

} // namespace

QString Tidy(const QString& name)
{
    if (plainAscii(name))
        return name;
    // Control characters are kept (Problem refuses them), so a tab is never silently made a
    // space; every other run of white space becomes one space, none at either end.
    QString tidy;
    tidy.reserve(name.size());
    bool space = false;
    for (const char32_t c : name.toUcs4()) {
        // What shows as nothing is no part of the name ("Toluene" with a zero-width space is
        // "Toluene").
        if (isDropped(c))
            continue;
        if (QChar::isSpace(c) && !isControl(c)) {
            space = !tidy.isEmpty();
            continue;
        }
        if (space)
            tidy.append(QLatin1Char(' '));
        space = false;
        tidy.append(QString::fromUcs4(&c, 1));
    }
    return tidy;
}

QString Key(const QString& name)
{
    if (plainAscii(name))
        return name.toLower();
    return Tidy(name).normalized(QString::NormalizationForm_KC).toCaseFolded();
}

QString LookAlikeKey(const QString& name)
{
    if (plainAscii(name))
        return name.toLower();
    const QString folded = Tidy(name).normalized(QString::NormalizationForm_KC);
    const auto& map = latinLookAlikes();
    QString latin;
    latin.reserve(folded.size());
    for (char32_t c : folded.toUcs4()) {
        if ((c >= 0xAB70 && c <= 0xABBF) || (c >= 0x13F8 && c <= 0x13FD))
            c = QChar::toUpper(c); // a small Cherokee letter reads as its capital
        const char32_t shown = map.value(c, c);
        latin.append(QString::fromUcs4(&shown, 1));
    }
    return latin.toCaseFolded();
}

QResult<> Check(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QFailure{QStringLiteral("The name is blank.")};
    for (const char32_t c : name.toUcs4()) {
        // The character's code, made only for the sentence that names it.
        const auto code = [c] {
            return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        };
        if (isControl(c))
            return QFailure{QStringLiteral("The name \"%1\" contains a control character (a tab, "
                                           "a line break or the like); names may not contain "
                                           "them.")
                                .arg(Shown(name))};
        if (isBidiControl(c))
            return QFailure{QStringLiteral("The name \"%1\" contains a character that changes "
                                           "the direction of the text (%2), so it could show its "
                                           "letters in another order; names may not contain "
                                           "them.")
                                .arg(Shown(name), code())};
        if (QChar::category(c) == QChar::Other_Format)
            return QFailure{QStringLiteral("The name \"%1\" contains a formatting character "
                                           "(%2); names may not contain them.")
                                .arg(Shown(name), code())};
    }
    if (name.size() > modRecordCheck::MaxNameLength)
        return QFailure{QStringLiteral("The name has %1 characters; at most %2 are allowed.")
                            .arg(name.size())
                            .arg(modRecordCheck::MaxNameLength)};
    return {};
}

bool ReadsLike(const QString& a, const QString& b)
{
    return LookAlikeKey(a) == LookAlikeKey(b) && Key(a) != Key(b);
}

QString ReadsLikeSentence(const QString& name, const QString& stored)
{
    return QStringLiteral("The name \"%1\" reads like the stored name \"%2\" but is written with "
                          "letters of another alphabet; choose a name that differs visibly.")
        .arg(Shown(name), Shown(stored));
}

QString Shown(const QString& name)
{
    QString shown;
    for (const char32_t c : name.toUcs4()) {
        if (isHidden(c))
            shown += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            shown.append(QString::fromUcs4(&c, 1));
    }
    return shown;
}

} // namespace NameRules
