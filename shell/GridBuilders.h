// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces shared by the read-only parameter and result windows: text grids narrowed to their
// content, the tank heading rows, the "Units" frames and the OK/Help button row.

#include "core/modGeneral.h"
#include "model/SimulationRecords.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

struct AppContext;
class QBoxLayout;
class QButtonGroup;
class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QWidget;

namespace Grids {

inline constexpr Qt::Alignment LabelAlign = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment ValueAlign = Qt::AlignRight | Qt::AlignVCenter;

// A read-only grid of text cells without border, headers or scroll bars. Cells can be selected;
// Ctrl+C and the context menu's "Copy" put the selection on the clipboard, "Copy All" the whole
// grid (see copyText).
QTableWidget* makeGrid(const QString& objectName, int rows, int columns, QWidget* parent);

// The copying of makeGrid for any table: Ctrl+C and the context menu's "Copy" and "Copy All".
void addCopyActions(QTableWidget* grid);

// The grid as tab-separated lines, as the clipboard gets it: the selected cells (or all of them)
// with the heading rows and columns of their rows and columns, and, when the grid's window shows
// its units in a "Units" frame, a first line "Units: " and the unit chosen; a grid with visible
// column headings starts with the headings of the copied columns. Heading rows are the
// leading rows that hold no number, heading columns the leading columns that hold none.
QString copyText(const QTableWidget* grid, bool all);
// Sets the row and column counts; cells that stay inside the grid keep their text.
void setSize(QTableWidget* grid, int rows, int columns);
void setText(QTableWidget* grid, int row, int column, const QString& text,
             Qt::Alignment align = LabelAlign);
// The text of a cell; an empty text for a cell never written.
QString text(const QTableWidget* grid, int row, int column);
// Narrows every column to its widest text and gives the grid exactly the size of its cells.
void fit(QTableWidget* grid);

// Gives two fitted grids with the same columns the wider width of each column, so that one
// lines up under the other.
void shareColumnWidths(QTableWidget* first, QTableWidget* second);

// Sizes a grid whose texts depend on an option group: selects every option from the last to
// the first, fits the grid to the widest texts seen, and ends on the first option.
void fitForEveryOption(QTableWidget* grid, int options, const std::function<void(int)>& select);

// Display text of a computed number. A value that no display band holds (not finite) shows as
// an empty cell.
QString number(double value);

// "Primary" .. "Lagoon - F" for the tank types 0..4; an empty text for any other code.
QString tankTypeName(int type);

// Row 0 "Tank 1" .. "Tank n" and row 1 the tanks' type names, in columns 1..n.
void writeTankHeadings(QTableWidget* grid, const PlantRecord& plant);
// Column 0 from firstRow down.
void writeRowLabels(QTableWidget* grid, int firstRow, const QStringList& labels);

// A cell's text for the clipboard when it is not the text shown: a number's shortest text that
// reads back to the same value, where the cell shows it rounded.
inline constexpr int CopyRole = Qt::UserRole + 1;
// One row of numbers, tank i + 1 in column i + 1, for the tanks in use; Copy takes their whole
// values (CopyRole).
void writeTankRow(QTableWidget* grid, int row, const PlantRecord& plant, TankField field);
// Consecutive rows from firstRow, one field each.
void writeTankRows(QTableWidget* grid, int firstRow, const PlantRecord& plant,
                   std::initializer_list<TankField> fields);

// True when one of the tanks in use is aerated by bubbles.
bool anyTankAerated(const PlantRecord& plant);

// Unit signs of the run; the record's text, or the sign itself before the main window set it.
QString degreeSign(const GeneralValues& general);
QString squaredSign(const GeneralValues& general);
QString cubedSign(const GeneralValues& general);

// A frame "Units" with option buttons named baseName(0), baseName(1) ... carrying captions.
// The group's ids are the indexes; no option is chosen yet.
QGroupBox* makeUnitsOptions(const QString& baseName, const QStringList& captions,
                            QButtonGroup*& group, QWidget* parent);
// A frame "Units" holding one label (objectName may be empty).
QGroupBox* makeUnitsLabel(const QString& objectName, const QString& text, QWidget* parent);

// A right-aligned, sunken label that shows one number.
QLabel* makeValueLabel(const QString& objectName, QWidget* parent);

// One line of a parameter frame in row of layout: caption, a right-aligned value label named
// valueName, and the unit text when there is one. Returns the value label.
QLabel* addValueLine(QGridLayout* layout, int row, const QString& caption, const QString& valueName,
                     const QString& unit = {});

// A tabbed panel that shows every tab title in full (no scroll arrows), so the window grows to
// hold them.
QTabWidget* makeTabs(const QString& objectName, QWidget* parent);

// A sunken label that shows a name, such as the chemical's or the plant's.
QLabel* makeNameLabel(const QString& objectName, QWidget* parent);

// "O&K" (cmdOK, the default button) and "&Help" (cmdHelp), centred side by side at the end of
// layout. OK accepts the dialog and gives the focus to the parent's button named nextButton;
// Help opens helpTopic with the dialog's title strip handed over.
void addOkHelpRow(QDialog* dialog, QBoxLayout* layout, AppContext& context, int helpTopic,
                  QLabel* title, const char* nextButton);

// Window caption and frame of a read-only view: no window menu, no resizing; fixSizeAndCentre()
// gives the window the size of its layout and centres it on the screen when it is shown.
void prepareView(QDialog* dialog, const QString& caption);
void fixSizeAndCentre(QDialog* dialog);

} // namespace Grids
