// SPDX-License-Identifier: GPL-3.0-or-later
// The Database window on a copy of the shipped database: the name filter, the deletion of
// several rows with the reference plant kept, an import with a refused row that stores nothing,
// the export that the command line writes, copying, and a row opened in its properties dialog
// without touching the simulation.
#include "chemicals/frmChemProp.h"
#include "database/frmDatabase.h"
#include "plants/frmTreatProp.h"
#include "shell/AppContext.h"
#include "store/DbTableModel.h"
#include "store/ModelDatabase.h"
#include "store/TableTransfer.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/support/DbTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Table = frmDatabase::Table;

class DatabaseWindowTest : public ::testing::Test {
protected:
    DatabaseWindowTest()
    {
        dbPath = dir.filePath(QStringLiteral("db.mdb"));
        dbtest::makeSampleDatabase(dbPath);
        EXPECT_TRUE(db.open(dbPath).ok());
        messages.setResponder([this](const QString& title, const QString& text, int) {
            shown.push_back(title + QStringLiteral(": ") + text);
            return answer;
        });
    }
    // Selects the shown rows of these names.
    static void select(frmDatabase& w, Table table, const QStringList& names)
    {
        DbTableModel* model = w.model(table);
        QItemSelection selection;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (names.contains(model->name(r)))
                selection.select(model->index(r, 0), model->index(r, model->columnCount() - 1));
        }
        w.view(table)->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    QString dbPath;
    ModelDatabase db;
    SimulationState state;
    MessageService messages{state.General};
    AppContext context{state, messages, QStringLiteral(FENDRA_APP_DIR), {}};
    std::vector<QString> shown;
    int answer = AnswerOK;
};

TEST_F(DatabaseWindowTest, TypingInTheFilterShowsTheMatchingNamesAndTheirCount)
{
    frmDatabase w(context, db);
    const int stored = int(modDBChemOps::ChemicalNames(db).value().size());
    ASSERT_EQ(w.model(Table::Chemicals)->rowCount(), stored);
    auto* count = w.findChild<QLabel*>(QStringLiteral("lblChemCount"));
    EXPECT_EQ(count->text(), QStringLiteral("%1 chemicals").arg(stored));

    QTest::keyClicks(w.filterField(Table::Chemicals), QStringLiteral("ENE"));
    QStringList names;
    for (int r = 0; r < w.model(Table::Chemicals)->rowCount(); ++r)
        names << w.model(Table::Chemicals)->name(r);
    EXPECT_EQ(names, (QStringList{"Toluene", "Benzene", "Tetrachloroethylene", "Naphthalene",
                                  "Phenanthrene", "1,4-Dichlorobenzene",
                                  "Linear alkylbenzene sulfonate (C12)", "Trichloroethylene"}));
    EXPECT_EQ(count->text(), QStringLiteral("8 of %1 chemicals").arg(stored));
    // The plants' tab keeps its own filter.
    EXPECT_EQ(w.model(Table::Plants)->rowCount(), 4);
}

TEST_F(DatabaseWindowTest, DeletingSeveralPlantsAsksOnceAndKeepsTheReferencePlant)
{
    frmDatabase w(context, db);
    w.showTable(Table::Plants);
    select(w, Table::Plants, {"Original System", "Aerated Lagoon", "Facultative Lagoon"});

    // Cancelled, nothing goes.
    answer = 2;
    EXPECT_FALSE(w.deleteSelected());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value().size(), 4);

    answer = AnswerOK;
    EXPECT_TRUE(w.deleteSelected());
    ASSERT_EQ(shown.size(), 2u);
    const QString& question = shown.back();
    EXPECT_TRUE(question.startsWith(
        QStringLiteral("Delete from Database: Delete these 2 treatment plants from the database?")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("\r\nAerated Lagoon\r\nFacultative Lagoon")));
    EXPECT_TRUE(
        question.contains(QStringLiteral("\"Original System\" is the program's reference")));
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value(),
              (QStringList{"Original System", "Extended Aeration Plant"}));
    EXPECT_EQ(w.model(Table::Plants)->rowCount(), 2);

    // The reference plant alone is refused without a question.
    select(w, Table::Plants, {"Original System"});
    EXPECT_FALSE(w.deleteSelected());
    EXPECT_TRUE(shown.back().contains(QStringLiteral("never deleted")));
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value().size(), 2);
}

