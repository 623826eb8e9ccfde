// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog: what it writes back, what it keeps between openings, the message when no
// output is chosen, and where the report goes.
#include "tests/reports/PrintTestSupport.h"

#include "reports/frmPrint.h"
#include "tests/support/ui_results_simulation.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace PrintTest;

namespace {

struct Shown {
    QString title, text;
    int style;
};

class PrintDialog : public ::testing::Test {
protected:
    ViewTest::Simulation simulation{ViewTest::typeOneChemical(), ViewTest::activatedSludge()};
    SimulationState& state = simulation.state;
    MessageService& messages = simulation.messages;
    AppContext& context = simulation.context;
    QTemporaryDir dir;
    std::vector<Shown> shown;
    int chooserCalls = 0;
    QString chosenPath;
    std::unique_ptr<frmPrint> dialog;

    void SetUp() override
    {
        state.General.SimID = "Old run";
        state.General.Comments = "old comments";
        messages.setResponder([this](const QString& title, const QString& text, int style) {
            shown.push_back({title, text, style});
            return AnswerOK;
        });
        chosenPath = dir.filePath(QStringLiteral("out.pdf"));
        dialog = std::make_unique<frmPrint>(context);
        dialog->setPrinterFinder([] { return QString(); }); // no printer installed
        dialog->setPdfFileChooser([this](QWidget*, const QString&) {
            ++chooserCalls;
            return chosenPath;
        });
    }

    template <typename T> T* child(const char* name)
    {
        auto* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* button) { child<QPushButton>(button)->click(); }
};

TEST_F(PrintDialog, OpensWithTheRecordsTexts)
{
    state.Chemical.Name = "Toluene";
    dialog->show();
    EXPECT_EQ(child<QLabel>("lblName(0)")->text(), QStringLiteral("Toluene"));
    EXPECT_EQ(child<QLabel>("lblName(1)")->text(), QStringLiteral("Activated sludge"));
    EXPECT_EQ(child<QLineEdit>("Text2")->text(), QStringLiteral("Old run"));
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), QStringLiteral("old comments"));
    EXPECT_TRUE(child<QCheckBox>("chkDate")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkDate")->text().startsWith(QStringLiteral("Print   Date (")));
    EXPECT_TRUE(child<QCheckBox>("chkDate")->text().endsWith(QStringLiteral(") Stamp")));
    for (const char* box : {"chkPrint(0)", "chkPrint(1)", "chkPrint(2)"})
        EXPECT_FALSE(child<QCheckBox>(box)->isChecked()) << box;
    // Without a printer the report can only become a PDF file.
    EXPECT_TRUE(child<QCheckBox>("chkPdf")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkPdf")->isEnabled());
}

TEST_F(PrintDialog, CancelKeepsTheTextsAndPrintStoresThem)
{
    dialog->show();
    child<QLineEdit>("Text2")->setText(QStringLiteral("Cancelled run"));
    child<QLineEdit>("Text1")->setText(QStringLiteral("cancelled comments"));
    click("cmdPS_Canc");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state.General.SimID, "Old run");
    EXPECT_EQ(state.General.Comments, "old comments");
    EXPECT_EQ(chooserCalls, 0);

    dialog->show();
    EXPECT_EQ(child<QLineEdit>("Text2")->text(), QStringLiteral("Old run"));
    child<QLineEdit>("Text2")->setText(QStringLiteral("Run 2"));
    child<QLineEdit>("Text1")->setText(QString());
    child<QCheckBox>("chkPrint(0)")->setChecked(true);
    child<QCheckBox>("chkDate")->setChecked(false);
    click("cmdPS_Print");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state.General.SimID, "Run 2");
    EXPECT_EQ(state.General.Comments, "");
    EXPECT_TRUE(shown.empty());

    // The file holds the four table pages with the new identifier and no date line.
    const Document doc = readPdf(chosenPath);
    ASSERT_EQ(doc.size(), 4u);
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Simulation ID: Run 2")));
    EXPECT_FALSE(hasLinePrefix(doc[0], QStringLiteral("Date:")));
    EXPECT_FALSE(hasLinePrefix(doc[0], QStringLiteral("Addition")));
}

TEST_F(PrintDialog, NoOutputChosenWarnsStoresTheTextsAndStaysOpen)
{
    dialog->show();
    child<QLineEdit>("Text2")->setText(QStringLiteral("Run 3"));
    click("cmdPS_Print");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Select Print option"));
    EXPECT_EQ(shown[0].text, messages.catalogue().MsgPrintOption);
    EXPECT_EQ(shown[0].style, StyleCodeWarning);
    EXPECT_EQ(state.General.SimID, "Run 3");
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(chosenPath));
}

TEST_F(PrintDialog, ChoicesKeepTheirStateBetweenOpenings)
{
    dialog->show();
    child<QCheckBox>("chkPrint(1)")->setChecked(true);
    child<QCheckBox>("chkPrint(2)")->setChecked(true);
    child<QCheckBox>("chkDate")->setChecked(false);
    click("cmdPS_Canc");
    dialog->show();
    EXPECT_FALSE(child<QCheckBox>("chkPrint(0)")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkPrint(1)")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkPrint(2)")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkDate")->isChecked());
}

TEST_F(PrintDialog, AFailedOrDeclinedFileIsNeverReportedAsPrinted)
{
    dialog->show();
    child<QCheckBox>("chkPrint(0)")->setChecked(true);
    chosenPath = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    click("cmdPS_Print");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(chosenPath)) << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].style, StyleCodeWarning);

    // Declining the file dialog writes nothing and says nothing.
    shown.clear();
    chosenPath.clear();
    dialog->show();
    click("cmdPS_Print");
    EXPECT_EQ(chooserCalls, 2);
    EXPECT_TRUE(shown.empty());
}

TEST_F(PrintDialog, AFileThatWouldReplaceTheDatabaseIsRefusedAndTheDialogStaysOpen)
{
    const QString db = dir.filePath(QStringLiteral("dbFendra.mdb"));
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SQLite format 3");
    file.close();
    dialog->setDatabasePath(db);
    dialog->show();
    child<QCheckBox>("chkPrint(0)")->setChecked(true);
    chosenPath = db;
    click("cmdPS_Print");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("is the open model database")))
        << shown[0].text.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("SQLite format 3"));
}

TEST_F(PrintDialog, HelpOpensThePrintingTopic)
{
    dialog->show();
    click("cmdPS_Help");
    EXPECT_EQ(state.General.HelpTopic, 21);
    EXPECT_EQ(simulation.helpCalls, 1);
    EXPECT_EQ(simulation.helpCallerTitle, child<QLabel>("lblTitle"));
}

} // namespace

TEST_F(PrintDialog, OpensCentredOnItsParentAndWithinTheScreen)
{
    QWidget parent;
    const QRect area = parent.screen()->availableGeometry();
    // A parent in the left half of the screen, then one hanging past its right edge.
    for (const QRect place : {QRect(area.left(), area.top(), area.width() / 2, area.height()),
                              QRect(area.right() - 60, area.top(), area.width(), area.height())}) {
        parent.setGeometry(place);
        parent.show();
        frmPrint child(context, &parent);
        child.setPrinterFinder([] { return QString(); });
        child.show();
        const QRect shown = child.frameGeometry();
        if (shown.width() < place.width() && place.right() <= area.right()) {
            EXPECT_LE(std::abs(shown.center().x() - parent.frameGeometry().center().x()), 2);
        }
        EXPECT_TRUE(area.contains(shown.topLeft())) << shown.x() << "," << shown.y();
        child.close();
        parent.hide();
    }
}
