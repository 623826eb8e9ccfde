// SPDX-License-Identifier: GPL-3.0-or-later
#include "plants/TreatPropSupport.h"

#include "core/NumberText.h"
#include "core/modGeneral.h"

#include <QApplication>
#include <QPalette>
#include <QRegularExpression>

namespace TreatPropSupport {

namespace {

// The leading number of a text; an exponent without digits is not part of it.
QString leadingNumber(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(0) : QString();
}

} // namespace

double NumberAtStart(const QString& text)
{
    const QString number = leadingNumber(text);
    double value = 0;
    if (number.isEmpty() || NumberText::CheckEntryText(number, InputFields::EntryRule::Any,
                                                       &value) != NumberText::EntryCheck::Passed)
        return 0;
    return value;
}

float SingleAtStart(const QString& text)
{
    const QString number = leadingNumber(text);
    return number.isEmpty() ? 0.0f : NumberText::ReadEntry(number);
}

QString SquareMetres(const GeneralValues& general)
{
    return QStringLiteral("m") + modGeneral::UnitSign(general.SquaredSign, u'\u00B2');
}

QString CubicMetresPerHour(const GeneralValues& general)
{
    return QStringLiteral("m") + modGeneral::UnitSign(general.CubedSign, u'\u00B3') +
           QStringLiteral("/h");
}

QString GramsPerCubicMetre(const GeneralValues& general)
{
    return QStringLiteral("g/m") + modGeneral::UnitSign(general.CubedSign, u'\u00B3');
}

QColor WindowBackground()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

} // namespace TreatPropSupport