TEST_F(DatabaseWindowTest, AnImportWithARefusedRowStoresNothingAndListsTheRow)
{
    frmDatabase w(context, db);
    QList<TableTransfer::Refusal> refusals;
    QString summary;
    w.showRefusals = [&](QWidget*, const QString& s, const QList<TableTransfer::Refusal>& r) {
        summary = s;
        refusals = r;
    };
    const QByteArray header = "Name,Type,MolarMass,DataTemperature_C,WaterSolubility_g,"
                              "VapourPressure,logKow,UseReadyTest,ReadyTestValue\r\n";
    const QString bad =
        writeFile(QStringLiteral("bad.csv"), header + "Anisole,1,108.14,25,1520,472,2.11,1,60\r\n"
                                                      "Styrene,1,-104.15,25,310,640,2.95,1,70\r\n"
                                                      "Toluene,1,92.14,25,526,3800,2.73,1,80\r\n");
    w.askImportPath = [&](QWidget*, Table) { return bad; };
    const QStringList before = modDBChemOps::ChemicalNames(db).value();
    EXPECT_FALSE(w.importFile());
    EXPECT_EQ(modDBChemOps::ChemicalNames(db).value(), before);
    ASSERT_EQ(refusals.size(), 2);
    EXPECT_EQ(refusals[0].line, 3);
    EXPECT_EQ(refusals[0].column, QStringLiteral("MolarMass"));
    EXPECT_EQ(refusals[1].line, 4);
    EXPECT_EQ(refusals[1].column, QStringLiteral("Name"));
    // The window's own way to replace a stored row is named, not the command line's option.
    EXPECT_TRUE(refusals[1].reason.contains(QStringLiteral("\"Replace stored rows")))
        << refusals[1].reason.toStdString();
    EXPECT_TRUE(summary.endsWith(QStringLiteral("2 rows refused; nothing was stored.")))
        << summary.toStdString();

    // With the row mended and replacing chosen, the file is stored whole and listed.
    const QString good =
        writeFile(QStringLiteral("good.csv"), header + "Anisole,1,108.14,25,1520,472,2.11,1,60\r\n"
                                                       "Toluene,1,92.14,25,526,3800,2.73,1,85\r\n");
    w.askImportPath = [&](QWidget*, Table) { return good; };
    w.findChild<QCheckBox*>(QStringLiteral("chkReplace"))->setChecked(true);
    EXPECT_TRUE(w.importFile());
    EXPECT_EQ(modDBChemOps::ChemicalNames(db).value(), before + QStringList{"Anisole"});
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value().ReadyTestValue, 85);
    EXPECT_EQ(w.model(Table::Chemicals)->totalRows(), before.size() + 1);
    EXPECT_TRUE(w.status().contains(QStringLiteral("1 chemical added, 1 replaced")))
        << w.status().toStdString();
}

// Another model database is imported as the command line imports it: the rows this one lacks are
// added, none replaced. The status line says what the last action did, also when it failed.
TEST_F(DatabaseWindowTest,
       AModelDatabaseIsImportedAsTheCommandLineDoesAndTheStatusSaysTheLastAction)
{
    frmDatabase w(context, db);
    const QString shipped = QStringLiteral(FENDRA_APP_DIR "/DataFiles/dbFendra.mdb");
    w.askImportPath = [&](QWidget*, Table) { return shipped; };
    answer = AnswerOK;

    select(w, Table::Chemicals, {"Phenol"});
    ASSERT_TRUE(w.deleteSelected());
    EXPECT_EQ(w.status(), QStringLiteral("1 chemical deleted from the database."));

    shown.clear();
    ASSERT_TRUE(w.importFile());
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(w.status().endsWith(QStringLiteral(": 1 chemical added, 0 replaced.")))
        << w.status().toStdString();
    EXPECT_EQ(modDBChemOps::ChemicalNames(db).value().back(), QStringLiteral("Phenol"));
    EXPECT_TRUE(w.importFile());
    EXPECT_TRUE(w.status().endsWith(QStringLiteral("; nothing was added.")))
        << w.status().toStdString();

    // Replacing does not apply to a model database, as --update does not.
    w.findChild<QCheckBox*>(QStringLiteral("chkReplace"))->setChecked(true);
    EXPECT_FALSE(w.importFile());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("does not apply to a model database")));
    EXPECT_TRUE(w.status().startsWith(QStringLiteral("Nothing of "))) << w.status().toStdString();

    // A row that another program deleted meanwhile: nothing is deleted, and the status says so.
    select(w, Table::Chemicals, {"Benzene", "Toluene"});
    {
        dbtest::RawConnection raw(dbPath);
        raw.exec(QStringLiteral("DELETE FROM \"Chemicals\" WHERE \"Name\" = 'Benzene'"));
    }
    shown.clear();
    EXPECT_FALSE(w.deleteSelected());
    EXPECT_EQ(w.status(), QStringLiteral("Nothing was deleted."));
    ASSERT_EQ(shown.size(), 2u); // the question, then why nothing was deleted
    EXPECT_TRUE(shown[1].contains(QStringLiteral("\"Benzene\""))) << shown[1].toStdString();
    EXPECT_TRUE(modDBChemOps::IsChemicalStored(db, QStringLiteral("Toluene")).value());
}

