#pragma once
// Pieces shared by the chemical properties dialog and its database windows: the entry as text,
// the title strip over the content, buttons and the report of a failed table operation.

#include <QString>

#include <array>
#include <string>
#include <vector>

class MessageService;
class QDialog;
#include "ModelDatabase.h"
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// The entry as the dialog shows it, as text. The confirmation shows exactly these texts and stores
// what it shows.
struct ChemEntryTexts {
    QString Name;
    QString Type; // "1", "2", "3", or empty when no type is chosen
    QString MolarMass;
    QString DataTemperature;
    std::vector<QString> PartCoeffs; // the fields of the current type, in field order
    bool ReadyTestMode = false;
    QString ReadyTestValue;
    std::array<QString, 5> ReadyTestEstimates; // h, shown under the Ready Test result
    std::array<QString, 5> HalfLives;          // h
};

namespace ChemDialogParts {

// A button that is not the default unless asked; Enter then reaches only the default button.
QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent,
                    bool isDefault = false);

// The dialog's layout: the title strip across the top, the content below it with a margin.
void setTitledLayout(QDialog* dialog, QLabel* title, QLayout* content);

// Shows a failed table operation as a warning with the database's sentence; false then.
bool reportDbStatus(MessageService& messages, const DbStatus& status, QWidget* parent);

} // namespace ChemDialogParts
