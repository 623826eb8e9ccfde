// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drawing area of the diagrams window: a white panel of the diagrams' size (8775 by 5295 units
// of 1/1440 inch) that draws one diagram of the current records whenever it is painted, so it
// keeps its picture while the window lives.

#include <QWidget>

class QPainter;
struct SimulationState;

class DiagramArea : public QWidget {
    Q_OBJECT
public:
    using PaintRoutine = void (*)(QPainter&, const SimulationState&);

    DiagramArea(const SimulationState& state, PaintRoutine routine, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SimulationState& m_state;
    PaintRoutine m_routine;
};
