// SPDX-License-Identifier: GPL-3.0-or-later
// The plant dialog with the "Systems" table: add, change, rename, the three deletions, the
// questions of OK and Save, and a failed write.
#include "tests/plants/ui_treatprop_support.h"

#include "plants/PlantTableEntry.h"

#include <QSqlQuery>

namespace {

TEST_F(TreatPropTest, SaveAddsANewPlantAfterTheAdditionConfirmation)
{
    auto dlg = openDialog();
    fillPlant(*dlg, "Alpha", 2);
    box(*dlg, "chkRemove(1)")->click();
    edit(*dlg, "txtRemoveTotal(1)")->setText("0.05");
    edit(*dlg, "txtSludgeVSSConc(1)")->setText("9000");
    actions.push_back([this](QDialog& w) {
        // The confirmation shows the entry as typed, read-only, two tabs of five.
        auto* t = tabs(w);
        EXPECT_TRUE(t->isTabVisible(1));
        EXPECT_FALSE(t->isTabVisible(2));
        EXPECT_EQ(w.findChild<QLabel*>("lblType(0)")->text(), "Primary");
        EXPECT_EQ(w.findChild<QLabel*>("lblType(1)")->text(), "Settling");
        EXPECT_EQ(w.findChild<QLabel*>("lblArea(1)")->text(), "200");
        EXPECT_EQ(w.findChild<QLabel*>("lblRemoveTotal(1)")->text(), "0.05");
        EXPECT_EQ(box(w, "chkRemove(1)")->Value(), 1);
        EXPECT_FALSE(box(w, "chkRemove(1)")->Enabled());
        // No aeration: empty rate, no unit; no sludge value: no unit.
        EXPECT_TRUE(w.findChild<QLabel*>("lblAerationRate(0)")->text().isEmpty());
        EXPECT_TRUE(w.findChild<QLabel*>("lblAerationUnit(0)")->text().isEmpty());
        EXPECT_TRUE(w.findChild<QLabel*>("lblSludgeUnit(0)")->isHidden());
        EXPECT_FALSE(w.findChild<QLabel*>("lblSludgeUnit(1)")->isHidden());
        press(w, "cmdDB_Help");
        press(w, "cmdDB_OK");
    });
    press(*dlg, "cmdSave");

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "frmConfirmSystem");
    EXPECT_EQ(opened[0].title, "Treatment Plant Database Addition");
    EXPECT_EQ(opened[0].button, "&Add");
    EXPECT_EQ(opened[0].plantName, "Alpha");
    EXPECT_EQ(helpTopics, std::vector<int>{35});
    EXPECT_TRUE(confirmed.done);

    const PlantRecord p = stored("Alpha");
    EXPECT_EQ(p.NumberOfTanks, 2);
    EXPECT_EQ(p.InfluentFlow, 1000);
    EXPECT_EQ(p.MTCLiquid, 0.01f);
    EXPECT_EQ(p.Tanks[1].Area, 200);
    EXPECT_EQ(p.Tanks[1].UseRemove, VbTrue);
    EXPECT_EQ(p.Tanks[1].RemoveFlow, 0.05f);
    EXPECT_EQ(p.Tanks[1].SludgeConc, 9000);
    EXPECT_EQ(p.Tanks[0].SludgeConc, 0);
    EXPECT_EQ(combo(*dlg, "cboSystemName")->findText("Alpha"), 0);
    EXPECT_EQ(combo(*dlg, "cboSystemName")->currentText(), "Alpha");
    EXPECT_FALSE(Ui::isTitleGrey(dlg->titleStrip()));
}

