// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry of a dilution factor, in the main window and the Screening window alike: a spin box
// over the one range of a dilution (modAssessment::IsDilution) that reads a typed factor as
// AssessmentText::ReadDilution does and shows the value in use in its one text form, with every
// digit it has ("10", "2.345", "1000000"), a point as the decimal sign in every locale.

#include <QDoubleSpinBox>

class DilutionBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    DilutionBox(const QString& objectName, float dilution, QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
};
