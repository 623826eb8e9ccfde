// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Simulation ID dialog: names the simulation and takes an optional description. Its last
// confirmed entries are remembered in the state until New Simulation clears them.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct AppContext;
struct DialogMemory;

class frmSimID : public QDialog {
    Q_OBJECT
public:
    // startEmpty: the first opening after New Simulation shows the emptied fields.
    explicit frmSimID(AppContext& context, bool startEmpty = false, QWidget* parent = nullptr);

    // Forgets the remembered identifier and comments (New Simulation).
    static void Reset(DialogMemory& memory);

    // There is no Cancel: Escape and the window's close do nothing.
    void reject() override {}

private:
    void ok();

    AppContext& m_context;
    QLabel* m_title = nullptr;
    QLineEdit* m_simId = nullptr;
    QLineEdit* m_comments = nullptr;
};
