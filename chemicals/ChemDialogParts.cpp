/*
 * Builds buttons, lays a title strip over a dialog's content and turns a failed DbStatus into a
 * warning for the user.
 */
#include "ChemDialogParts.h"

#include "MessageService.h"
#include "ModelDatabase.h"
#include "UiBuilders.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ChemDialogParts {

QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent,
                    bool isDefault)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Qt makes push buttons in a dialog auto-default, so this must be cleared explicitly or Enter
    // could press a focused button.
    b->setAutoDefault(isDefault);
    b->setDefault(isDefault);
    return b;
}

void setTitledLayout(QDialog* dialog, QLabel* title, QLayout* content)
{
    // The margin sits on the content alone, so the title strip reaches the dialog's edges.
    content->setContentsMargins(10, 8, 10, 10);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(title);
    outer->addLayout(content);
}

bool reportDbStatus(MessageService& messages, const DbStatus& status, QWidget* parent)
{
    if (status.ok)
        return true;
    messages.show(QString::fromLatin1(TitleDatabaseError), status.message,
                  messages.catalogue().StyleWarning, parent);
    return false;
}

} // namespace ChemDialogParts
