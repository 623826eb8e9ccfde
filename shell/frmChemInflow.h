// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chemical inflow dialog: the chemical's concentration in the plant influent, g/m3. The last
// confirmed value is remembered in the state until New Simulation clears it.

#include <QDialog>

class QLabel;
class QLineEdit;
struct AppContext;
struct DialogMemory;

class frmChemInflow : public QDialog {
    Q_OBJECT
public:
    explicit frmChemInflow(AppContext& context, QWidget* parent = nullptr);

    // Forgets the remembered concentration (New Simulation).
    static void Reset(DialogMemory& memory);

private:
    void ok();

    AppContext& m_context;
    QLabel* m_title = nullptr;
    QLineEdit* m_inflow = nullptr;
};
