// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assessment figures as the user reads them, in one wording for the main window, the printed
// report and the command line's summary, and the one reading of a typed dilution factor and
// inflow concentration.

#include "core/QResult.h"
#include "model/modAssessment.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace AssessmentText {

// One figure: its caption ("Effluent concentration") and its value with units.
struct Row {
    QString caption;
    QString value;
};

// The unit signs the texts use (from GeneralValues, or the Unicode characters).
struct Signs {
    QString cubed = QStringLiteral("\u00B3");
    QString micro = QStringLiteral("\u00B5");
};

// The captions of the two sludge figures: the chemical sorbed to the wasted solids (what a
// measurement of the sludge gives), and all the chemical wasted with the sludge, dissolved in its
// liquor as well as sorbed.
inline constexpr const char* SludgeSolidsCaption = "Concentration on the sludge solids";
inline constexpr const char* SludgeCaption =
    "Concentration in the wasted sludge, solids and liquor";

// The four figures in display form: the effluent in µg/L and g/m³, the two sludge figures in
// mg/kg VSS, on the solids then in the sludge with its liquor ("none wasted" when the plant
// wastes no VSS), and the receiving water in µg/L with the dilution in its caption.
std::vector<Row> Rows(const modAssessment::Figures& figures, const Signs& signs = {});

// The one text form of a dilution factor: the entry form of a single, with every digit it has
// ("10", "2.345", "1000000", "1E+07").
QString DilutionText(float dilution);

// The one reading of a dilution factor: a number within modAssessment::IsDilution (at least 1,
// at most the top of the entry range). On failure problem receives one sentence naming the text.
std::optional<float> ReadDilution(QStringView text, QString& problem);

// The one reading of an inflow concentration, checked as the entry field of the inflow dialog
// checks it (above zero, within the entry range); the sentence of a refusal names the text.
QResult<float> ReadInflow(const QString& text);

} // namespace AssessmentText
