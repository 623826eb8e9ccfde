// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching every field of the two properties dialogs: the Tab order as a table (top to bottom,
// left before right, the database and action buttons last; hidden and disabled fields passed
// over), and the dialogs on small screens, 800 by 600 and 1280 by 1024 at a scale factor of 2
// (640 by 512 in the windows' own measure), where every button stays reachable.
#include "chemicals/frmChemProp.h"
#include "model/SimulationState.h"
#include "plants/PlantTableEntry.h"
#include "plants/frmTreatParam.h"
#include "plants/frmTreatProp.h"
#include "shell/ScreenFit.h"
#include "store/ModelDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    SimulationState state;
    MessageService messages{state.General};
    AppContext context{state, messages, QStringLiteral(FENDRA_APP_DIR), {}};
    ModelDatabase db;
    Fixture()
    {
        messages.setResponder([](const QString&, const QString&, int) { return AnswerOK; });
        EXPECT_TRUE(db.open(dir.filePath(QStringLiteral("dbFendra.mdb"))).ok());
    }
};

TEST(ScreenFit, LargeDialogsScrollOnSmallScreensWithEveryButtonReachable)
{
    using Make = std::function<std::unique_ptr<QDialog>(Fixture&)>;
    const std::pair<const char*, Make> windows[] = {
        {"frmChemProp", [](Fixture& f) { return std::make_unique<frmChemProp>(f.context, f.db); }},
        {"frmTreatProp",
         [](Fixture& f) { return std::make_unique<frmTreatProp>(f.context, f.db); }},
    };
    for (const QSize screen : {QSize(800, 600), QSize(640, 512)}) {
        for (const auto& [name, make] : windows) {
            SCOPED_TRACE(testing::Message() << name << " " << screen.width());
            Fixture f;
            std::unique_ptr<QDialog> dialog = make(f);
            const QSize design = dialog->sizeHint();
            const bool fitted = ScreenFit::fitDialog(dialog.get(), QRect(QPoint(0, 0), screen));
            const QSize room = screen - QSize(ScreenFit::FrameWidth, ScreenFit::FrameHeight);
            EXPECT_EQ(fitted, design.width() > room.width() || design.height() > room.height());
            EXPECT_LE(dialog->width(), room.width());
            EXPECT_LE(dialog->height(), room.height());
            dialog->show();
            // Either compacted or scrolling.
            auto* area = dialog->findChild<QScrollArea*>(QStringLiteral("scrollFit"));
            // Each button, scrolled into view, lies inside the dialog.
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (!button->isVisibleTo(dialog.get()))
                    continue;
                if (area != nullptr)
                    area->ensureWidgetVisible(button);
                const QRect shown(button->mapTo(dialog.get(), QPoint(0, 0)), button->size());
                EXPECT_TRUE(dialog->rect().contains(shown)) << button->objectName().toStdString();
            }
            EXPECT_FALSE(ScreenFit::fitDialog(dialog.get(), QRect(QPoint(0, 0), screen)));
        }
    }
}

// At 800 by 600 the chemical properties dialog fits as designed: no scroll bars, the Help button
// in view.
TEST(ScreenFit, ChemicalPropertiesFitsAnSvgaScreenWithoutScrolling)
{
    Fixture f;
    frmChemProp dialog(f.context, f.db);
    const QRect screen(0, 0, 800, 600);
    const QSize design = dialog.sizeHint();
    ScreenFit::fitDialog(&dialog, screen);
    EXPECT_EQ(dialog.findChild<QScrollArea*>(QStringLiteral("scrollFit")), nullptr)
        << design.width() << "x" << design.height();
    dialog.show();
    const QWidget* help = dialog.findChild<QPushButton*>(QStringLiteral("cmdHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(dialog.rect().contains(QRect(help->mapTo(&dialog, QPoint()), help->size())));
}

// The object names the focus visits with Tab from first until it comes back to first.
QStringList tabRound(QDialog& dialog, const QString& first)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.findChild<QWidget*>(first)->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 60; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr)
            break;
        // A list's text field stands for the list.
        if (qobject_cast<QLineEdit*>(focus) && focus->parentWidget() != nullptr &&
            focus->parentWidget()->inherits("QComboBox"))
            focus = focus->parentWidget();
        if (!visited.isEmpty() && focus->objectName() == first)
            break;
        // A group of option buttons is one Tab stop, whichever of them holds it.
        QString name = focus->objectName();
        if (qobject_cast<QRadioButton*>(focus))
            name = name.section(QLatin1Char('('), 0, 0);
        visited << name;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return visited;
}

