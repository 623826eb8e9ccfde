// SPDX-License-Identifier: GPL-3.0-or-later
// The result windows on small screens: 800 by 600, and 1280 by 1024 at a scale factor of 2 (640
// by 512 in the windows' own measure). A window larger than the screen scrolls, and every button
// and grid can be scrolled into view.
#include "shell/ScreenFit.h"
#include "tests/support/ui_results_simulation.h"
#include "views/frmChart.h"
#include "views/frmDiagram.h"
#include "views/frmResults.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ViewTest;

TEST(SmallScreens, ResultWindowsFitAndKeepEveryButtonAndGridReachable)
{
    using Make = std::function<std::unique_ptr<QDialog>(AppContext&)>;
    const std::pair<const char*, Make> windows[] = {
        {"frmResults", [](AppContext& c) { return std::make_unique<frmResults>(c); }},
        {"frmDiagram", [](AppContext& c) { return std::make_unique<frmDiagram>(c); }},
        {"frmChart", [](AppContext& c) { return std::make_unique<frmChart>(c); }},
    };
    for (const QSize screen : {QSize(800, 600), QSize(640, 512)}) {
        for (const auto& [name, make] : windows) {
            SCOPED_TRACE(testing::Message() << name << " " << screen.width());
            Simulation sim(typeOneChemical(), activatedSludge());
            std::unique_ptr<QDialog> dialog = make(sim.context);
            ScreenFit::fitDialog(dialog.get(), QRect(QPoint(0, 0), screen));
            const QSize room = screen - QSize(ScreenFit::FrameWidth, ScreenFit::FrameHeight);
            EXPECT_LE(dialog->width(), room.width());
            EXPECT_LE(dialog->height(), room.height());
            dialog->show();
            auto* area = dialog->findChild<QScrollArea*>(QStringLiteral("scrollFit"));
            QList<QWidget*> targets;
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                targets << b;
            for (QTableWidget* g : dialog->findChildren<QTableWidget*>())
                targets << g;
            for (QWidget* w : targets) {
                if (!w->isVisibleTo(dialog.get()))
                    continue;
                if (area != nullptr)
                    area->ensureWidgetVisible(w, 0, 0);
                const QRect shown(w->mapTo(dialog.get(), QPoint(0, 0)), w->size());
                // A widget larger than the window shows its top left corner.
                EXPECT_TRUE(dialog->rect().contains(shown.topLeft()))
                    << w->objectName().toStdString();
                if (w->width() <= dialog->width() && w->height() <= dialog->height()) {
                    EXPECT_TRUE(dialog->rect().contains(shown)) << w->objectName().toStdString();
                }
            }
        }
    }
}

// At 800 by 600 the Results window fits without scroll bars: its row of tabs scrolls with its
// own arrows instead, and the unit choices are in view.
TEST(SmallScreens, ResultsFitAnSvgaScreenWithTheUnitChoicesInView)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    frmResults dialog(sim.context);
    ASSERT_TRUE(ScreenFit::fitDialog(&dialog, QRect(0, 0, 800, 600)));
    EXPECT_EQ(dialog.findChild<QScrollArea*>(QStringLiteral("scrollFit")), nullptr);
    EXPECT_LE(dialog.width(), 800 - ScreenFit::FrameWidth);
    dialog.show();
    for (int k = 0; k < 3; ++k) {
        const QWidget* unit =
            dialog.findChild<QWidget*>(QStringLiteral("optMassBalanceUnits(%1)").arg(k));
        ASSERT_NE(unit, nullptr) << k;
        EXPECT_TRUE(dialog.rect().contains(QRect(unit->mapTo(&dialog, QPoint()), unit->size())));
    }
}
