// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small builders and colours shared by every dialog: the teal title strip with its grey state,
// field backgrounds (normal, disabled, highlighted after a failed check) and text helpers.

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <string>

class QBoxLayout;
class QComboBox;
class QCompleter;
class QHBoxLayout;
class QDialog;
class QIcon;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class MessageService;

namespace Ui {

inline const QColor TitleTeal{0, 64, 64};
inline const QColor TitleGrey{128, 128, 128};
inline const QColor Highlight{0, 192, 192};

// A label across the top of a dialog, white bold text on dark teal, object name "lblTitle".
QLabel* makeTitleStrip(const QString& text, QWidget* parent);
// The dialog's layout: the title strip across the whole top, the content below it with a margin.
void setTitledLayout(QDialog* dialog, QLabel* title, QLayout* content);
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

// The buttons side by side at the right end of a new row at the end of layout.
void addButtonRow(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons);

// "name(index)", the object name of an indexed control.
QString indexed(const char* name, int index);

// A sunken label that shows a value, at least minimumWidth wide.
QLabel* makeValueLabel(const QString& objectName, QWidget* parent, int minimumWidth,
                       Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);

// The busy pointer for the lifetime of the object.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// Up and Down (without Shift, Ctrl or Alt) in field move the focus to the widget target(up)
// names at the time of the key, brought to the front first when it stands on a tab page that is
// not showing. A null target leaves the key its usual meaning; a disabled or hidden one does not
// take the focus. reason is the focus reason the target gets (a tab reason selects its text).
using ArrowTarget = std::function<QWidget*(bool up)>;
void setArrowFocus(QWidget* field, ArrowTarget target,
                   Qt::FocusReason reason = Qt::OtherFocusReason);
// The same with fixed targets (either may be null).
void setArrowFocus(QWidget* field, QWidget* up, QWidget* down,
                   Qt::FocusReason reason = Qt::OtherFocusReason);

// A completer for the editable name list of a properties dialog: typing shows the stored names
// that contain the text in any letter case; picking one selects it in the list and raises the
// list's activated signal, so the dialog loads it as it loads a pick from the list. The typed
// text is left as typed until a name is picked, and leaving the field picks nothing
// (keepNameOnLeave).
QCompleter* addNameCompleter(QComboBox* names);

// Leaving an editable name list keeps its text as it is: the list does not select the stored
// name that matches the text (in any letter case) and raises no activated signal, so the
// dialog loads a stored entry only when the user picks one from the list or the completer.
void keepNameOnLeave(QComboBox* names);

// What the user can change in a dialog, as texts: every line edit's text, every checkable
// button's state and every list's current text, in child order, leaving out the controls under
// except (the name list). Two equal states show the same entry.
QStringList entryState(const QWidget* dialog, const QWidget* except);

// Whether the stored entry picked at index of a properties dialog's name list may replace what
// the dialog shows: yes at once when the dialog shows an unchanged stored entry (shownStored, and
// its entryState is still shownState); else only when the user agrees to "Load the stored values
// of X?". When the user declines, the name field shows shownName again.
bool mayLoadStored(MessageService& messages, QWidget* dialog, QComboBox* names, int index,
                   bool shownStored, const QStringList& shownState, const QString& shownName);

// The row of buttons under an analysis window's results: Copy, Save as CSV… and Print… at the
// left, Help and Close at the right, made as children of parent.
struct OutputButtons {
    QHBoxLayout* row = nullptr;
    QPushButton* copy = nullptr;
    QPushButton* saveCsv = nullptr;
    QPushButton* print = nullptr;
    QPushButton* help = nullptr;
    QPushButton* close = nullptr;
};
OutputButtons makeOutputButtons(QWidget* parent);

// The editable name list of a properties dialog takes at most modRecordCheck::MaxNameLength
// characters (see limitNameLength), and a long stored name neither widens the list nor its
// dialog: the list keeps its designed width and elides long names in its drop-down.
void limitNameField(QComboBox* names, const std::function<void()>& cut);

// A name field keeps at most modRecordCheck::MaxNameLength characters: a longer text, typed or
// pasted, is cut to its first ones (never inside a character) and cut() runs, so the dialog can
// say so; a field's own length limit would cut a paste without a word.
void limitNameLength(QLineEdit* field, const std::function<void()>& cut);

// Widest a name label grows, in the window's own pixels, unless the caller gives another width.
inline constexpr int NameLabelWidth = 380;
// The same for a title line across a page or diagram, "chemical in plant".
inline constexpr int WideNameWidth = 600;
// Shows a name (or a text holding names) in label, elided in the middle when it is wider than
// maxWidth, so that no window grows past the screen or pushes its buttons away; an elided text
// has the whole text as its tooltip.
void setNameText(QLabel* label, const QString& text, int maxWidth = NameLabelWidth);

// The picture of an icon file such as ".../Images/Check.ico": drawn from the SVG file of the same
// name beside it when there is one, so that it stays sharp at any scale, else the icon file.
QIcon picture(const QString& icoPath);

// Centres a top-level window on the screen that holds its parent (or the primary screen).
void centreOnScreen(QWidget* window);
// Centres a dialog on its parent window, kept within the available area of the parent's screen;
// without a shown parent it centres on the screen.
void centreOnParent(QWidget* window);

} // namespace Ui
