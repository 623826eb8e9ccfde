// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace NumberText {

namespace {

// A finite non-zero number as its decimal digits (no leading zero) and the power of ten of the
// first digit: value = 0.d1d2d3... * 10^(exponent + 1), i.e. d1.d2d3... * 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Splits the text of std::to_chars in scientific notation ("-1.2345e+07") into its parts.
Decimal splitScientific(const char* first, const char* last)
{
    Decimal d;
    const char* p = first;
    if (p != last && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits.push_back(*p);
    }
    if (p != last)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), last, d.exponent);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// The value rounded to 15 significant digits, as the classic formatter sees a double.
Decimal decimal15(double value)
{
    std::array<char, 40> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                           std::chars_format::scientific, 14);
    Decimal d = splitScientific(buf.data(), r.ptr);
    d.digits.resize(15, '0');
    return d;
}

// Adds one to a string of decimal digits; a carry out of the first digit prepends a '1'.
void incrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
std::string roundedDigits(const std::string& digits, int keep)
{
    if (keep < 0)
        return {};
    std::string kept = digits.substr(0, std::min<std::size_t>(keep, digits.size()));
    if (static_cast<std::size_t>(keep) < digits.size() && digits[keep] >= '5')
        incrementDigits(kept);
    else if (kept.empty())
        return {};
    kept.resize(std::max<std::size_t>(kept.size(), keep), '0');
    return kept;
}

// Exponent text: the sign and at least two digits.
std::string exponentText(int exponent)
{
    std::string text = exponent < 0 ? "-" : "+";
    std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return text + digits;
}

// Pattern "0", "0.0", "0.00" ... with `places` decimals.
QString fixedPattern(double value, int places)
{
    std::string whole; // |value| * 10^places, rounded
    bool negative = value < 0;
    if (value != 0) {
        Decimal d = decimal15(value);
        whole = roundedDigits(d.digits, d.exponent + 1 + places);
    }
    if (whole.size() < static_cast<std::size_t>(places) + 1)
        whole.insert(0, places + 1 - whole.size(), '0');
    std::string text = negative ? "-" : "";
    text += whole.substr(0, whole.size() - places);
    if (places > 0)
        text += "." + whole.substr(whole.size() - places);
    return QString::fromLatin1(text);
}

// Pattern "0.00E+00": one digit before the point, two after, at least two exponent digits.
QString scientificPattern(double value)
{
    Decimal d = decimal15(value);
    std::string mantissa = roundedDigits(d.digits, 3);
    int exponent = d.exponent;
    if (mantissa.size() > 3) {
        mantissa.resize(3);
        ++exponent;
    }
    std::string text = d.negative ? "-" : "";
    text += mantissa.substr(0, 1) + "." + mantissa.substr(1) + "E" + exponentText(exponent);
    return QString::fromLatin1(text);
}

// Writes digits with the decimal exponent of the first digit, plainly or as mantissa and
// exponent; no leading zero before the point when `dropLeadingZero`.
std::string composeNumber(const Decimal& d, bool scientific, bool dropLeadingZero)
{
    std::string text = d.negative ? "-" : "";
    if (scientific) {
        text += d.digits.substr(0, 1);
        if (d.digits.size() > 1)
            text += "." + d.digits.substr(1);
        return text + "E" + exponentText(d.exponent);
    }
    if (d.exponent < 0) {
        text += dropLeadingZero ? "." : "0.";
        text += std::string(-d.exponent - 1, '0') + d.digits;
        return text;
    }
    const auto intDigits = static_cast<std::size_t>(d.exponent) + 1;
    if (d.digits.size() <= intDigits)
        return text + d.digits + std::string(intDigits - d.digits.size(), '0');
    return text + d.digits.substr(0, intDigits) + "." + d.digits.substr(intDigits);
}