TEST_F(TreatPropTest, ChangeKeepsEachLagoonsKindByItsAeration)
{
    PlantRecord p = samplePlant("Ponds", 2);
    p.Tanks[0].Type = TankLagoonAerated;
    p.Tanks[0].UseAeration = VbTrue;
    p.Tanks[0].AerationRate = 300;
    p.Tanks[1].Type = TankLagoonFacultative;
    store(p);
    auto dlg = openDialog();
    edit(*dlg, "txtArea(1)")->setText("250");
    actions.push_back([this](QDialog& w) {
        EXPECT_TRUE(w.findChild<QRadioButton*>("optSave(0)")->isChecked());
        EXPECT_EQ(w.findChild<QLabel*>("lblOptSave")->text(), "Ponds in the database.");
        press(w, "cmdHelp");
        press(w, "cmdOK");
    });
    thenPress("cmdDB_OK");
    press(*dlg, "cmdSave");

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].name, "frmDBMessSystem");
    EXPECT_EQ(opened[1].title, "Treatment Plant Database Change");
    EXPECT_EQ(opened[1].button, "Change");
    EXPECT_EQ(helpTopics, std::vector<int>{37});
    const PlantRecord changed = stored("Ponds");
    EXPECT_EQ(changed.Tanks[0].Type, TankLagoonAerated);
    EXPECT_EQ(changed.Tanks[1].Type, TankLagoonFacultative);
    EXPECT_EQ(changed.Tanks[1].Area, 250);
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value().size(), 1);
}

TEST_F(TreatPropTest, RenameRefusesAStoredNameInOtherCaseThenAddsUnderAFreeOne)
{
    store(samplePlant("Alpha", 1));
    store(samplePlant("Beta", 1));
    auto dlg = openDialog();
    edit(*dlg, "txtArea(0)")->setText("555");
    actions.push_back([this](QDialog& w) {
        QLineEdit* newName = w.findChild<QLineEdit*>("txtNewNm");
        w.findChild<QRadioButton*>("optSave(1)")->setChecked(true);
        press(w, "cmdOK");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Incomplete Field");
        EXPECT_EQ(shown[0].style, StyleCodeInformation);

        newName->setText("BETA");
        EXPECT_TRUE(w.findChild<QRadioButton*>("optSave(1)")->isChecked());
        press(w, "cmdOK");
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].title, "");
        EXPECT_EQ(shown[1].text, "This name is already in use.  Please enter a different name.");
        EXPECT_EQ(shown[1].style, StyleCodeInformation);
        EXPECT_EQ(Ui::fieldLook(newName), Ui::FieldLook::Highlighted);
        EXPECT_EQ(opened.size(), 1u); // no confirmation yet

        newName->setText("Gamma");
        press(w, "cmdOK");
    });
    thenPress("cmdDB_OK");
    press(*dlg, "cmdSave");

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].title, "Treatment Plant Database Addition");
    EXPECT_EQ(opened[1].plantName, "Gamma");
    EXPECT_EQ(stored("Gamma").Tanks[0].Area, 555);
    EXPECT_EQ(stored("Alpha").Tanks[0].Area, 100);
    EXPECT_EQ(stored("Beta").Tanks[0].Area, 100);
    EXPECT_EQ(combo(*dlg, "cboSystemName")->currentText(), "Gamma");
}

TEST_F(TreatPropTest, DeleteFromDatabaseMovesToTheFirstStoredPlantThenToABlankEntry)
{
    store(samplePlant("Alpha", 1));
    store(samplePlant("Beta", 3));
    auto dlg = openDialog();
    thenPress("cmdDB_OK");
    press(*dlg, "cmdDelete");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].title, "Treatment Plant Database Deletion");
    EXPECT_EQ(opened[0].button, "D&elete");
    EXPECT_TRUE(stored("Alpha").Name.empty());
    EXPECT_EQ(combo(*dlg, "cboSystemName")->currentText(), "Beta");
    EXPECT_EQ(dlg->TankIndex(), 2);

    thenPress("cmdDB_OK");
    press(*dlg, "cmdDelete");
    EXPECT_TRUE(modDBTreatOps::SystemNames(db).value().isEmpty());
    EXPECT_TRUE(combo(*dlg, "cboSystemName")->currentText().isEmpty());
    EXPECT_EQ(combo(*dlg, "cboSystemName")->count(), 0);
    EXPECT_EQ(combo(*dlg, "cboNumTanks")->currentText(), "1");
    EXPECT_EQ(dlg->TankIndex(), 0);
    EXPECT_TRUE(edit(*dlg, "txtArea(0)")->text().isEmpty());
}

