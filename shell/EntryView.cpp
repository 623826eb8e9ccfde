// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/EntryView.h"

#include "shell/TolvaCheckBox.h"
#include "shell/UiBuilders.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QTabWidget>
#include <QVBoxLayout>

namespace EntryView {

namespace {

constexpr int ValueWidth = 96;
constexpr int NameWidth = 300;

QLabel* makeValue(const Line& line, Qt::Alignment alignment, QWidget* parent)
{
    if (line.isName) {
        QLabel* value = Ui::makeValueLabel(line.objectName, parent, NameWidth,
                                           Qt::AlignLeft | Qt::AlignVCenter);
        Ui::setNameText(value, line.text);
        return value;
    }
    QLabel* value = Ui::makeValueLabel(line.objectName, parent, ValueWidth, alignment);
    value->setText(line.text);
    return value;
}

// A box that shows a choice and cannot be changed, on the button face as the dialog shows a box
// that cannot be used.
TolvaCheckBox* makeBox(const Line& line, QWidget* parent)
{
    auto* box = new TolvaCheckBox(parent);
    box->setObjectName(line.checkName);
    box->setBackColor(QApplication::palette().color(QPalette::Active, QPalette::Button));
    box->setValue(line.check);
    box->setEnabledState(false);
    box->setFixedSize(box->sizeHint());
    return box;
}

// The line in row of grid from column on: box, caption, value and unit.
void addLine(QGridLayout* grid, int row, int column, const Line& line, Qt::Alignment alignment,
             QWidget* parent)
{
    if (line.check != NoCheck)
        grid->addWidget(makeBox(line, parent), row, column);
    auto* caption = new QLabel(line.caption, parent);
    if (line.objectName.isEmpty()) {
        grid->addWidget(caption, row, column + 1, 1, 3);
        return;
    }
    grid->addWidget(caption, row, column + 1);
    grid->addWidget(makeValue(line, alignment, parent), row, column + 2);
    if (line.unit.isEmpty() && line.unitName.isEmpty())
        return;
    auto* unit = new QLabel(line.unit, parent);
    unit->setObjectName(line.unitName);
    if (line.unit.isEmpty())
        unit->hide();
    grid->addWidget(unit, row, column + 3);
}

// The frame's columns side by side on body.
void layOut(const Frame& frame, Qt::Alignment alignment, QWidget* body)
{
    auto* row = new QHBoxLayout(body);
    row->setSpacing(16);
    for (const Lines& lines : frame.columns) {
        auto* grid = new QGridLayout;
        for (int i = 0; i < int(lines.size()); ++i)
            addLine(grid, i, 0, lines[std::size_t(i)], alignment, body);
        grid->setRowStretch(int(lines.size()), 1);
        row->addLayout(grid);
    }
    row->addStretch(1);
}

QGroupBox* makeFrame(const Frame& frame, Qt::Alignment alignment, QWidget* parent)
{
    auto* box = new QGroupBox(frame.title, parent);
    box->setObjectName(frame.objectName);
    layOut(frame, alignment, box);
    if (!frame.shown)
        box->hide();
    return box;
}

} // namespace

QWidget* make(const Layout& layout, QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);

    if (!layout.top.empty()) {
        auto* top = new QGridLayout;
        for (int i = 0; i < int(layout.top.size()); ++i) {
            addLine(top, 0, 4 * i, layout.top[std::size_t(i)], layout.alignment, view);
            top->setColumnMinimumWidth(4 * i, i > 0 ? 12 : 0);
        }
        top->setColumnStretch(4 * int(layout.top.size()), 1);
        outer->addLayout(top);
    }

    if (!layout.stack.empty()) {
        auto* columns = new QHBoxLayout;
        for (const std::vector<Frame>& frames : layout.stack) {
            auto* column = new QVBoxLayout;
            for (const Frame& frame : frames)
                column->addWidget(makeFrame(frame, layout.alignment, view));
            column->addStretch(1);
            columns->addLayout(column);
        }
        outer->addLayout(columns);
    }

    if (!layout.pages.empty()) {
        auto* pages = new QTabWidget(view);
        pages->setObjectName(layout.pagesName);
        pages->setUsesScrollButtons(false);
        for (const Frame& frame : layout.pages) {
            auto* page = new QWidget;
            layOut(frame, layout.alignment, page);
            pages->addTab(page, frame.title);
        }
        outer->addWidget(pages);
    }
    return view;
}

} // namespace EntryView
