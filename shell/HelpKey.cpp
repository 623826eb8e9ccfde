// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HelpKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace HelpKey {

namespace {

class F1Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        // Only the window that has the focus answers, and a modal window over it blocks it.
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != window)
            return false;
        if (QPushButton* help = helpButtonOf(window)) {
            help->click();
            return true;
        }
        return false;
    }
};

} // namespace

QPushButton* helpButtonOf(QWidget* window)
{
    if (window == nullptr)
        return nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->window() == window && button->isVisible() && button->isEnabled() &&
            QString(button->text()).remove(QLatin1Char('&')) == QLatin1String("Help"))
            return button;
    }
    return nullptr;
}

void install(QApplication& app)
{
    app.installEventFilter(new F1Filter(&app));
}

} // namespace HelpKey
