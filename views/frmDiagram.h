// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mass-balance diagrams window: a header naming the simulation, three drawing areas (the
// chemical mass balance, the water and air flows and the VSS balance) of which one shows at a
// time, the option buttons choosing it, OK and Help.

#include <QDialog>

#include <array>

class DiagramArea;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
struct AppContext;

class frmDiagram : public QDialog {
    Q_OBJECT
public:
    explicit frmDiagram(AppContext& context, QWidget* parent = nullptr);

    // Shows diagram 0 (chemical), 1 (water and air) or 2 (VSS) with its title.
    void optDiag_Click(int index);

    // The diagram shown now: 0, 1 or 2.
    int shownDiagram() const { return m_shown; }
    // Draws the diagram shown now, scaled to fit size and centred, on white.
    void paintShown(QPainter& painter, const QSize& size) const;

    // Escape answers like OK.
    void reject() override;

private:
    AppContext& m_context;
    int m_shown = 0;
    QLabel* lblModelName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblChemName = nullptr;
    QLabel* lblBalance = nullptr;
    std::array<DiagramArea*, 3> picDiagram{};
    std::array<QRadioButton*, 3> optDiag{};
    QPushButton* cmdOK = nullptr;
    QPushButton* Command1 = nullptr;
};
