// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: name, version, the publication the model rests on, the makers, and the help
// text on new features.

#include <QDialog>

struct AppContext;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(AppContext& context, QWidget* parent = nullptr);
};
