// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DialogFrames.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace DialogFrames {

namespace {

const char* const AppliedProperty = "fendraDialogFrame";

class FrameFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = watched->isWidgetType() ? qobject_cast<QDialog*>(watched) : nullptr;
        if (dialog == nullptr || !dialog->isWindow())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
            applyTo(dialog);
        if (event->type() == QEvent::WindowStateChange &&
            (dialog->windowState() & Qt::WindowMinimized)) {
            QTimer::singleShot(0, dialog, [dialog] {
                dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
                if (QWidget* owner = dialog->parentWidget()) {
                    QWidget* main = owner->window();
                    if (main->windowState() & Qt::WindowMinimized)
                        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
                }
                dialog->activateWindow();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool isConfirmation(const QDialog* dialog)
{
    const QString name = dialog->objectName();
    return name == QLatin1String("frmConfirmChem") || name == QLatin1String("frmDBMessChem") ||
           name == QLatin1String("frmConfirmSystem") || name == QLatin1String("frmDBMessSystem");
}

void applyTo(QDialog* dialog)
{
    if (dialog->property(AppliedProperty).toBool())
        return;
    dialog->setProperty(AppliedProperty, true);
    // Only the decoration hints change. A window not yet on the screen takes them
    // when it is mapped.
    const Qt::WindowFlags keep = dialog->windowFlags() & Qt::WindowStaysOnTopHint;
    const Qt::WindowFlags flags = isConfirmation(dialog)
                                      ? Qt::Dialog | Qt::CustomizeWindowHint | keep
                                      : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint | keep;
    dialog->overrideWindowFlags(flags);
    if (QWindow* window = dialog->windowHandle())
        window->setFlags(flags);
}

void install(QApplication& app)
{
    app.installEventFilter(new FrameFilter(&app));
}

} // namespace DialogFrames
