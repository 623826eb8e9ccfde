// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/GridBuilders.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A page with a tank grid: two heading rows (tank names and types) and one heading column.
struct GridPage {
    QWidget page;
    QTableWidget* grid = Grids::makeGrid(QStringLiteral("grdTest"), 4, 3, &page);

    explicit GridPage(const std::function<void(QWidget&, QVBoxLayout&)>& more = {})
    {
        const char* const cells[4][3] = {{"", "Tank 1", "Tank 2"},
                                         {"", "Primary", "Aeration"},
                                         {"Area", "100", "200"},
                                         {"Depth", "3.00", "1.00E-03"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                Grids::setText(grid, r, c, QString::fromLatin1(cells[r][c]));
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(grid);
        if (more)
            more(page, *layout);
        page.show();
    }

    void select(std::initializer_list<std::pair<int, int>> cells)
    {
        grid->clearSelection();
        for (const auto& [r, c] : cells)
            grid->item(r, c)->setSelected(true);
    }
};

TEST(GridCopy, TheSelectionComesWithItsHeadingsAsTabSeparatedLines)
{
    struct Case {
        std::initializer_list<std::pair<int, int>> selected;
        const char* text;
    };
    const Case cases[] = {
        {{{3, 2}}, "\tTank 2\n\tAeration\nDepth\t1.00E-03\n"},
        {{{2, 1}, {3, 2}},
         "\tTank 1\tTank 2\n\tPrimary\tAeration\nArea\t100\t\nDepth\t\t1.00E-03\n"},
        {{{0, 1}}, "\tTank 1\n\tPrimary\n"},
        {{}, ""},
    };
    GridPage p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        p.select(c.selected);
        EXPECT_EQ(Grids::copyText(p.grid, false), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(Grids::copyText(p.grid, true),
              QStringLiteral("\tTank 1\tTank 2\n\tPrimary\tAeration\nArea\t100\t200\n"
                             "Depth\t3.00\t1.00E-03\n"));
}

TEST(GridCopy, CtrlCAndTheContextMenuPutTheTextOnTheClipboardWithTheUnitShown)
{
    QRadioButton* moles = nullptr;
    GridPage p([&moles](QWidget& page, QVBoxLayout& layout) {
        auto* units = new QGroupBox(QStringLiteral("Units"), &page);
        auto* grams = new QRadioButton(QStringLiteral("&g/h"), units);
        moles = new QRadioButton(QStringLiteral("&mol/h"), units);
        auto* options = new QVBoxLayout(units);
        options->addWidget(grams);
        options->addWidget(moles);
        layout.addWidget(units);
    });
    moles->setChecked(true);

    QGuiApplication::clipboard()->clear();
    p.select({{2, 2}});
    p.grid->setFocus();
    QTest::keyClick(p.grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Units: mol/h\n\tTank 2\n\tAeration\nArea\t200\n"));

    auto* copyAll = p.grid->findChild<QAction*>(QStringLiteral("actCopyAll"));
    ASSERT_NE(copyAll, nullptr);
    EXPECT_EQ(p.grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(p.grid->actions().contains(copyAll));
    copyAll->trigger();
    EXPECT_TRUE(
        QGuiApplication::clipboard()->text().endsWith(QStringLiteral("Depth\t3.00\t1.00E-03\n")));
}

// A results table with column headings (as the screening window shows it): the headings come
// first, a row without numbers is a row like any other, and rows a filter hides stay out.
TEST(GridCopy, ATableWithHeadingsCopiesItsHeadingsAndOnlyTheRowsShown)
{
    QTableWidget table(3, 3);
    table.setHorizontalHeaderLabels({"chemical", "status", "effluent_pct"});
    const char* const cells[3][3] = {
        {"Benzene", "A stored value fails.", ""}, {"Toluene", "ok", "4.75"}, {"Xylene", "ok", "3"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table.setItem(r, c, new QTableWidgetItem(QString::fromLatin1(cells[r][c])));
    Grids::addCopyActions(&table);
    table.setRowHidden(2, true);
    EXPECT_EQ(Grids::copyText(&table, true).toStdString(), "chemical\tstatus\teffluent_pct\n"
                                                           "Benzene\tA stored value fails.\t\n"
                                                           "Toluene\tok\t4.75\n");
    table.item(1, 2)->setSelected(true);
    EXPECT_EQ(Grids::copyText(&table, false).toStdString(),
              "chemical\tstatus\teffluent_pct\nToluene\tok\t4.75\n");
}

} // namespace
