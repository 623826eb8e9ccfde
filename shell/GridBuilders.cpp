// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/GridBuilders.h"

#include "shell/AppContext.h"

#include "core/NumberText.h"
#include "core/modGeneral.h"
#include "shell/UiBuilders.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace Grids {

namespace {

// Blank space left and right of the widest text of a column, in pixels.
constexpr int CellPadding = 10;

// Ctrl+C on a grid copies its selection; the item view would copy only the current cell.
class CopyKey : public QObject {
public:
    CopyKey(QAction* copy, QObject* parent) : QObject(parent), m_copy(copy) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool copyKey =
            (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
        if (!copyKey)
            return QObject::eventFilter(watched, event);
        event->accept();
        if (event->type() == QEvent::KeyPress)
            m_copy->trigger();
        return true;
    }

private:
    QAction* m_copy;
};

bool holdsNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// The unit chosen in, or shown by, the "Units" frame of the grid's page or window.
QString unitsShown(const QTableWidget* grid)
{
    for (const QWidget* w = grid->parentWidget(); w != nullptr; w = w->parentWidget()) {
        for (const QGroupBox* frame : w->findChildren<QGroupBox*>()) {
            if (frame->title() != QStringLiteral("Units") || !frame->isVisibleTo(grid->window()))
                continue;
            for (const QRadioButton* option : frame->findChildren<QRadioButton*>()) {
                if (option->isChecked())
                    return option->text().remove(QLatin1Char('&'));
            }
            for (const QLabel* label : frame->findChildren<QLabel*>()) {
                if (!label->text().isEmpty())
                    return label->text();
            }
        }
        if (w->isWindow())
            break;
    }
    return {};
}

} // namespace

QTableWidget* makeGrid(const QString& objectName, int rows, int columns, QWidget* parent)
{
    auto* grid = new QTableWidget(rows, columns, parent);
    grid->setObjectName(objectName);
    grid->setFrameShape(QFrame::NoFrame);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addCopyActions(grid);
    return grid;
}