TEST_F(TreatPropTest, DeletingChangesReturnsToTheStoredValues)
{
    store(samplePlant("Alpha", 2));
    auto dlg = openDialog();
    edit(*dlg, "txtArea(1)")->setText("777");
    pickTanks(*dlg, 1);
    thenPress("cmdDB_OK");
    press(*dlg, "cmdDelete");

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].title, "Simulation Deletion");
    ASSERT_TRUE(shownTitle("Changes Reversed"));
    EXPECT_EQ(shown.back().text,
              "The original values for this treatment system will now be displayed.");
    EXPECT_EQ(combo(*dlg, "cboNumTanks")->currentText(), "2");
    EXPECT_EQ(edit(*dlg, "txtArea(1)")->text(), "200");
    EXPECT_EQ(stored("Alpha").NumberOfTanks, 2);
}

TEST_F(TreatPropTest, ChangesToAPlantStoredInOtherLetterCaseReachItsRow)
{
    store(samplePlant("MyPlant", 1));
    auto dlg = openDialog();
    setName(*dlg, "myplant");
    edit(*dlg, "txtArea(0)")->setText("321");
    thenPress("cmdOK");
    thenPress("cmdDB_OK");
    press(*dlg, "cmdSave");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(stored("MyPlant").Tanks[0].Area, 321);
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value(), QStringList{"MyPlant"});

    // Deleting it under the other spelling removes that row, too.
    setName(*dlg, "MYPLANT");
    thenPress("cmdDB_OK");
    press(*dlg, "cmdDelete");
    EXPECT_EQ(opened.back().title, "Treatment Plant Database Deletion");
    EXPECT_TRUE(modDBTreatOps::SystemNames(db).value().isEmpty());
}

TEST_F(TreatPropTest, TheProtectedPlantStaysWhateverLetterCaseIsTyped)
{
    store(samplePlant("Original System", 2));
    const PlantRecord before = stored("Original System");
    auto dlg = openDialog();
    // The dialog offers neither Save nor Delete for it (OriginalSystemCannotBeSavedOrDeleted);
    // reached all the same, Change and Delete show the stored spelling and refuse.
    const std::pair<DbAction, const char*> cases[] = {
        {DbAction::Change, "Change System"},
        {DbAction::DeleteFromDatabase, "Delete from Database"}};
    for (const auto& [dbAction, action] : cases) {
        for (const char* typed : {"original system", "ORIGINAL SYSTEM"}) {
            setName(*dlg, typed);
            state.General.PlantTableCopy = before;
            state.General.PlantTableCopy.Name = typed;
            state.General.PlantTableCopy.Tanks[0].Area = 1;
            PlantTableEntry entry(context, db, dlg->EntryTexts());
            frmConfirmSystem confirm(context, entry, dbAction, 35, QString(), dlg.get());
            confirm.show();
            EXPECT_EQ(confirm.findChild<QLabel*>("lblName")->text(), "Original System");
            shown.clear();
            press(confirm, "cmdDB_OK");
            EXPECT_TRUE(shownTitle("Treatment Plant Database")) << action << " " << typed;
            EXPECT_EQ(stored("Original System").Tanks[0].Area, before.Tanks[0].Area);
            EXPECT_EQ(modDBTreatOps::SystemNames(db).value(), QStringList{"Original System"});
        }
    }
}

// A name too long for its label is shown elided in the confirmation, and stored whole.
TEST_F(TreatPropTest, ALongNameIsStoredWhole)
{
    auto dlg = openDialog();
    const QString longest(255, QLatin1Char('W'));
    fillPlant(*dlg, longest, 1);
    thenPress("cmdDB_OK");
    press(*dlg, "cmdSave");

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_LT(opened[0].plantName.size(), longest.size());
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value(), QStringList{longest});
    EXPECT_EQ(stored(longest).Tanks[0].Area, 100);
}