TEST_F(DatabaseWindowTest, ExportWritesWhatTheCommandLineExportsAndNeverTheDatabase)
{
    frmDatabase w(context, db);
    w.showTable(Table::Plants);
    const QString out = dir.filePath(QStringLiteral("plants.csv"));
    w.askExportPath = [&](QWidget*, Table, const QString&) { return out; };
    ASSERT_TRUE(w.exportFile());
    QByteArray expected;
    ASSERT_TRUE(TableTransfer::ExportTable(db, TableTransfer::Table::Plants, expected).ok());
    EXPECT_EQ(dbtest::fileBytes(out), expected);
    EXPECT_TRUE(w.status().startsWith(QStringLiteral("Exported 4 treatment plants to")));

    const QByteArray stored = dbtest::fileBytes(dbPath);
    w.askExportPath = [&](QWidget*, Table, const QString&) { return dbPath; };
    EXPECT_FALSE(w.exportFile());
    EXPECT_EQ(dbtest::fileBytes(dbPath), stored);
    EXPECT_FALSE(shown.empty());
}

TEST_F(DatabaseWindowTest, CopyPutsTheSelectedRowsOnTheClipboardAsTabSeparatedText)
{
    frmDatabase w(context, db);
    w.showTable(Table::Plants);
    select(w, Table::Plants, {"Facultative Lagoon", "Aerated Lagoon"});
    w.copySelection();
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(lines.size(), 4); // headings, two rows, and the end of the last line
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Name\tTanks\tTank Types\t")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Aerated Lagoon\t1\tLagoon - A\t1000\t")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Facultative Lagoon\t1\tLagoon - F\t200\t")));
}

// The row opens in the real properties dialog on that row, for the table alone: no OK, and the
// simulation's chemical and what its dialog remembers are the same afterwards.
TEST_F(DatabaseWindowTest, PropertiesOpensTheRowForTheTableAloneAndKeepsTheSimulation)
{
    const ChemicalRecord simulationChemical =
        modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).value();
    state.Chemical = simulationChemical;
    state.Dialogs.AcceptedChemical = simulationChemical;
    state.General.WorkingChemical = simulationChemical;
    const PlantRecord simulationPlant =
        modDBTreatOps::LoadSystem(db, QStringLiteral("Aerated Lagoon")).value();
    state.Dialogs.AcceptedPlant = simulationPlant;
    state.General.PlantTableCopy = simulationPlant;

    frmDatabase w(context, db);
    QString chemicalShown, plantShown;
    bool okShown = true;
    w.openChemical = [&](QWidget* parent, const QString& name) {
        frmChemProp::EditStoredRow(context, db, name, parent, [&](frmChemProp& dialog) {
            QTimer::singleShot(0, &dialog, [&] {
                chemicalShown =
                    dialog.findChild<QComboBox*>(QStringLiteral("cboChemName"))->currentText();
                okShown = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isVisible();
                dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
            });
        });
    };
    w.openPlant = [&](QWidget* parent, const QString& name) {
        frmTreatProp::EditStoredRow(context, db, name, parent, [&](frmTreatProp& dialog) {
            QTimer::singleShot(0, &dialog, [&] {
                plantShown =
                    dialog.findChild<QComboBox*>(QStringLiteral("cboSystemName"))->currentText();
                dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
            });
        });
    };
    select(w, Table::Chemicals, {"Phenol"});
    auto* properties = w.findChild<QPushButton*>(QStringLiteral("cmdProperties"));
    ASSERT_TRUE(properties->isEnabled());
    properties->click();
    EXPECT_EQ(chemicalShown, QStringLiteral("Phenol"));
    EXPECT_FALSE(okShown);
    EXPECT_EQ(state.Chemical.Name, "Benzene");
    EXPECT_EQ(state.Dialogs.AcceptedChemical.Name, "Benzene");
    EXPECT_EQ(state.General.WorkingChemical.Name, "Benzene");

    w.showTable(Table::Plants);
    select(w, Table::Plants, {"Original System"});
    properties->click();
    EXPECT_EQ(plantShown, QStringLiteral("Original System"));
    EXPECT_EQ(state.Dialogs.AcceptedPlant.Name, "Aerated Lagoon");
    EXPECT_EQ(state.General.PlantTableCopy.Name, "Aerated Lagoon");

    // Two rows selected open nothing.
    select(w, Table::Plants, {"Original System", "Aerated Lagoon"});
    EXPECT_FALSE(properties->isEnabled());
}

