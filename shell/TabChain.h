// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Tab order of a dialog, given as the object names of its fields in the order the user meets
// them. Names the dialog does not hold are passed over; hidden and disabled fields are passed over
// by Tab itself. Tab on the last field comes back to the first (and Shift+Tab on the first goes
// to the last), even where the window holds other focusable widgets outside the chain, such as
// the tab widget behind its own tab bar.

#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Ui {

namespace TabChainDetail {

// Closes the chain: watches its first and last fields for the key that would leave it.
class Closure : public QObject {
public:
    Closure(QList<QPointer<QWidget>> fields, QObject* parent)
        : QObject(parent), m_fields(std::move(fields))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool forward = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
        const bool backward = key->key() == Qt::Key_Backtab ||
                              (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ShiftModifier);
        if (forward && watched == available(Edge::Last))
            return focus(available(Edge::First));
        if (backward && watched == available(Edge::First))
            return focus(available(Edge::Last));
        return false;
    }

private:
    enum class Edge { First, Last };

    static bool canTakeFocus(const QWidget* w)
    {
        return w != nullptr && w->isVisible() && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    }
    // The first or last field of the chain that can take the focus now.
    QWidget* available(Edge edge) const
    {
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            QWidget* w = m_fields[edge == Edge::Last ? m_fields.size() - 1 - i : i];
            if (canTakeFocus(w))
                return w;
        }
        return nullptr;
    }
    static bool focus(QWidget* w)
    {
        if (w == nullptr)
            return false;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }

    QList<QPointer<QWidget>> m_fields;
};

} // namespace TabChainDetail

inline void setTabChain(QWidget* window, const QStringList& names)
{
    QWidget* previous = nullptr;
    QList<QPointer<QWidget>> fields;
    for (const QString& name : names) {
        QWidget* next = window->findChild<QWidget*>(name);
        if (next == nullptr)
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, next);
        previous = next;
        fields << next;
    }
    auto* closure = new TabChainDetail::Closure(fields, window);
    for (QWidget* field : fields)
        field->installEventFilter(closure);
}

} // namespace Ui
