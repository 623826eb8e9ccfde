#include "ChemDialogParts.h"

#include "UiBuilders.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ChemDialogParts {

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent,
                    bool isDefault)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(isDefault);
    b->setDefault(isDefault);
    return b;
}

QLabel* valueLabel(const QString& objectName, QWidget* parent, int width)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(width);
    return label;
}

void setTitledLayout(QDialog* dialog, QLabel* title, QLayout* content)
{
    content->setContentsMargins(10, 8, 10, 10);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(title);
    outer->addLayout(content);
}

BusyPointer::BusyPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}

} // namespace ChemDialogParts