// A file made without the unique index may hold one name twice. Delete removes the row selected
// and keeps the other; Properties, which finds its row by name, refuses while the name is
// ambiguous and says why.
TEST_F(DatabaseWindowTest, ANameStoredTwiceDeletesTheSelectedRowAndRefusesProperties)
{
    struct Case {
        Table table;
        const char* sqlTable;
        const char* valueColumn;
        int shownColumn;
        const char* copied;
    };
    const Case cases[] = {
        {Table::Chemicals, "Chemicals", "MolarMass", 2, "Benzene"},
        {Table::Plants, "Systems", "Influent Flow", 3, "Aerated Lagoon"},
    };
    dbtest::RawConnection raw(dbPath);
    for (const Case& c : cases) {
        const QString t = QStringLiteral("\"%1\"").arg(QLatin1String(c.sqlTable));
        raw.exec(QStringLiteral("DROP INDEX IF EXISTS \"%1 by unique name\"")
                     .arg(QLatin1String(c.sqlTable)));
        for (const char* value : {"111", "222"}) {
            raw.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %1 WHERE \"Name\" = '%2'")
                         .arg(t, QLatin1String(c.copied)));
            raw.exec(QStringLiteral("UPDATE %1 SET \"Name\" = 'Dup', \"%2\" = %3 WHERE rowid = "
                                    "(SELECT max(rowid) FROM %1)")
                         .arg(t, QLatin1String(c.valueColumn), QLatin1String(value)));
        }
    }
    // The chemical dialog's list shows the name twice; either entry shows the first row, and
    // says why.
    {
        frmChemProp dialog(context, db);
        dialog.RefreshChemList();
        auto* names = dialog.findChild<QComboBox*>(QStringLiteral("cboChemName"));
        const int second = names->findText(QStringLiteral("Dup")) + 1;
        ASSERT_EQ(names->itemText(second), QStringLiteral("Dup"));
        shown.clear();
        Q_EMIT names->activated(second);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("\"Dup\" is stored 2 times")));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtMolarMass"))->text(),
                  QStringLiteral("111"));
    }
    frmDatabase w(context, db);
    bool opened = false;
    w.openChemical = w.openPlant = [&](QWidget*, const QString&) { opened = true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sqlTable);
        const QString values = QStringLiteral("SELECT \"%2\" FROM \"%1\" WHERE \"Name\" = 'Dup'")
                                   .arg(QLatin1String(c.sqlTable), QLatin1String(c.valueColumn));
        w.showTable(c.table);
        DbTableModel* model = w.model(c.table);
        // The second "Dup" row, the one holding 222.
        int second = -1;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->name(r) == QLatin1String("Dup"))
                second = r;
        }
        ASSERT_GE(second, 0);
        ASSERT_EQ(model->text(second, c.shownColumn), QStringLiteral("222"));
        w.view(c.table)->selectionModel()->select(
            QItemSelection(model->index(second, 0), model->index(second, model->columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);

        shown.clear();
        w.openSelected();
        EXPECT_FALSE(opened);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("\"Dup\" is stored 2 times")))
            << shown[0].toStdString();

        answer = AnswerOK;
        EXPECT_TRUE(w.deleteSelected());
        EXPECT_EQ(raw.column(values), QVariantList{111});
        EXPECT_TRUE(w.status().startsWith(QStringLiteral("1 ")));

        // The one left is no longer ambiguous.
        select(w, c.table, {"Dup"});
        w.openSelected();
        EXPECT_TRUE(opened);
        opened = false;
    }
}

} // namespace
