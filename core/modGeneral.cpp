// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modGeneral.h"

#include "FendraVersion.h"
#include "core/NumberText.h"

#include <QDate>
#include <QTime>

namespace modGeneral {

QString FormatForDisplay(double value)
{
    return NumberText::FormatForDisplay(value);
}

void SetVersionTexts(GeneralValues& general)
{
    general.VersionText = "Version " FENDRA_VERSION;
    general.VersionDate = FENDRA_RELEASE_MONTH;
    general.CopyrightText = "Copyright \u00A9 " FENDRA_COPYRIGHT_YEARS " The Fendra developers";
}

QString VersionNotice(const QString& program)
{
    return program +
           QStringLiteral(" " FENDRA_VERSION " (" FENDRA_RELEASE_MONTH ")\n"
                          "Copyright (C) " FENDRA_COPYRIGHT_YEARS " The Fendra developers\n") +
           LicenceSentence() + u'\n';
}

QString LicenceSentence()
{
    return QStringLiteral("Fendra is free software under the GNU General Public License, version 3 "
                          "or later\n(GPL-3.0-or-later): you may change and share it under its "
                          "terms. It comes with no warranty.");
}

void SetUnitSigns(GeneralValues& general)
{
    general.DegreeSign = "\u00B0";
    general.CubedSign = "\u00B3";
    general.SquaredSign = "\u00B2";
    general.MicroSign = "\u00B5";
    general.CopyrightSign = "\u00A9";
}

QString UnitSign(const std::string& stored, char16_t sign)
{
    return stored.empty() ? QString(QChar(sign)) : QString::fromStdString(stored);
}

QString FugacityCaption(const ChemicalRecord& chem)
{
    return UsesAquivalence(chem) ? QStringLiteral("Aquivalence") : QStringLiteral("Fugacity");
}

QString FugacityUnit(const ChemicalRecord& chem, const GeneralValues& general)
{
    return UsesAquivalence(chem) ? QStringLiteral("mol/m") + UnitSign(general.CubedSign, u'\u00B3')
                                 : QStringLiteral("Pa");
}

QString ZValueUnit(const ChemicalRecord& chem, const QString& otherUnit)
{
    return UsesAquivalence(chem) ? QStringLiteral("unitless") : otherUnit;
}

void StampDateAndTime(GeneralValues& general)
{
    const QDate today = QDate::currentDate();
    general.SimDate = std::chrono::year_month_day{
        std::chrono::year{today.year()}, std::chrono::month{static_cast<unsigned>(today.month())},
        std::chrono::day{static_cast<unsigned>(today.day())}};
    general.SimTime = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

} // namespace modGeneral