void addCopyActions(QTableWidget* grid)
{
    auto* copy = new QAction(QStringLiteral("Copy"), grid);
    copy->setObjectName(QStringLiteral("actCopy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    copy->setShortcutVisibleInContextMenu(true);
    auto* copyAll = new QAction(QStringLiteral("Copy All"), grid);
    copyAll->setObjectName(QStringLiteral("actCopyAll"));
    QObject::connect(copy, &QAction::triggered, grid, [grid] {
        QGuiApplication::clipboard()->setText(copyText(grid, grid->selectedItems().isEmpty()));
    });
    QObject::connect(copyAll, &QAction::triggered, grid,
                     [grid] { QGuiApplication::clipboard()->setText(copyText(grid, true)); });
    grid->addAction(copy);
    grid->addAction(copyAll);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->installEventFilter(new CopyKey(copy, grid));
}

QString copyText(const QTableWidget* grid, bool all)
{
    const int rows = grid->rowCount();
    const int columns = grid->columnCount();
    // With visible column headings no row is a heading.
    const bool columnHeadings = !grid->horizontalHeader()->isHidden();
    int headingRows = 0;
    while (!columnHeadings && headingRows < rows) {
        bool number = false;
        for (int c = 1; c < columns && !number; ++c)
            number = holdsNumber(text(grid, headingRows, c));
        if (number)
            break;
        ++headingRows;
    }
    int headingColumns = 0;
    while (headingColumns < columns) {
        bool number = false;
        for (int r = headingRows; r < rows && !number; ++r)
            number = holdsNumber(text(grid, r, headingColumns));
        if (number)
            break;
        ++headingColumns;
    }

    // Rows a filter hides are neither selected nor copied.
    auto selected = [&](int r, int c) {
        if (grid->isRowHidden(r))
            return false;
        const QTableWidgetItem* item = grid->item(r, c);
        return all || (item != nullptr && item->isSelected());
    };
    std::vector<bool> rowShown(static_cast<std::size_t>(rows), false);
    std::vector<bool> columnShown(static_cast<std::size_t>(columns), false);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (selected(r, c)) {
                rowShown[static_cast<std::size_t>(r)] = true;
                columnShown[static_cast<std::size_t>(c)] = true;
            }
        }
    }
    bool any = false;
    for (bool shown : rowShown)
        any = any || shown;
    if (!any)
        return {};
    for (int r = 0; r < headingRows; ++r)
        rowShown[static_cast<std::size_t>(r)] = true;
    for (int c = 0; c < headingColumns; ++c)
        columnShown[static_cast<std::size_t>(c)] = true;

    QStringList lines;
    const QString unit = unitsShown(grid);
    if (!unit.isEmpty())
        lines << QStringLiteral("Units: ") + unit;
    // A grid with visible column headings starts with their texts.
    if (columnHeadings) {
        QStringList headings;
        for (int c = 0; c < columns; ++c) {
            if (!columnShown[static_cast<std::size_t>(c)])
                continue;
            const QTableWidgetItem* heading = grid->horizontalHeaderItem(c);
            headings << (heading != nullptr ? heading->text() : QString());
        }
        lines << headings.join(QLatin1Char('\t'));
    }
    for (int r = 0; r < rows; ++r) {
        if (!rowShown[static_cast<std::size_t>(r)])
            continue;
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            if (!columnShown[static_cast<std::size_t>(c)])
                continue;
            const bool heading = r < headingRows || c < headingColumns;
            if (!heading && !selected(r, c)) {
                cells << QString();
                continue;
            }
            const QTableWidgetItem* item = grid->item(r, c);
            const QString whole = item != nullptr ? item->data(CopyRole).toString() : QString();
            cells << (!heading && !whole.isEmpty() ? whole : text(grid, r, c).trimmed());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void setSize(QTableWidget* grid, int rows, int columns)
{
    grid->setRowCount(rows);
    grid->setColumnCount(columns);
}

void setText(QTableWidget* grid, int row, int column, const QString& text, Qt::Alignment align)
{
    if (row < 0 || column < 0 || row >= grid->rowCount() || column >= grid->columnCount())
        return;
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    item->setText(text);
    item->setData(CopyRole, QVariant()); // a number written after it sets its own
    item->setTextAlignment(align);
}

QString text(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

namespace {

void fitColumns(QTableWidget* grid, bool keepWider)
{
    const QFontMetrics metrics = grid->fontMetrics();
    const int rowHeight = metrics.height() + 6;
    int width = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < grid->rowCount(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(text(grid, r, c)));
        const int needed = widest + 2 * CellPadding;
        grid->setColumnWidth(c, keepWider ? std::max(needed, grid->columnWidth(c)) : needed);
        width += grid->columnWidth(c);
    }
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowHeight(r, rowHeight);
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(width + frame + 1, rowHeight * grid->rowCount() + frame + 1);
}

} // namespace

void fit(QTableWidget* grid)
{
    fitColumns(grid, false);
}

void shareColumnWidths(QTableWidget* first, QTableWidget* second)
{
    const int columns = std::min(first->columnCount(), second->columnCount());
    for (int c = 0; c < columns; ++c) {
        const int width = std::max(first->columnWidth(c), second->columnWidth(c));
        first->setColumnWidth(c, width);
        second->setColumnWidth(c, width);
    }
    fitColumns(first, true);
    fitColumns(second, true);
}

void fitForEveryOption(QTableWidget* grid, int options, const std::function<void(int)>& select)
{
    for (int k = options - 1; k >= 0; --k) {
        select(k);
        if (k == options - 1)
            fit(grid);
        else
            fitColumns(grid, true); // no column narrower than an earlier option needed
    }
}

QString number(double value)
{
    if (!std::isfinite(value))
        return {};
    return NumberText::FormatForDisplay(value);
}

QString tankTypeName(int type)
{
    if (type < 0 || type >= NumberOfTankTypes)
        return {};
    return QString::fromLatin1(TankTypeNames[static_cast<std::size_t>(type)]);
}

void writeTankHeadings(QTableWidget* grid, const PlantRecord& plant)
{
    for (int i = 0; i < plant.NumberOfTanks && i < TankSlots; ++i) {
        setText(grid, 0, i + 1, QStringLiteral("Tank %1").arg(i + 1), ValueAlign);
        setText(grid, 1, i + 1, tankTypeName(plant.Tanks[static_cast<std::size_t>(i)].Type),
                ValueAlign);
    }
}

void writeRowLabels(QTableWidget* grid, int firstRow, const QStringList& labels)
{
    for (int k = 0; k < labels.size(); ++k)
        setText(grid, firstRow + k, 0, labels[k]);
}

void writeTankRow(QTableWidget* grid, int row, const PlantRecord& plant, TankField field)
{
    for (int i = 0; i < plant.NumberOfTanks && i < TankSlots; ++i) {
        const float value = plant.Tanks[static_cast<std::size_t>(i)].*field;
        setText(grid, row, i + 1, number(value), ValueAlign);
        if (QTableWidgetItem* item = grid->item(row, i + 1); item && std::isfinite(value))
            item->setData(CopyRole, NumberText::EntryForm(value));
    }
}

void writeTankRows(QTableWidget* grid, int firstRow, const PlantRecord& plant,
                   std::initializer_list<TankField> fields)
{
    int row = firstRow;
    for (TankField field : fields)
        writeTankRow(grid, row++, plant, field);
}

bool anyTankAerated(const PlantRecord& plant)
{
    for (int i = 0; i < plant.NumberOfTanks && i < TankSlots; ++i)
        if (plant.Tanks[static_cast<std::size_t>(i)].UseAeration == VbTrue)
            return true;
    return false;
}

namespace {

} // namespace

QString degreeSign(const GeneralValues& general)
{
    return modGeneral::UnitSign(general.DegreeSign, u'\u00B0');
}
QString squaredSign(const GeneralValues& general)
{
    return modGeneral::UnitSign(general.SquaredSign, u'\u00B2');
}
QString cubedSign(const GeneralValues& general)
{
    return modGeneral::UnitSign(general.CubedSign, u'\u00B3');
}

QGroupBox* makeUnitsOptions(const QString& baseName, const QStringList& captions,
                            QButtonGroup*& group, QWidget* parent)
{
    auto* frame = new QGroupBox(QStringLiteral("Units"), parent);
    auto* layout = new QVBoxLayout(frame);
    group = new QButtonGroup(frame);
    for (int k = 0; k < captions.size(); ++k) {
        auto* option = new QRadioButton(captions[k], frame);
        option->setObjectName(QStringLiteral("%1(%2)").arg(baseName).arg(k));
        group->addButton(option, k);
        layout->addWidget(option);
    }
    layout->addStretch();
    return frame;
}

QGroupBox* makeUnitsLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* frame = new QGroupBox(QStringLiteral("Units"), parent);
    auto* layout = new QVBoxLayout(frame);
    auto* label = new QLabel(text, frame);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    layout->addWidget(label);
    layout->addStretch();
    return frame;
}

QLabel* makeValueLabel(const QString& objectName, QWidget* parent)
{
    QLabel* value = Ui::makeValueLabel(objectName, parent, 90, ValueAlign);
    value->setMargin(2);
    return value;
}

QLabel* addValueLine(QGridLayout* layout, int row, const QString& caption, const QString& valueName,
                     const QString& unit)
{
    QWidget* owner = layout->parentWidget();
    auto* label = new QLabel(caption, owner);
    QLabel* value = makeValueLabel(valueName, owner);
    layout->addWidget(label, row, 0);
    layout->addWidget(value, row, 1);
    if (!unit.isEmpty())
        layout->addWidget(new QLabel(unit, owner), row, 2);
    return value;
}

QTabWidget* makeTabs(const QString& objectName, QWidget* parent)
{
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(objectName);
    tabs->setUsesScrollButtons(false);
    return tabs;
}

QLabel* makeNameLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(260);
    label->setMargin(3);
    return label;
}

