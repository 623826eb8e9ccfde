// SPDX-License-Identifier: GPL-3.0-or-later
#include "FendraVersion.h"
#include "shell/frmAbout.h"
#include "shell/frmChemInflow.h"
#include "shell/frmSimID.h"
#include "shell/frmSplash.h"
#include "tests/shell/ui_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QLineEdit* edit(QWidget& w, const char* name)
{
    return w.findChild<QLineEdit*>(QString::fromLatin1(name));
}
QPushButton* button(QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST(ChemInflow, FirstOpeningProposesOneHundredthAndRemembersTheConfirmedValue)
{
    TestContext t;
    {
        frmChemInflow dialog(t.context);
        EXPECT_EQ(edit(dialog, "txtInflow")->text(), QStringLiteral("0.01"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblInflow(1)"))->text(),
                  QStringLiteral("g/m\u00B3"));
        button(dialog, "cmdOK")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(t.state.Totals.InflowChemConc_gm3, 0.01f);
    {
        frmChemInflow dialog(t.context);
        edit(dialog, "txtInflow")->setText(QStringLiteral("2.5"));
        button(dialog, "cmdOK")->click();
    }
    {
        frmChemInflow dialog(t.context);
        EXPECT_EQ(edit(dialog, "txtInflow")->text(), QStringLiteral("2.5"));
        edit(dialog, "txtInflow")->setText(QStringLiteral("7"));
        button(dialog, "cmdCancel")->click(); // nothing stored
    }
    EXPECT_EQ(t.state.Totals.InflowChemConc_gm3, 2.5f);
    EXPECT_EQ(t.state.Dialogs.RememberedInflow, 2.5f);

    // After New Simulation the dialog proposes 0.01 again; the record keeps its value.
    frmChemInflow::Reset(t.state.Dialogs);
    frmChemInflow dialog(t.context);
    EXPECT_EQ(edit(dialog, "txtInflow")->text(), QStringLiteral("0.01"));
    EXPECT_EQ(t.state.Totals.InflowChemConc_gm3, 2.5f);
    EXPECT_TRUE(t.shown.empty());
}

TEST(ChemInflow, RefusesZeroAndNegativeAndAcceptsSmallValues)
{
    struct Case {
        const char* text;
        const char* title; // "" = accepted
    };
    const Case cases[] = {{"0", "Zero Not Permitted"},
                          {"-3", "Negative Value Detected"},
                          {"", "Incomplete Field"},
                          {"x1", "Non-Numeric Value."},
                          {"1E-05", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestContext t;
        t.state.Totals.InflowChemConc_gm3 = 9;
        frmChemInflow dialog(t.context);
        dialog.show();
        edit(dialog, "txtInflow")->setText(QString::fromLatin1(c.text));
        button(dialog, "cmdOK")->click();
        if (*c.title == '\0') {
            EXPECT_TRUE(t.shown.empty());
            EXPECT_EQ(t.state.Totals.InflowChemConc_gm3, 1e-5f);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        } else {
            ASSERT_EQ(t.shown.size(), 1u);
            EXPECT_EQ(t.shown[0].title, QString::fromLatin1(c.title));
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.focusWidget(), edit(dialog, "txtInflow"));
            EXPECT_EQ(t.state.Totals.InflowChemConc_gm3, 9.0f);
            EXPECT_EQ(t.state.Dialogs.RememberedInflow, 0.0f);
        }
    }
}

TEST(ChemInflow, HelpOpensTopic33)
{
    TestContext t;
    frmChemInflow dialog(t.context);
    button(dialog, "cmdHelp")->click();
    EXPECT_EQ(t.helpTopics, std::vector<int>{33});
}

TEST(SimID, StoresEntriesAcceptsAnEmptyIdentifierAndOpensEmptyAfterReset)
{
    TestContext t;
    {
        frmSimID dialog(t.context);
        EXPECT_TRUE(edit(dialog, "txtSimID")->text().isEmpty());
        edit(dialog, "txtSimID")->setText(QStringLiteral("Run 1"));
        edit(dialog, "txtAddComments")->setText(QStringLiteral("first try"));
        dialog.reject(); // Escape and the close box do nothing
        button(dialog, "cmdOK")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(t.state.General.SimID, "Run 1");
    EXPECT_EQ(t.state.General.Comments, "first try");
    EXPECT_EQ(t.state.Dialogs.RememberedSimID, "Run 1");

    frmSimID::Reset(t.state.Dialogs);
    EXPECT_TRUE(t.state.Dialogs.RememberedComments.empty());
    {
        frmSimID dialog(t.context, true);
        EXPECT_TRUE(edit(dialog, "txtSimID")->text().isEmpty());
        EXPECT_TRUE(edit(dialog, "txtAddComments")->text().isEmpty());
        button(dialog, "cmdOK")->click();
    }
    EXPECT_EQ(t.state.General.SimID, "");
    {
        frmSimID dialog(t.context);
        button(dialog, "cmdHelp")->click();
    }
    EXPECT_EQ(t.helpTopics, std::vector<int>{30});
}

TEST(SimID, ArrowKeysMoveTheFocusInTheirFixedOrder)
{
    TestContext t;
    frmSimID dialog(t.context);
    dialog.show();
    QWidget* id = edit(dialog, "txtSimID");
    QWidget* comments = edit(dialog, "txtAddComments");
    QWidget* ok = button(dialog, "cmdOK");
    struct Move {
        QWidget* from;
        Qt::Key key;
        QWidget* to;
    };
    for (const Move& m : {Move{id, Qt::Key_Down, comments}, Move{comments, Qt::Key_Down, ok},
                          Move{comments, Qt::Key_Up, id}, Move{id, Qt::Key_Up, ok}}) {
        m.from->setFocus();
        QKeyEvent press(QEvent::KeyPress, m.key, Qt::NoModifier);
        QApplication::sendEvent(m.from, &press);
        EXPECT_EQ(dialog.focusWidget(), m.to);
    }
}

TEST(Splash, SetsTheVersionTextsAtOnceAndOpensTheMainWindowWhenItsTimeIsUp)
{
    TestContext t;
    {
        // The program's splash screen stays three seconds.
        const frmSplash programs(t.context, {});
        EXPECT_EQ(programs.timer()->interval(), 3000);
    }

    int opened = 0;
    QElapsedTimer clock;
    clock.start();
    frmSplash splash(
        t.context, [&] { ++opened; }, 200);
    splash.show();
    EXPECT_EQ(t.state.General.VersionText, "Version 2.11");
    EXPECT_FALSE(t.state.General.CopyrightText.empty());
    EXPECT_FALSE(t.state.General.VersionDate.empty());
    EXPECT_TRUE(splash.timer()->isSingleShot());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(opened, 0);

    QSignalSpy finished(&splash, &frmSplash::finished);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(splash.isVisible());
}

} // namespace

// The About box shows the release's copyright line with its years and holder, and names the
// licence.
TEST(About, NamesTheCopyrightHolderAndTheLicence)
{
    TestContext t;
    frmSplash::setVersionTexts(t.state.General);
    frmAbout box(t.context);
    QStringList texts;
    for (const QLabel* label : box.findChildren<QLabel*>())
        texts << label->text();
    const QString all = texts.join(u'\n');
    EXPECT_TRUE(all.contains(
        QStringLiteral("Copyright \u00A9 " FENDRA_COPYRIGHT_YEARS " The Fendra developers")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Version " FENDRA_VERSION)));
    EXPECT_TRUE(all.contains(QStringLiteral("GNU General Public License, version 3 or later")) &&
                all.contains(QStringLiteral("GPL-3.0-or-later")))
        << all.toStdString();
}
