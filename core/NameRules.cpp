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

// Cyrillic and Greek letters drawn like a Latin letter in the usual fonts, capitals and small
// letters apart (a capital Greek Eta reads as H, its small letter does not read as h).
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
    for (const char32_t c : folded.toUcs4()) {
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
        if (isControl(c))
            return QFailure{QStringLiteral("The name \"%1\" contains a control character (a tab, "
                                           "a line break or the like); names may not contain "
                                           "them.")
                                .arg(Shown(name))};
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
        if (isControl(c))
            shown += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            shown.append(QString::fromUcs4(&c, 1));
    }
    return shown;
}

} // namespace NameRules
