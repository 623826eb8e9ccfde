// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry of a dilution factor, in the main window and the Screening window alike: a spin box
// that keeps the value at modAssessment::LeastDilution or more, reads and shows a point as the
// decimal sign in every locale, and shows a whole factor without decimals ("10", "2.5").

#include <QDoubleSpinBox>

class DilutionBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    DilutionBox(const QString& objectName, float dilution, QWidget* parent = nullptr);

protected:
    QString textFromValue(double value) const override;
};