std::string joined(const QStringList& names)
{
    return names.join(QLatin1Char(' ')).toStdString();
}

TEST(TabOrder, ChemicalDialogRunsTopToBottomLeftBeforeRightWithTheButtonsLast)
{
    const char* const buttons = " cmdNew cmdSave cmdDelete cmdOK cmdCancel cmdHelp";
    struct Case {
        bool readyTest;
        std::string order;
    };
    const Case cases[] = {
        {false, std::string("cboChemName optChemType txtMolarMass txtDataTempC "
                            "txtPartCoeff1(0) txtPartCoeff1(1) txtPartCoeff1(2) optReadyTest "
                            "txtHalfLife(0) chkHalfLife(0) txtHalfLife(1) chkHalfLife(1) "
                            "txtHalfLife(2) chkHalfLife(2) txtHalfLife(3) chkHalfLife(3) "
                            "txtHalfLife(4) chkHalfLife(4)") +
                    buttons},
        {true, std::string("cboChemName optChemType txtMolarMass txtDataTempC "
                           "txtPartCoeff1(0) txtPartCoeff1(1) txtPartCoeff1(2) optReadyTest "
                           "txtReadyTestValue") +
                   buttons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readyTest);
        Fixture f;
        frmChemProp dialog(f.context, f.db);
        dialog.show(); // showing loads the working chemical; the mode is chosen after it
        if (c.readyTest) {
            dialog.findChild<QRadioButton*>(QStringLiteral("optReadyTest(0)"))->click();
            // A Ready Test value that passes its check hands the focus on, not back to the name.
            dialog.findChild<QLineEdit*>(QStringLiteral("txtReadyTestValue"))
                ->setText(QStringLiteral("50"));
        }
        EXPECT_EQ(joined(tabRound(dialog, QStringLiteral("cboChemName"))), c.order);
    }
}

TEST(TabOrder, PlantDialogRunsThroughTheShownTankWithTheButtonsLast)
{
    Fixture f;
    frmTreatProp dialog(f.context, f.db);
    EXPECT_EQ(
        joined(tabRound(dialog, QStringLiteral("cboSystemName"))),
        std::string("cboSystemName cboNumTanks txtInfluentTotal txtInfluentVSS txtMTCLiquid "
                    "txtMTCGas qt_tabwidget_tabbar optTypeTank txtArea(0) txtDepth(0) "
                    "txtFractBiosolids(0) txtSludgeVSSConc(0) txtOutflow(0) chkAerationRate(0) "
                    "chkRemove(0) cmdNew cmdSave cmdDelete cmdOK cmdCancel cmdHelp"));
}

// Names are at most 255 characters long in every name field, and a long stored name is shown
// elided, whole in its tooltip, without widening the window that shows it.
TEST(LongNames, FieldsTakeAtMost255CharactersAndWindowsKeepTheirWidth)
{
    const QString tooLong(300, QLatin1Char('N'));
    Fixture f;
    frmChemProp chemical(f.context, f.db);
    frmTreatProp plant(f.context, f.db);
    for (QComboBox* names : {chemical.findChild<QComboBox*>(QStringLiteral("cboChemName")),
                             plant.findChild<QComboBox*>(QStringLiteral("cboSystemName"))}) {
        SCOPED_TRACE(names->objectName().toStdString());
        const int width = names->sizeHint().width();
        names->addItem(tooLong); // a longer name stored by another program
        EXPECT_EQ(names->sizeHint().width(), width);
        names->lineEdit()->setText(tooLong);
        EXPECT_EQ(names->currentText().size(), 255);
    }

    const QString longest(255, QLatin1Char('W'));
    PlantEntryTexts entry = plant.EntryTexts();
    entry.name = longest;
    PlantTableEntry table(f.context, f.db, entry);
    frmConfirmSystem confirm(f.context, table, DbAction::Add, 35);
    confirm.show();
    f.state.Plant.Name = longest.toStdString();
    f.state.Plant.NumberOfTanks = 1;
    frmTreatParam view(f.context);
    for (QDialog* window : {static_cast<QDialog*>(&confirm), static_cast<QDialog*>(&view)}) {
        SCOPED_TRACE(window->metaObject()->className());
        EXPECT_LE(window->sizeHint().width(), 800);
        const auto labels = window->findChildren<QLabel*>();
        const bool elided = std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return label->toolTip() == longest && label->text().size() < longest.size();
        });
        EXPECT_TRUE(elided);
    }
}

} // namespace
