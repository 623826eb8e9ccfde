#pragma once
// Pieces shared by the chemical properties dialog and its database windows: the title strip over
// the content, buttons, sunken value labels, indexed control names and the busy pointer.

#include <QString>

#include <string>

class QDialog;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace ChemDialogParts {

// "name(index)", the object name of an indexed control.
QString indexed(const char* name, int index);

// A button that is not the default unless asked; Enter then reaches only the default button.
QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent,
                    bool isDefault = false);

// A right-aligned, sunken label that shows a value.
QLabel* valueLabel(const QString& objectName, QWidget* parent, int width = 110);

// The dialog's layout: the title strip across the top, the content below it with a margin.
void setTitledLayout(QDialog* dialog, QLabel* title, QLayout* content);

// Busy pointer for the lifetime of the object.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace ChemDialogParts
