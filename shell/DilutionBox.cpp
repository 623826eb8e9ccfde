// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DilutionBox.h"

#include "model/modAssessment.h"

#include <QLocale>
#include <QRegularExpression>

DilutionBox::DilutionBox(const QString& objectName, float dilution, QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setObjectName(objectName);
    setLocale(QLocale::c());
    setDecimals(2);
    setRange(modAssessment::LeastDilution, 1e5);
    setAccelerated(true);
    setValue(dilution);
    setToolTip(tr("The dilution of the effluent in the receiving water (at least 1; 10 is the "
                  "usual screening value)"));
}

QString DilutionBox::textFromValue(double value) const
{
    // The value is held to two decimals; trailing zeros say nothing.
    return QString::number(value, 'f', decimals())
        .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}