void addOkHelpRow(QDialog* dialog, QBoxLayout* layout, AppContext& context, int helpTopic,
                  QLabel* title, const char* nextButton)
{
    auto* ok = new QPushButton(QStringLiteral("O&K"), dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("&Help"), dialog);
    help->setObjectName(QStringLiteral("cmdHelp"));
    help->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(help);
    row->addStretch();
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, nextButton] {
        dialog->accept();
        // The main window's next output button takes over.
        if (QWidget* owner = dialog->parentWidget())
            if (auto* next = owner->findChild<QWidget*>(QString::fromLatin1(nextButton)))
                next->setFocus(Qt::OtherFocusReason);
    });
    QObject::connect(help, &QPushButton::clicked, dialog, [dialog, &context, helpTopic, title] {
        context.help(helpTopic, dialog, title);
    });
}

void prepareView(QDialog* dialog, const QString& caption)
{
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

namespace {

// Centres its window once more when it is first shown: the style and fonts are applied only
// then, and the fixed size the window ends with can differ from the one it had when built.
class CentreOnFirstShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            window->adjustSize();
            Ui::centreOnScreen(window);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void fixSizeAndCentre(QDialog* dialog)
{
    dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog->adjustSize();
    dialog->installEventFilter(new CentreOnFirstShow(dialog));
}

} // namespace Grids
