// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TolvaCheckBox.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <utility>

namespace {

// The check mark, pixel by pixel (x, y).
constexpr std::array<std::pair<int, int>, 21> CheckMark = {{
    {3, 5}, {3, 6}, {3, 7}, {4, 6}, {4, 7}, {4, 8}, {5, 7}, {5, 8}, {5, 9}, {6, 6}, {6, 7},
    {6, 8}, {7, 5}, {7, 6}, {7, 7}, {8, 4}, {8, 5}, {8, 6}, {9, 3}, {9, 4}, {9, 5},
}};

const QColor BoxShadow{128, 128, 128};
const QColor BoxLight{208, 208, 208};

constexpr int BoxSize = 13;
// Room between the box and the focus rectangle drawn around it when there is no caption.
constexpr int FocusMargin = 2;

// A solid one-pixel line from (x1, y1) to (x2, y2), both end points included; the lines of the
// box are all horizontal or vertical.
void line(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour)
{
    painter.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                           QPoint(std::max(x1, x2), std::max(y1, y2))),
                     colour);
}

// A dotted rectangle outline: every other pixel along the edges.
void dottedRect(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour)
{
    painter.setPen(colour);
    for (int x = x1; x <= x2; ++x) {
        if ((x + y1) % 2 == 0)
            painter.drawPoint(x, y1);
        if ((x + y2) % 2 == 0)
            painter.drawPoint(x, y2);
    }
    for (int y = y1; y <= y2; ++y) {
        if ((x1 + y) % 2 == 0)
            painter.drawPoint(x1, y);
        if ((x2 + y) % 2 == 0)
            painter.drawPoint(x2, y);
    }
}

} // namespace

TolvaCheckBox::TolvaCheckBox(QWidget* parent) : QWidget(parent)
{
    m_font = font();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TolvaCheckBox::setAppearance(int appearance)
{
    m_appearance = appearance;
    update();
}

void TolvaCheckBox::setBackColor(const QColor& colour)
{
    m_backColor = colour;
    update();
}

void TolvaCheckBox::setCaption(const QString& caption)
{
    m_caption = caption;
    updateGeometry();
    update();
}

void TolvaCheckBox::setEnabledState(bool enabled)
{
    m_enabled = enabled;
    setEnabled(enabled);
    update();
}

void TolvaCheckBox::setDrawingFont(const QFont& font)
{
    m_font = font;
    setFont(font);
    updateGeometry();
    update();
}

void TolvaCheckBox::setForeColor(const QColor& colour)
{
    m_foreColor = colour;
    update();
}

void TolvaCheckBox::setValue(int value)
{
    m_value = value;
    update();
}

void TolvaCheckBox::click()
{
    if (!m_enabled)
        return;
    m_value = m_value == 0 ? 1 : 0;
    repaint();
    Q_EMIT Click();
}

QSize TolvaCheckBox::sizeHint() const
{
    if (m_caption.isEmpty())
        return {BoxSize + 2 * FocusMargin, BoxSize + 2 * FocusMargin};
    const QFontMetrics metrics(m_font);
    return {18 + metrics.horizontalAdvance(m_caption) + 8, std::max(13, metrics.height() + 2)};
}

void TolvaCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The control's own background is its BackColor.
    painter.fillRect(rect(), m_backColor);

    const QPoint origin = boxOrigin();
    painter.translate(origin);

    if (m_appearance == 0) {
        line(painter, 0, 0, 12, 0, Qt::black);
        line(painter, 12, 0, 12, 12, Qt::black);
        line(painter, 12, 12, 0, 12, Qt::black);
        line(painter, 0, 12, 0, 0, Qt::black);
    } else if (m_appearance == 1) {
        line(painter, 0, 0, 12, 0, BoxShadow);
        line(painter, 0, 12, 0, 0, BoxShadow);
        line(painter, 12, 0, 12, 12, Qt::white);
        line(painter, 12, 12, 0, 12, Qt::white);
        line(painter, 1, 1, 11, 1, Qt::black);
        line(painter, 1, 11, 1, 1, Qt::black);
        line(painter, 11, 1, 11, 11, BoxLight);
        line(painter, 11, 11, 1, 11, BoxLight);
    }
    if (m_appearance == 0 || m_appearance == 1)
        painter.fillRect(QRect(QPoint(2, 2), QPoint(10, 10)), m_backColor);

    if (m_value == 1) {
        for (const auto& [x, y] : CheckMark)
            painter.fillRect(x, y, 1, 1, m_foreColor);
    }

    if (m_enabled && m_caption.isEmpty() && m_hasFocus && origin.x() >= FocusMargin &&
        origin.y() >= FocusMargin) {
        // Without a caption the focus mark goes around the box.
        dottedRect(painter, -FocusMargin, -FocusMargin, BoxSize - 1 + FocusMargin,
                   BoxSize - 1 + FocusMargin, m_foreColor);
    }

    if (!m_caption.isEmpty()) {
        painter.setFont(m_font);
        painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
        painter.drawText(QRect(18, 0, std::max(0, width() - 18), height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
    }

    if (m_enabled && !m_caption.isEmpty()) {
        const int right = width() - 8;
        const int bottom = height() - 2;
        if (m_hasFocus) {
            dottedRect(painter, 16, 0, right, bottom, m_foreColor);
        } else {
            line(painter, 16, 0, right, 0, m_backColor);
            line(painter, right, 0, right, bottom, m_backColor);
            line(painter, right, bottom, 16, bottom, m_backColor);
            line(painter, 16, bottom, 16, 0, m_backColor);
        }
    }
}

void TolvaCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        click();
    event->accept();
}

void TolvaCheckBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QPoint TolvaCheckBox::boxOrigin() const
{
    const int room = BoxSize + 2 * FocusMargin;
    if (m_caption.isEmpty() && width() >= room && height() >= room)
        return {FocusMargin, FocusMargin};
    return {0, 0};
}

void TolvaCheckBox::focusInEvent(QFocusEvent* event)
{
    m_hasFocus = true;
    update();
    QWidget::focusInEvent(event);
}

void TolvaCheckBox::focusOutEvent(QFocusEvent* event)
{
    m_hasFocus = false;
    update();
    QWidget::focusOutEvent(event);
}
