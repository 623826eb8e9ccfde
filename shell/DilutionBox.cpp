// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DilutionBox.h"

#include "core/AssessmentText.h"
#include "model/modAssessment.h"

#include <QLocale>

namespace {

// The box keeps a value to this many decimals: enough that every single of the range reads back
// as itself.
constexpr int HeldDecimals = 17;

} // namespace

DilutionBox::DilutionBox(const QString& objectName, float dilution, QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setObjectName(objectName);
    setLocale(QLocale::c());
    setDecimals(HeldDecimals);
    setRange(modAssessment::LeastDilution, modAssessment::GreatestDilution);
    setAccelerated(true);
    setValue(dilution);
    setToolTip(tr("The dilution of the effluent in the receiving water (at least 1; 10 is the "
                  "usual screening value)"));
}

QValidator::State DilutionBox::validate(QString& text, int&) const
{
    QString problem;
    if (AssessmentText::ReadDilution(text, problem))
        return QValidator::Acceptable;
    // What may still become a number: digits, a point, an exponent and its sign.
    for (const QChar c : text)
        if (!c.isDigit() && !QStringLiteral(".eE+- ").contains(c))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

QString DilutionBox::textFromValue(double value) const
{
    return AssessmentText::DilutionText(static_cast<float>(value));
}

double DilutionBox::valueFromText(const QString& text) const
{
    QString problem;
    return AssessmentText::ReadDilution(text, problem).value_or(static_cast<float>(value()));
}