// The grammar: blanks, optional sign, digits with at most one point (at least one digit),
// optional exponent (E or e, optional sign, digits), blanks. On success `ascii` holds the
// number without blanks and without a leading '+', and `power` is the power of ten of its first
// non-zero digit (`allZero` when there is none), so an out-of-range reading can be told apart
// as too large or too small.
bool parseGrammar(QStringView text, std::string& ascii, long long& power, bool& allZero)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;
    auto at = [&](qsizetype k) { return k < end ? text[k].unicode() : char16_t(0); };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };

    ascii.clear();
    if (at(i) == u'+' || at(i) == u'-') {
        if (at(i) == u'-')
            ascii.push_back('-');
        ++i;
    }
    long long intDigits = 0;  // digits before the point
    long long fracDigits = 0; // digits after the point
    long long firstIntIndex = -1, firstFracIndex = -1;
    bool point = false;
    for (; isDigit(at(i)) || (at(i) == u'.' && !point); ++i) {
        const char16_t c = at(i);
        ascii.push_back(static_cast<char>(c));
        if (c == u'.') {
            point = true;
        } else if (point) {
            ++fracDigits;
            if (c != u'0' && firstIntIndex < 0 && firstFracIndex < 0)
                firstFracIndex = fracDigits;
        } else {
            if (c != u'0' && firstIntIndex < 0)
                firstIntIndex = intDigits;
            ++intDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return false;
    long long exponent = 0;
    if (at(i) == u'E' || at(i) == u'e') {
        ascii.push_back('e');
        ++i;
        const bool negativeExponent = at(i) == u'-';
        if (at(i) == u'+' || at(i) == u'-')
            ascii.push_back(static_cast<char>(at(i++)));
        if (!isDigit(at(i)))
            return false;
        for (; isDigit(at(i)); ++i) {
            ascii.push_back(static_cast<char>(at(i)));
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (at(i) - u'0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != end)
        return false;
    allZero = firstIntIndex < 0 && firstFracIndex < 0;
    power = (firstIntIndex >= 0 ? intDigits - 1 - firstIntIndex : -firstFracIndex) + exponent;
    return true;
}

// Code points of the bytes 0x80..0x9F; the five bytes Windows-1252 leaves unassigned map
// to the control characters of the same number, as the system's own conversion does.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString EntryForm(float value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0"); // an entry field never holds a non-finite number
    std::array<char, 32> buf{};
    auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    Decimal d = splitScientific(buf.data(), r.ptr);
    const bool scientific = d.exponent >= 7 || d.exponent < -4;
    return QString::fromLatin1(composeNumber(d, scientific, false));
}

QString FormatForDisplay(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN")
                                 : QString::fromLatin1(value < 0 ? "-Inf" : "Inf");
    if (value < -100000)
        return scientificPattern(value);
    if (value <= -100)
        return fixedPattern(value, 0);
    if (value < 0)
        return fixedPattern(value, 2);
    if (value == 0)
        return QStringLiteral("0");
    if (value < 0.01)
        return scientificPattern(value);
    if (value < 0.1)
        return fixedPattern(value, 4);
    if (value < 1)
        return fixedPattern(value, 3);
    if (value < 10)
        return fixedPattern(value, 2);
    if (value < 100)
        return fixedPattern(value, 1);
    if (value < 100000)
        return fixedPattern(value, 0);
    return scientificPattern(value);
}

QString PrintForm(float value)
{
    if (value == 0 || !std::isfinite(value))
        return std::isfinite(value) ? QStringLiteral(" 0 ")
                                    : QString::fromLatin1(value > 0 ? " Inf " : "-Inf ");
    // Seven significant digits; exponent form below 1E-04 and from 1E+07 on, as %.7G decides.
    std::array<char, 32> buf{};
    auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, 6);
    Decimal d = splitScientific(buf.data(), r.ptr);
    const bool scientific = d.exponent >= 7 || d.exponent < -4;
    std::string text = composeNumber(d, scientific, true);
    if (!d.negative)
        text.insert(text.begin(), ' ');
    text.push_back(' ');
    return QString::fromLatin1(text);
}

EntryCheck CheckEntryText(QStringView text, InputFields::EntryRule rule, double* value)
{
    return CheckEntryText(text, InputFields::SwitchesOf(rule), value);
}

EntryCheck CheckEntryText(QStringView text, InputFields::EntrySwitches switches, double* value)
{
    const auto [noNegative, noZero, fractionOnly] = switches;
    if (text.isEmpty())
        return EntryCheck::Empty;
    std::string ascii;
    long long power = 0;
    bool allZero = false;
    if (!parseGrammar(text, ascii, power, allZero))
        return EntryCheck::NotANumber;
    double number = 0;
    auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large for a double overflows; too small is a non-zero value out of range.
        return !allZero && power > 0 ? EntryCheck::Overflow : EntryCheck::OutOfRange;
    }
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size())
        return EntryCheck::NotANumber;
    if (std::isinf(number))
        return EntryCheck::Overflow;
    const double size = std::fabs(number);
    if (number != 0 && (size > 1e38 || size < 1e-38))
        return EntryCheck::OutOfRange;
    if (noNegative && number < 0)
        return EntryCheck::Negative;
    if (noZero && number == 0)
        return EntryCheck::Zero;
    if (fractionOnly && (number < 0 || number > 1))
        return EntryCheck::NotFraction;
    if (value)
        *value = number;
    return EntryCheck::Passed;
}

float ReadEntry(QStringView text)
{
    double value = 0;
    if (CheckEntryText(text, InputFields::EntryRule::Any, &value) != EntryCheck::Passed)
        return 0;
    return static_cast<float>(value);
}

QStringList OutsideWindows1252(QStringView text)
{
    QStringList outside;
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (ToWindows1252(character) == "?" && c != U'?' && !outside.contains(character))
            outside << character;
    }
    return outside;
}

QByteArray ToWindows1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // one character outside the code page, one '?'
            bytes.append('?');
            continue;
        }
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        char out = '?';
        for (std::size_t k = 0; k < cp1252High.size(); ++k) {
            if (cp1252High[k] == c) {
                out = static_cast<char>(0x80 + k);
                break;
            }
        }
        bytes.append(out);
    }
    return bytes;
}

} // namespace NumberText
