// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ScreenFit.h"

#include "shell/UiBuilders.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ScreenFit {

namespace {

const char* const FittedProperty = "fendraScreenFitted";

QScrollArea* scrollAreaHolding(QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p != nullptr; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p);
            area != nullptr && area->objectName() == QLatin1String("scrollFit"))
            return area;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

class Fitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            // The toolkit's own boxes and file dialogs size themselves.
            if (dialog != nullptr && dialog->isWindow() && !qobject_cast<QMessageBox*>(dialog) &&
                !qobject_cast<QFileDialog*>(dialog) && !qobject_cast<QInputDialog*>(dialog)) {
                const QScreen* screen = dialog->screen();
                if (screen != nullptr && fitDialog(dialog, screen->availableGeometry()))
                    Ui::centreOnScreen(dialog);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool fitDialog(QDialog* dialog, const QRect& available)
{
    QLayout* content = dialog->layout();
    if (content == nullptr || dialog->property(FittedProperty).toBool())
        return false;
    content->activate();
    const QSize needed = dialog->sizeHint().expandedTo(dialog->minimumSize());
    const QSize room = available.size() - QSize(FrameWidth, FrameHeight);
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return false;
    dialog->setProperty(FittedProperty, true);

    // A row of tabs wider than the screen scrolls with its own arrows: often that alone makes
    // the dialog fit, every field in view.
    if (needed.width() > room.width()) {
        const QList<QTabWidget*> tabs = dialog->findChildren<QTabWidget*>();
        for (QTabWidget* t : tabs) {
            t->setUsesScrollButtons(true);
            t->updateGeometry();
        }
        content->invalidate();
        content->activate();
        const QSize narrower = dialog->sizeHint().expandedTo(dialog->minimumSize());
        if (!tabs.isEmpty() && narrower.width() <= room.width() &&
            narrower.height() <= room.height()) {
            dialog->adjustSize();
            return true;
        }
    }
    // A layout that can shrink (a help text that scrolls by itself) is given the room there is.
    const QSize least = content->totalMinimumSize();
    if (content->sizeConstraint() != QLayout::SetFixedSize && least.width() <= room.width() &&
        least.height() <= room.height()) {
        dialog->setMinimumSize(0, 0);
        dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        dialog->setFixedSize(needed.boundedTo(room));
        return true;
    }

    // The content keeps its layout and its design size inside the scroll area.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("scrollFitBody"));
    body->setLayout(content); // takes the layout and its widgets over from the dialog
    content->setSizeConstraint(QLayout::SetFixedSize);
    body->adjustSize();

    auto* area = new QScrollArea(dialog);
    area->setObjectName(QStringLiteral("scrollFit"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setWidget(body);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);

    const int bar = dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    QSize size = body->size();
    if (size.width() > room.width())
        size.rheight() += bar; // a horizontal scroll bar comes
    if (size.height() > room.height())
        size.rwidth() += bar; // a vertical one
    size = size.boundedTo(room);
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog->setFixedSize(size);
    return true;
}

void install(QApplication& app)
{
    app.installEventFilter(new Fitter(&app));
    QObject::connect(&app, &QApplication::focusChanged, &app, [](QWidget*, QWidget* now) {
        if (QScrollArea* area = scrollAreaHolding(now))
            area->ensureWidgetVisible(now, 16, 16);
    });
}

} // namespace ScreenFit
