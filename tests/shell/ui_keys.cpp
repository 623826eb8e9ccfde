// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and boxes every window shares: F1 opens the help of the focused window, and a message box
// is wide enough for its title.
#include "shell/DialogFrames.h"
#include "shell/HelpKey.h"
#include "shell/MessageService.h"
#include "shell/frmChemInflow.h"
#include "shell/frmMain.h"
#include "shell/frmSimID.h"
#include "tests/shell/ui_support.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(HelpKey, F1OpensTheTopicOfTheFocusedWindowsHelpButton)
{
    HelpKey::install(*qApp);
    TestContext t;
    frmMain main(t.context);
    main.show();
    QApplication::setActiveWindow(&main);
    QTest::keyClick(main.focusWidget(), Qt::Key_F1);
    {
        frmSimID simId(t.context, false, &main);
        simId.setModal(true);
        simId.show();
        QApplication::setActiveWindow(&simId);
        auto* field = simId.findChild<QLineEdit*>(QStringLiteral("txtSimID"));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F1);
        // The main window under a modal dialog does not answer.
        QTest::keyClick(main.focusWidget(), Qt::Key_F1);
    }
    {
        frmChemInflow inflow(t.context, &main);
        inflow.show();
        QTest::keyClick(inflow.findChild<QLineEdit*>(QStringLiteral("txtInflow")), Qt::Key_F1);
        QTest::keyClick(inflow.findChild<QLineEdit*>(QStringLiteral("txtInflow")), Qt::Key_F1,
                        Qt::ShiftModifier);
    }
    EXPECT_EQ(t.helpTopics, (std::vector<int>{10, 30, 33}));
}

TEST(MessageBox, IsAtLeastAsWideAsItsTitle)
{
    for (const char* title : {"Outside Reasonable Bounds", "Negative Value Detected",
                              "Treatment Plant Database Operation Clarification"}) {
        SCOPED_TRACE(title);
        const auto box = MessageService::makeBox(QString::fromLatin1(title), QStringLiteral("Ok."),
                                                 StyleCodeWarning);
        box->show();
        const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
        EXPECT_GT(box->width(),
                  metrics.horizontalAdvance(QString::fromLatin1(title)) + 3 * metrics.height());
    }
}

TEST(DialogFrames, DialogsOfferNoMinimiseOrMaximiseAndConfirmationsNoWindowControls)
{
    TestContext t;
    frmMain main(t.context);
    for (const char* name : {"frmSimID", "frmChemProp", "frmConfirmChem", "frmDBMessSystem"}) {
        SCOPED_TRACE(name);
        QDialog dialog(&main);
        dialog.setObjectName(QString::fromLatin1(name));
        DialogFrames::applyTo(&dialog);
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        const bool confirmation =
            QByteArray(name).contains("Confirm") || QByteArray(name).contains("DBMess");
        EXPECT_EQ(DialogFrames::isConfirmation(&dialog), confirmation);
        EXPECT_EQ(dialog.windowType(), Qt::Dialog);
        EXPECT_EQ(bool(flags & Qt::WindowTitleHint), !confirmation);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), !confirmation);
    }
}

} // namespace
