// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AssessmentText.h"

#include "core/NumberText.h"

namespace AssessmentText {

std::vector<Row> Rows(const modAssessment::Figures& f, const Signs& signs)
{
    const QString ugL = QLatin1Char(' ') + signs.micro + QStringLiteral("g/L");
    const auto shown = [](double value) { return NumberText::FormatForDisplay(value); };
    return {
        {QStringLiteral("Effluent concentration"),
         shown(f.Effluent_ugL) + ugL + QStringLiteral("  (") + shown(f.Effluent_gm3) +
             QStringLiteral(" g/m") + signs.cubed + QLatin1Char(')')},
        {QString::fromLatin1(SludgeSolidsCaption),
         f.SludgeDefined ? shown(f.SludgeSolids_mgkgVSS) + QStringLiteral(" mg/kg VSS")
                         : QStringLiteral("none wasted")},
        {QString::fromLatin1(SludgeCaption),
         f.SludgeDefined ? shown(f.Sludge_mgkgVSS) + QStringLiteral(" mg/kg VSS")
                         : QStringLiteral("none wasted")},
        {QStringLiteral("Receiving water, dilution ") + DilutionText(float(f.Dilution)),
         shown(f.Receiving_ugL) + ugL},
    };
}

QString DilutionText(float dilution)
{
    return NumberText::EntryForm(dilution);
}

std::optional<float> ReadDilution(QStringView text, QString& problem)
{
    double value = 0;
    const QString quoted = u'"' + text.toString() + u'"';
    switch (NumberText::CheckEntryText(text, InputFields::EntryRule::Any, &value)) {
    case NumberText::EntryCheck::Passed:
        break;
    case NumberText::EntryCheck::Empty:
        problem = QStringLiteral("The dilution factor is empty.");
        return std::nullopt;
    case NumberText::EntryCheck::Overflow:
    case NumberText::EntryCheck::OutOfRange:
        problem = QStringLiteral("The dilution factor %1 is outside 1 to 1E+38.").arg(quoted);
        return std::nullopt;
    default:
        problem = QStringLiteral("The dilution factor %1 is not a number.").arg(quoted);
        return std::nullopt;
    }
    if (!modAssessment::IsDilution(value)) {
        problem = QStringLiteral("The dilution factor %1 must be at least 1: the receiving water "
                                 "cannot concentrate the effluent.")
                      .arg(quoted);
        return std::nullopt;
    }
    return static_cast<float>(value);
}

QResult<float> ReadInflow(const QString& text)
{
    double value = 0;
    const QString quoted = u'"' + text + u'"';
    switch (NumberText::CheckEntryText(text, InputFields::EntryRule::Positive, &value)) {
    case NumberText::EntryCheck::Passed:
        break;
    case NumberText::EntryCheck::Empty:
        return QFailure{QStringLiteral("The inflow concentration is empty.")};
    case NumberText::EntryCheck::NotANumber:
        return QFailure{QStringLiteral("The inflow concentration %1 is not a number.").arg(quoted)};
    case NumberText::EntryCheck::Overflow:
    case NumberText::EntryCheck::OutOfRange:
        return QFailure{
            QStringLiteral("The inflow concentration %1 is outside 1E-38 to 1E+38 g/m\u00B3.")
                .arg(quoted)};
    case NumberText::EntryCheck::Negative:
        return QFailure{
            QStringLiteral("The inflow concentration %1 must not be negative.").arg(quoted)};
    case NumberText::EntryCheck::Zero:
    case NumberText::EntryCheck::NotFraction:
        return QFailure{
            QStringLiteral("The inflow concentration %1 must be above zero.").arg(quoted)};
    }
    return static_cast<float>(value);
}

} // namespace AssessmentText