// Names of 60, 120 and 255 characters, letters beyond ASCII among them, go through Add, Change and
// Delete in the real windows and are stored exactly as typed.
TEST_F(TreatPropTest, LongNamesGoThroughAddChangeAndDeleteWhole)
{
    const QString pattern = QStringLiteral("Kl\u00e4ranlage S\u00fcd \u2013 \u03a9 Becken ");
    for (const int length : {60, 120, 255}) {
        SCOPED_TRACE(length);
        QString name;
        while (name.size() < length)
            name += pattern;
        name.truncate(length);
        opened.clear();
        auto dlg = openDialog();
        fillPlant(*dlg, name, 1);
        ASSERT_EQ(combo(*dlg, "cboSystemName")->currentText(), name);
        thenPress("cmdDB_OK");
        press(*dlg, "cmdSave");
        EXPECT_EQ(modDBTreatOps::SystemNames(db).value(), QStringList{name});

        edit(*dlg, at("txtArea", 0))->setText(QStringLiteral("321"));
        thenPress("cmdOK");    // the database message: change the stored plant
        thenPress("cmdDB_OK"); // its confirmation
        press(*dlg, "cmdSave");
        EXPECT_EQ(modDBTreatOps::SystemNames(db).value(), QStringList{name});
        EXPECT_EQ(stored(name).Tanks[0].Area, 321);
        EXPECT_EQ(stored(name).Name, name.toStdString());

        thenPress("cmdDB_OK");
        press(*dlg, "cmdDelete");
        EXPECT_TRUE(modDBTreatOps::SystemNames(db).value().isEmpty());
        ASSERT_EQ(opened.size(), 4u);
        EXPECT_EQ(opened[3].title, "Treatment Plant Database Deletion");
    }
}

// A name longer than a table keeps is cut to its first 255 characters, and the dialog says so.
TEST_F(TreatPropTest, APastedNameBeyond255CharactersIsCutWithANote)
{
    auto dlg = openDialog();
    QLineEdit* name = combo(*dlg, "cboSystemName")->lineEdit();
    name->clear();
    name->insert(QString(300, QLatin1Char('P')));
    EXPECT_EQ(name->text(), QString(255, QLatin1Char('P')));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, messages.catalogue().TitleNameTooLong);
    EXPECT_EQ(shown[0].text, messages.catalogue().MsgNameCut);

    // Exactly 255 passes without a word.
    shown.clear();
    name->setText(QString(255, QLatin1Char('Q')));
    EXPECT_EQ(name->text().size(), 255);
    EXPECT_TRUE(shown.empty());
}

// The new name of the database message is cut the same way, and the plant is added under the
// cut name.
TEST_F(TreatPropTest, APastedNewNameBeyond255CharactersIsCutWithANote)
{
    store(samplePlant("Alpha", 1));
    auto dlg = openDialog();
    edit(*dlg, "txtArea(0)")->setText("555");
    actions.push_back([this](QDialog& w) {
        w.findChild<QRadioButton*>("optSave(1)")->setChecked(true);
        QLineEdit* newName = w.findChild<QLineEdit*>("txtNewNm");
        newName->insert(QString(300, QLatin1Char('R')));
        EXPECT_EQ(newName->text(), QString(255, QLatin1Char('R')));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, messages.catalogue().TitleNameTooLong);
        press(w, "cmdOK");
    });
    thenPress("cmdDB_OK");
    press(*dlg, "cmdSave");
    EXPECT_EQ(stored(QString(255, QLatin1Char('R'))).Tanks[0].Area, 555);
}

TEST_F(TreatPropTest, DeletingAnUnstoredPlantClearsTheEntryOnly)
{
    store(samplePlant("Alpha", 1));
    state.Plant.Name = "Kept";
    auto dlg = openDialog();
    press(*dlg, "cmdNew");
    fillPlant(*dlg, "Unsaved", 2);
    thenPress("cmdDB_OK");
    press(*dlg, "cmdDelete");

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].title, "Simulation Deletion");
    EXPECT_EQ(opened[0].op,
              "The following Treatment Plant will be deleted from the current simulation.");
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value(), QStringList{"Alpha"});
    EXPECT_TRUE(combo(*dlg, "cboSystemName")->currentText().isEmpty());
    EXPECT_EQ(dlg->TankIndex(), 0);
    EXPECT_TRUE(state.General.PlantTableCopy.Name.empty());
    EXPECT_EQ(state.Plant.Name, "Kept");
}

