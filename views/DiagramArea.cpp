// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DiagramArea.h"

#include "views/DiagramPainter.h"

#include <QPainter>

#include <cmath>

DiagramArea::DiagramArea(const SimulationState& state, PaintRoutine routine, QWidget* parent)
    : QWidget(parent), m_state(state), m_routine(routine)
{
    setFixedSize(sizeHint());
}

QSize DiagramArea::sizeHint() const
{
    const QTransform scale = DiagramPainter::unitsToDevice(*this);
    const QPointF corner =
        scale.map(QPointF(DiagramPainter::AreaWidth, DiagramPainter::AreaHeight));
    return {static_cast<int>(std::ceil(corner.x())), static_cast<int>(std::ceil(corner.y()))};
}

void DiagramArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setTransform(DiagramPainter::unitsToDevice(*this));
    m_routine(painter, m_state);
}
