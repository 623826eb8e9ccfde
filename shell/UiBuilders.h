#pragma once
// Small builders and colours shared by every dialog: the teal title strip with its grey state,
// field backgrounds (normal, disabled, highlighted after a failed check) and text helpers.

#include <QColor>
#include <QString>

#include <string>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace Ui {

inline const QColor TitleTeal{0, 64, 64};
inline const QColor TitleGrey{128, 128, 128};
inline const QColor Highlight{0, 192, 192};

// A label across the top of a dialog, white bold text on dark teal, object name "lblTitle".
QLabel* makeTitleStrip(const QString& text, QWidget* parent);
// Grey while a confirmation or help window opened from the dialog is showing; teal otherwise.
void setTitleGrey(QLabel* title, bool grey);
bool isTitleGrey(const QLabel* title);

enum class FieldLook { Normal, Disabled, Highlighted };
// Window background, button-face background, or the highlight of a failed check.
void setFieldLook(QWidget* field, FieldLook look);
FieldLook fieldLook(const QWidget* field);

// Records hold UTF-8 text; windows show QString.
inline QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}
inline std::string ss(const QString& s)
{
    return s.toStdString();
}

// A fixed dialog without minimise, maximise or close boxes, with its object name and caption.
void prepareDialog(QDialog* dialog, const QString& objectName, const QString& caption);

// A push button with its object name; isDefault makes it the Enter button, others never take
// Enter by themselves.
QPushButton* makeButton(const QString& objectName, const QString& caption, QWidget* parent,
                        bool isDefault = false);

// Up and Down arrow keys in field move the focus to up and down (either may be null: the key
// then keeps its usual meaning). A disabled target does not take the focus.
void setArrowFocus(QWidget* field, QWidget* up, QWidget* down);

// Centres a top-level window on the screen that holds its parent (or the primary screen).
void centreOnScreen(QWidget* window);

} // namespace Ui