TEST_F(TreatPropTest, DeleteWithAnEmptyNameDoesNothing)
{
    auto dlg = openDialog();
    press(*dlg, "cmdDelete");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(TreatPropTest, SavingTheStoredValuesOpensNoConfirmation)
{
    store(samplePlant("Alpha", 2));
    auto dlg = openDialog();
    press(*dlg, "cmdSave");
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Already in Database");
    EXPECT_EQ(shown[0].text, "This selection already exists in the database.");
    EXPECT_EQ(shown[0].style, StyleCodeWarning);
}

TEST_F(TreatPropTest, OkAsksWhenTheDisplayedPlantIsNotStored)
{
    store(samplePlant("Alpha", 1));
    auto dlg = openDialog();
    edit(*dlg, "txtArea(0)")->setText("555");
    // The displayed area is not the stored one, so OK asks (answered OK).
    press(*dlg, "cmdOK");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Not in Database");
    EXPECT_EQ(state.Plant.Tanks[0].Area, 555);
    shown.clear();

    // Save read the changed entry; cancelling its confirmation leaves it unsaved, so OK asks.
    auto dlg2 = openDialog();
    edit(*dlg2, "txtArea(0)")->setText("666");
    thenPress("cmdOK");
    thenPress("cmdDB_Canc");
    press(*dlg2, "cmdSave");
    EXPECT_FALSE(confirmed.done);
    EXPECT_EQ(stored("Alpha").Tanks[0].Area, 100);

    answers = {AnswerCancel};
    press(*dlg2, "cmdOK");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Not in Database");
    EXPECT_EQ(shown[0].text, "The entry displayed has not been saved to the database.\r\n"
                             "Continue Simulation without Saving.");
    EXPECT_NE(dlg2->result(), QDialog::Accepted);
    EXPECT_EQ(state.Plant.Tanks[0].Area, 555);

    press(*dlg2, "cmdOK");
    EXPECT_EQ(dlg2->result(), QDialog::Accepted);
    EXPECT_EQ(state.Plant.Tanks[0].Area, 666);
}

TEST_F(TreatPropTest, AFailedWriteIsReportedAndTheEntryStays)
{
    store(samplePlant("Alpha", 1));
    QSqlQuery refuse(db.connection());
    ASSERT_TRUE(refuse.exec("CREATE TRIGGER refuse BEFORE INSERT ON \"Systems\" "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto dlg = openDialog();
    press(*dlg, "cmdNew");
    fillPlant(*dlg, "Beta", 1);
    thenPress("cmdDB_OK");
    press(*dlg, "cmdSave");

    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].style, StyleCodeWarning);
    EXPECT_FALSE(shown[0].text.isEmpty());
    EXPECT_FALSE(confirmed.done);
    EXPECT_EQ(combo(*dlg, "cboSystemName")->currentText(), "Beta");
    EXPECT_EQ(edit(*dlg, "txtArea(0)")->text(), "100");
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value(), QStringList{"Alpha"});
}

} // namespace

namespace {

// The "Plant Conditions" dialog keeps the plant's water temperature, pH and theta: a value
// outside its range is refused, a given one is stored with the plant, shown by the confirmation
// and handed to the simulation; an empty one stays empty.
TEST_F(TreatPropTest, PlantConditionsAreCheckedStoredAndHandedOn)
{
    auto dlg = openDialog();
    fillPlant(*dlg, "Winter works", 1);
    dlg->openConditions = [this](QDialog& w) {
        EXPECT_EQ(edit(w, "txtPH")->placeholderText(), "7");
        EXPECT_EQ(edit(w, "txtWaterTemperature")->placeholderText(),
                  "the chemical's data temperature");
        edit(w, "txtWaterTemperature")->setText("45");
        press(w, "cmdOK");
        edit(w, "txtWaterTemperature")->setText("10");
        edit(w, "txtPH")->setText("7.8");
        press(w, "cmdOK");
        return w.result();
    };
    press(*dlg, "cmdConditions");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, "The water temperature must be from 0 to 40 \u00B0C.");
    actions.push_back([](QDialog& w) {
        EXPECT_EQ(w.findChild<QLabel*>("lblWaterTemperature")->text(), "10");
        EXPECT_EQ(w.findChild<QLabel*>("lblpH")->text(), "7.8");
        EXPECT_EQ(w.findChild<QLabel*>("lblBiodegradationTheta"), nullptr);
        press(w, "cmdDB_OK");
    });
    press(*dlg, "cmdSave");
    ASSERT_EQ(opened.size(), 1u);
    const PlantRecord p = stored("Winter works");
    EXPECT_EQ(p.WaterTemperature_C, 10.0f);
    EXPECT_EQ(p.pH, 7.8f);
    EXPECT_FALSE(p.BiodegradationTheta.has_value());
    press(*dlg, "cmdOK");
    EXPECT_EQ(state.Plant.WaterTemperature_C, 10.0f);
    EXPECT_EQ(state.Plant.pH, 7.8f);
}

} // namespace
