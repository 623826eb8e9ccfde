// SPDX-License-Identifier: GPL-3.0-or-later
// The plant dialog on its own: tank types handed to the simulation, the number of tanks, the
// check-box rules, the entry check, OK, Cancel and the keys.
#include "tests/plants/ui_treatprop_support.h"
#include "tests/support/TankTypeCases.h"

#include "core/modGeneral.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

class TankTypes : public TreatPropTest,
                  public ::testing::WithParamInterface<TankTypeCases::Case> {};

// The confirmation shows the types that OK will give, stores them, and the plant read back for
// Save or OK then equals the stored one: Save says "Already in Database", OK asks nothing.
TEST_P(TankTypes, ConfirmationAndOkGiveTheSameDerivedTypes)
{
    const TankTypeCases::Case& c = GetParam();
    auto dlg = openDialog();
    const int n = int(c.tanks.size());
    const QString name = QStringLiteral("New plant");
    fillPlant(*dlg, name, n);
    for (int i = 0; i < n; ++i) {
        if (c.tanks[i].lagoon)
            chooseLagoon(*dlg, i);
        if (c.tanks[i].aerated)
            aerate(*dlg, i);
    }
    actions.push_back([&c, n](QDialog& w) {
        for (int i = 0; i < n; ++i) {
            const int type = c.types[static_cast<std::size_t>(i)];
            const QString shown = type == TankLagoonAerated || type == TankLagoonFacultative
                                      ? QStringLiteral("Lagoon")
                                      : QString::fromLatin1(TankTypeNames[std::size_t(type)]);
            EXPECT_EQ(w.findChild<QLabel*>(at("lblType", i))->text(), shown) << "tank " << i;
        }
        press(w, "cmdDB_OK");
    });
    press(*dlg, "cmdSave");
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(opened[0].title, "Treatment Plant Database Addition");
    const PlantRecord p = stored(name);
    ASSERT_EQ(p.NumberOfTanks, n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(p.Tanks[i].Type, c.types[static_cast<std::size_t>(i)]) << "stored tank " << i;

    press(*dlg, "cmdSave");
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Already in Database");

    press(*dlg, "cmdOK");
    ASSERT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(shown.size(), 1u); // no "Not in Database" question
    EXPECT_EQ(state.Plant.NumberOfTanks, n);
    for (int i = 0; i < TankSlots; ++i) {
        const int expected = i < n ? c.types[static_cast<std::size_t>(i)] : int(TankNotInUse);
        EXPECT_EQ(state.Plant.Tanks[i].Type, expected) << "tank " << i;
    }
    EXPECT_EQ(state.Dialogs.AcceptedPlant.Tanks[0].Type, c.types[0]);
}

INSTANTIATE_TEST_SUITE_P(Choices, TankTypes, ::testing::ValuesIn(TankTypeCases::Cases),
                         [](const auto& info) { return TankTypeCases::caseName(info.param); });

TEST_F(TreatPropTest, StoredFacultativeLagoonShowsAsLagoonWithoutAeration)
{
    PlantRecord p = samplePlant("Lagoons", 3);
    p.Tanks[2].Type = TankLagoonFacultative;
    store(p);
    auto dlg = openDialog();

    EXPECT_TRUE(dlg->findChild<QRadioButton*>("optTypeLagoon(2)")->isChecked());
    EXPECT_EQ(box(*dlg, "chkAerationRate(2)")->Value(), 0);
    press(*dlg, "cmdOK");
    EXPECT_TRUE(shown.empty()); // shown as loaded: nothing to ask
    EXPECT_EQ(state.Plant.Tanks[2].Type, TankLagoonFacultative);
    EXPECT_EQ(state.Plant.Tanks[1].Type, TankSettling);
}

TEST_F(TreatPropTest, ShowsTheStoredPlantWithItsValuesAndCount)
{
    PlantRecord p = samplePlant("Two tanks", 2);
    p.Tanks[0].UseRemove = VbTrue;
    p.Tanks[0].RemoveFlow = 0.02f;
    p.Tanks[0].SludgeConc = 8000;
    p.Tanks[1].UseAeration = VbTrue;
    p.Tanks[1].AerationRate = 1.5e6f;
    p.Tanks[1].Type = TankAeration;
    store(p);
    auto dlg = openDialog();

    EXPECT_EQ(combo(*dlg, "cboSystemName")->currentText(), "Two tanks");
    EXPECT_EQ(combo(*dlg, "cboNumTanks")->currentText(), "2");
    EXPECT_EQ(dlg->TankIndex(), 1);
    EXPECT_TRUE(tabs(*dlg)->isTabEnabled(1));
    EXPECT_FALSE(tabs(*dlg)->isTabEnabled(2));
    EXPECT_FALSE(tabs(*dlg)->isTabVisible(3));
    EXPECT_FALSE(tabs(*dlg)->isTabVisible(4));
    EXPECT_EQ(edit(*dlg, "txtMTCLiquid")->text(), NumberText::EntryForm(0.01f));
    EXPECT_EQ(edit(*dlg, "txtRemoveTotal(0)")->text(), NumberText::EntryForm(0.02f));
    EXPECT_EQ(edit(*dlg, "txtSludgeVSSConc(0)")->text(), "8000");
    EXPECT_EQ(NumberText::ReadEntry(edit(*dlg, "txtAerationRate(1)")->text()), 1.5e6f);
    // The second tank has no sludge concentration: its field is closed and grey.
    EXPECT_FALSE(edit(*dlg, "txtSludgeVSSConc(1)")->isEnabled());
    EXPECT_EQ(Ui::fieldLook(edit(*dlg, "txtSludgeVSSConc(1)")), Ui::FieldLook::Disabled);

    // OK reads back exactly what was stored.
    press(*dlg, "cmdOK");
    EXPECT_EQ(state.Plant.Tanks[0].RemoveFlow, 0.02f);
    EXPECT_EQ(state.Plant.Tanks[0].UseRemove, VbTrue);
    EXPECT_EQ(state.Plant.Tanks[1].AerationRate, 1.5e6f);
    EXPECT_EQ(state.Plant.MTCLiquid, 0.01f);
}

TEST_F(TreatPropTest, LoweringTheNumberOfTanksEmptiesTheLastTab)
{
    store(samplePlant("Three", 3));
    auto dlg = openDialog();
    box(*dlg, "chkRemove(2)")->click();
    edit(*dlg, "txtRemoveTotal(2)")->setText("0.1");

    pickTanks(*dlg, 3); // the number in use: nothing changes
    EXPECT_EQ(edit(*dlg, "txtArea(2)")->text(), "300");
    EXPECT_EQ(box(*dlg, "chkRemove(2)")->Value(), 1);

    pickTanks(*dlg, 2);
    EXPECT_EQ(dlg->TankIndex(), 1);
    EXPECT_FALSE(tabs(*dlg)->isTabEnabled(2));
    EXPECT_TRUE(edit(*dlg, "txtArea(2)")->text().isEmpty());
    EXPECT_FALSE(edit(*dlg, "txtArea(2)")->isEnabled());
    EXPECT_EQ(box(*dlg, "chkRemove(2)")->Value(), 0);
    EXPECT_FALSE(box(*dlg, "chkRemove(2)")->Enabled());
    EXPECT_EQ(edit(*dlg, "txtArea(1)")->text(), "200");

    press(*dlg, "cmdOK");
    EXPECT_EQ(state.Plant.NumberOfTanks, 2);
    EXPECT_EQ(state.Plant.Tanks[1].Area, 200);
    EXPECT_EQ(state.Plant.Tanks[2].Type, TankNotInUse);
    EXPECT_EQ(state.Plant.Tanks[2].Area, 0);
}

TEST_F(TreatPropTest, NumberOfTanksOutsideOneToThreeIsRefused)
{
    store(samplePlant("One", 1));
    auto dlg = openDialog();

    typeTanks(*dlg, "4");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Invalid Number Of Tanks.");
    EXPECT_EQ(shown[0].text, "Number of tanks must have a value of 1, 2, or 3.\r\n"
                             "Please make a selection from the dropdown box.");
    EXPECT_EQ(Ui::fieldLook(combo(*dlg, "cboNumTanks")), Ui::FieldLook::Highlighted);

    shown.clear();
    fillTank(*dlg, 1);
    fillTank(*dlg, 2);
    fillTank(*dlg, 3);
    press(*dlg, "cmdOK");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Invalid Number Of Tanks.");
    EXPECT_NE(dlg->result(), QDialog::Accepted);

    shown.clear();
    typeTanks(*dlg, "");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Incomplete Field");
}

TEST_F(TreatPropTest, AerationClosesRecycleAndRemoval)
{
    store(samplePlant("Two", 2));
    auto dlg = openDialog();
    box(*dlg, "chkRecycle(1)")->click();
    edit(*dlg, "txtRecycleTotal(1)")->setText("0.5");
    edit(*dlg, "txtSludgeVSSConc(1)")->setText("9000");
    ASSERT_TRUE(edit(*dlg, "txtRecycleTotal(1)")->isEnabled());

    aerate(*dlg, 1);
    EXPECT_EQ(box(*dlg, "chkRecycle(1)")->Value(), 0);
    EXPECT_FALSE(box(*dlg, "chkRecycle(1)")->Enabled());
    EXPECT_FALSE(box(*dlg, "chkRemove(1)")->Enabled());
    EXPECT_FALSE(edit(*dlg, "txtRecycleTotal(1)")->isEnabled());
    EXPECT_TRUE(edit(*dlg, "txtAerationRate(1)")->isEnabled());

    press(*dlg, "cmdOK");
    EXPECT_EQ(state.Plant.Tanks[1].UseRecycle, VbFalse);
    EXPECT_EQ(state.Plant.Tanks[1].RecycleFlow, 0);
    EXPECT_EQ(state.Plant.Tanks[1].UseAeration, VbTrue);
    EXPECT_EQ(state.Plant.Tanks[1].AerationRate, 500);

    // Unticking the aeration opens both boxes again, but only from the second tank on. The
    // dialog opens again on the plant in use, its second tank aerated.
    auto again = openDialog();
    ASSERT_EQ(box(*again, "chkAerationRate(1)")->Value(), 1);
    for (const char* name : {"chkAerationRate(1)", "chkAerationRate(0)"})
        box(*again, name)->click();
    box(*again, "chkAerationRate(0)")->click();
    EXPECT_TRUE(box(*again, "chkRecycle(1)")->Enabled());
    EXPECT_TRUE(box(*again, "chkRemove(0)")->Enabled());
    EXPECT_FALSE(box(*again, "chkRecycle(0)")->Enabled());
}

TEST_F(TreatPropTest, FirstTankNeverRecycles)
{
    auto dlg = openDialog();
    TolvaCheckBox* recycle = box(*dlg, "chkRecycle(0)");
    EXPECT_FALSE(recycle->Enabled());
    recycle->click();
    EXPECT_EQ(recycle->Value(), 0);
    pickTanks(*dlg, 2); // the first tab is enabled again with the rest
    EXPECT_FALSE(recycle->Enabled());
    EXPECT_TRUE(box(*dlg, "chkRecycle(1)")->Enabled());
}

TEST_F(TreatPropTest, CheckingRecycledOpensAClosedSludgeField)
{
    store(samplePlant("Two", 2)); // no sludge concentration: the fields are closed
    auto dlg = openDialog();
    QLineEdit* sludge = edit(*dlg, "txtSludgeVSSConc(1)");
    ASSERT_FALSE(sludge->isEnabled());

    box(*dlg, "chkRecycle(1)")->click();
    edit(*dlg, "txtRecycleTotal(1)")->setText("0.4");
    EXPECT_TRUE(sludge->isEnabled());

    // The entry check asks for the sludge value in a field the user can type into.
    press(*dlg, "cmdOK");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Incomplete Field");
    EXPECT_EQ(tabs(*dlg)->currentIndex(), 1);
    EXPECT_EQ(Ui::fieldLook(sludge), Ui::FieldLook::Highlighted);
    sludge->setText("7000");
    EXPECT_EQ(Ui::fieldLook(sludge), Ui::FieldLook::Normal);
    press(*dlg, "cmdOK");
    EXPECT_EQ(state.Plant.Tanks[1].SludgeConc, 7000);
    EXPECT_EQ(state.Plant.Tanks[1].RecycleFlow, 0.4f);
}

TEST_F(TreatPropTest, ALabelRunsItsBoxRuleWithoutTickingIt)
{
    auto dlg = openDialog();
    TolvaCheckBox* aeration = box(*dlg, "chkAerationRate(0)");
    aeration->setValue(1); // ticked without its rule, as only the label may follow up
    ASSERT_TRUE(box(*dlg, "chkRemove(0)")->Enabled());
    QTest::mouseClick(dlg->findChild<QLabel*>("lblAerationRate(0)"), Qt::LeftButton);
    EXPECT_EQ(aeration->Value(), 1);
    EXPECT_FALSE(box(*dlg, "chkRemove(0)")->Enabled());
    EXPECT_TRUE(edit(*dlg, "txtAerationRate(0)")->isEnabled());
}

// The entry check: which field fails first, with which message, on which tab.
struct CheckCase {
    const char* name;
    std::function<void(TreatPropTest&, QWidget&)> spoil;
    const char* title; // empty: the check passes
    const char* field; // object name of the field that gets the focus
    int tab;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryCheck : public TreatPropTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EntryCheck, StopsAtTheFirstFailure)
{
    const CheckCase& c = GetParam();
    auto dlg = openDialog();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    fillPlant(*dlg, QStringLiteral("Checked"), 3);
    c.spoil(*this, *dlg);

    const bool failed = dlg->ErrorCheckFields();
    if (std::string(c.title).empty()) {
        EXPECT_FALSE(failed);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(tabs(*dlg)->currentIndex(), 0);
        return;
    }
    ASSERT_TRUE(failed);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, c.title);
    EXPECT_EQ(shown[0].style, StyleCodeWarning);
    EXPECT_EQ(tabs(*dlg)->currentIndex(), c.tab);
    QWidget* field = dlg->findChild<QWidget*>(QLatin1String(c.field));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Ui::fieldLook(field), Ui::FieldLook::Highlighted);
    EXPECT_TRUE(field->hasFocus());
}

auto setText(const char* field, const char* text)
{
    return [field, text](TreatPropTest&, QWidget& w) {
        w.findChild<QLineEdit*>(QLatin1String(field))->setText(QLatin1String(text));
    };
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EntryCheck,
    ::testing::Values(
        CheckCase{"EmptyName", [](TreatPropTest&, QWidget& w) { TreatPropTest::setName(w, ""); },
                  "Incomplete Field", "cboSystemName", 0},
        CheckCase{"BlankName", [](TreatPropTest&, QWidget& w) { TreatPropTest::setName(w, "   "); },
                  "Invalid Entry", "cboSystemName", 0},
        CheckCase{"ZeroFlow", setText("txtInfluentTotal", "0"), "Zero Not Permitted",
                  "txtInfluentTotal", 0},
        CheckCase{"ZeroInfluentVSSPasses", setText("txtInfluentVSS", "0"), "", "", 0},
        CheckCase{"GasCheckedBeforeLiquid",
                  [](TreatPropTest&, QWidget& w) {
                      w.findChild<QLineEdit*>("txtMTCLiquid")->setText("abc");
                      w.findChild<QLineEdit*>("txtMTCGas")->setText("-1");
                  },
                  "Negative Value Detected", "txtMTCGas", 0},
        CheckCase{"FlowBeforeTanks",
                  [](TreatPropTest&, QWidget& w) {
                      w.findChild<QLineEdit*>("txtArea(0)")->clear();
                      w.findChild<QLineEdit*>("txtInfluentTotal")->setText("1e39");
                  },
                  "Outside Reasonable Bounds", "txtInfluentTotal", 0},
        CheckCase{"FractionAboveOne", setText("txtFractBiosolids(1)", "1.5"), "Non-Fraction Value.",
                  "txtFractBiosolids(1)", 1},
        CheckCase{"ZeroFractionPasses", setText("txtFractBiosolids(2)", "0"), "", "", 0},
        CheckCase{"ZeroRecycledFraction",
                  [](TreatPropTest& t, QWidget& w) {
                      t.box(w, "chkRecycle(2)")->click();
                      w.findChild<QLineEdit*>("txtSludgeVSSConc(2)")->setText("8000");
                      w.findChild<QLineEdit*>("txtRecycleTotal(2)")->setText("0");
                  },
                  "Zero Not Permitted", "txtRecycleTotal(2)", 2},
        CheckCase{"SludgeBeforeOutflow",
                  [](TreatPropTest& t, QWidget& w) {
                      t.box(w, "chkRemove(1)")->click();
                      w.findChild<QLineEdit*>("txtRemoveTotal(1)")->setText("0.1");
                      w.findChild<QLineEdit*>("txtOutflow(1)")->clear();
                  },
                  "Incomplete Field", "txtSludgeVSSConc(1)", 1},
        CheckCase{"EarlierTankFirst",
                  [](TreatPropTest&, QWidget& w) {
                      w.findChild<QLineEdit*>("txtDepth(2)")->setText("x");
                      w.findChild<QLineEdit*>("txtOutflow(1)")->setText("0");
                  },
                  "Zero Not Permitted", "txtOutflow(1)", 1},
        CheckCase{"AerationRateWhenAerated",
                  [](TreatPropTest& t, QWidget& w) { t.aerate(w, 0, "0"); }, "Zero Not Permitted",
                  "txtAerationRate(0)", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreatPropTest, BlankNameIsEmptied)
{
    auto dlg = openDialog();
    setName(*dlg, "   ");
    EXPECT_TRUE(dlg->ErrorCheckFields());
    EXPECT_TRUE(combo(*dlg, "cboSystemName")->currentText().isEmpty());
    EXPECT_EQ(shown.at(0).text,
              "The highlighted field contains an invalid name.\r\nPlease enter a valid name.");
}

TEST_F(TreatPropTest, OriginalSystemCannotBeSavedOrDeleted)
{
    auto dlg = openDialog();
    for (const auto& [name, allowed] : std::vector<std::pair<QString, bool>>{
             {"Original System", false},
             {"original system", false},
             {" Original System", false},
             {"Original System ", false},
             {"Original  System", false},
             {QString::fromUtf8("\xD0\x9Eriginal System"), false}, // Cyrillic O
             {"Other", true}}) {
        setName(*dlg, name);
        EXPECT_EQ(dlg->findChild<QPushButton*>("cmdSave")->isEnabled(), allowed)
            << name.toStdString();
        EXPECT_EQ(dlg->findChild<QPushButton*>("cmdDelete")->isEnabled(), allowed);
    }
}

TEST_F(TreatPropTest, CancelForgetsTheTableCopyAndLeavesTheSimulation)
{
    store(samplePlant("First", 1));
    store(samplePlant("Second", 1));
    state.Plant.Name = "Kept";
    auto dlg = openDialog();
    pickSystem(*dlg, "Second");
    EXPECT_EQ(state.General.PlantTableCopy.Name, "Second");
    press(*dlg, "cmdCancel");
    EXPECT_TRUE(state.General.PlantTableCopy.Name.empty());
    EXPECT_EQ(state.Plant.Name, "Kept");

    // Opened again, it starts from the first stored plant.
    auto again = openDialog();
    EXPECT_EQ(combo(*again, "cboSystemName")->currentText(), "First");
}

TEST_F(TreatPropTest, OkKeepsTheTableCopyForTheNextOpening)
{
    store(samplePlant("First", 1));
    store(samplePlant("Second", 2));
    auto dlg = openDialog();
    pickSystem(*dlg, "Second");
    press(*dlg, "cmdOK");
    auto again = openDialog();
    EXPECT_EQ(combo(*again, "cboSystemName")->currentText(), "Second");
    EXPECT_EQ(again->TankIndex(), 1);
}

// OK, by Enter in the name field or by a click, weighs the plant as displayed against the stored
// row of the displayed name: a stored name typed over another plant's values, or a changed
// value, asks before the simulation takes it, and what the simulation takes (and the next opening
// shows) is what was displayed, never the stored plant of that name.
TEST_F(TreatPropTest, OkWeighsThePlantAsDisplayedByEnterAndByClick)
{
    struct Case {
        const char* what;
        const char* name; // typed over "First" (one tank, area 100, outflow 150)
        const char* outflow;
        bool asks;
    };
    const Case cases[] = {
        {"stored name over other values", "Aerated Lagoon", "150", true},
        {"stored name in other case", "aerated lagoon", "150", true},
        {"changed value", "First", "151", true},
        {"unchanged", "First", "150", false},
        {"new name", "Not Stored", "150", true},
    };
    store(samplePlant("First", 1));
    PlantRecord lagoon = samplePlant("Aerated Lagoon", 2);
    lagoon.Tanks[0].Area = 900;
    store(lagoon);

    for (const bool byEnter : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byEnter ? " by Enter" : " by click"));
            shown.clear();
            modGeneral::ForgetPlantEntry(state);
            auto dlg = openDialog();
            dlg->show();
            pickSystem(*dlg, "First");
            setName(*dlg, QString::fromLatin1(c.name));
            edit(*dlg, at("txtOutflow", 0))->setText(QString::fromLatin1(c.outflow));
            if (byEnter)
                QTest::keyClick(combo(*dlg, "cboSystemName")->lineEdit(), Qt::Key_Return);
            else
                press(*dlg, "cmdOK");

            ASSERT_EQ(shown.size(), c.asks ? 1u : 0u);
            if (c.asks) {
                EXPECT_EQ(shown[0].title, messages.catalogue().TitleNotInDatabase);
                EXPECT_EQ(shown[0].text, messages.catalogue().MsgContinueSimulation);
            }
            ASSERT_EQ(dlg->result(), QDialog::Accepted);
            EXPECT_EQ(state.Plant.Name, c.name);
            EXPECT_EQ(state.Plant.NumberOfTanks, 1);
            EXPECT_EQ(state.Plant.Tanks[0].Area, 100.0f);
            EXPECT_EQ(state.Plant.Tanks[0].OutflowVSSConc,
                      NumberText::ReadEntry(QString::fromLatin1(c.outflow)));

            // Opened again, it shows the plant in use.
            auto again = openDialog();
            EXPECT_EQ(combo(*again, "cboSystemName")->currentText(), c.name);
            EXPECT_EQ(edit(*again, at("txtArea", 0))->text(), "100");
            EXPECT_EQ(edit(*again, at("txtOutflow", 0))->text(), c.outflow);
            EXPECT_EQ(again->TankIndex(), 0);
        }
    }
    // The stored rows are as they were.
    EXPECT_EQ(stored("Aerated Lagoon").Tanks[0].Area, 900.0f);
    EXPECT_EQ(stored("First").Tanks[0].OutflowVSSConc, 150.0f);
}

TEST_F(TreatPropTest, NewSystemAsksOnlyWhenTheEntryIsNotStored)
{
    store(samplePlant("Stored", 2));
    auto dlg = openDialog();
    press(*dlg, "cmdNew");
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(combo(*dlg, "cboSystemName")->currentText().isEmpty());
    EXPECT_EQ(combo(*dlg, "cboNumTanks")->currentText(), "1");
    EXPECT_EQ(dlg->TankIndex(), 0);
    EXPECT_TRUE(edit(*dlg, "txtInfluentTotal")->text().isEmpty());

    // A table copy that is not stored makes it ask, and Cancel keeps the entry.
    state.General.PlantTableCopy.Name = "Not stored";
    fillPlant(*dlg, "Typed", 1);
    answers = {AnswerCancel};
    press(*dlg, "cmdNew");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Not in Database");
    EXPECT_EQ(shown[0].text,
              "The entry displayed is not in the database.\r\nContinue with Delete?");
    EXPECT_EQ(shown[0].style, StyleCodeQuestion);
    EXPECT_EQ(combo(*dlg, "cboSystemName")->currentText(), "Typed");
}

TEST_F(TreatPropTest, HelpOpensTopic32)
{
    auto dlg = openDialog();
    press(*dlg, "cmdHelp");
    EXPECT_EQ(helpTopics, std::vector<int>{32});
}

TEST_F(TreatPropTest, ArrowKeysFollowTheFieldTable)
{
    store(samplePlant("Two", 2));
    auto dlg = openDialog();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    aerate(*dlg, 0);

    struct Step {
        const char* from;
        Qt::Key key;
        const char* to; // the focus after the key
    };
    const std::vector<Step> steps = {
        {"txtInfluentVSS", Qt::Key_Down, "txtMTCGas"},
        {"txtMTCLiquid", Qt::Key_Up, "txtInfluentVSS"},
        {"txtMTCLiquid", Qt::Key_Down, "optTypeTank(0)"},
        {"optTypeLagoon(1)", Qt::Key_Down, "txtArea(1)"},
        {"txtAerationRate(0)", Qt::Key_Up, "txtOutflow(0)"},
        {"txtRemoveTotal(0)", Qt::Key_Down, "cmdOK"},
        // A closed target does not take the focus: the key does nothing.
        {"txtRemoveTotal(1)", Qt::Key_Up, "txtRemoveTotal(1)"},
        {"txtAerationRate(0)", Qt::Key_Down, "txtAerationRate(0)"},
    };
    for (const Step& s : steps) {
        QWidget* from = dlg->findChild<QWidget*>(QLatin1String(s.from));
        for (int t = 0; t < 2; ++t)
            if (tabs(*dlg)->widget(t)->isAncestorOf(from))
                tabs(*dlg)->setCurrentIndex(t);
        from->setEnabled(true); // a closed field can still hold the focus in this test
        from->setFocus();
        QTest::keyClick(from, s.key);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(s.to))
            << s.from << (s.key == Qt::Key_Up ? " Up" : " Down");
    }
}

} // namespace

// Leaving the name field never loads a stored plant: a plant in use that differs from its
// stored row stays in the dialog through focus moves, the tab shown stays, typed values land in
// the tank shown, and a pick over changed values asks first.
TEST_F(TreatPropTest, LeavingTheNameKeepsThePlantShownAndItsTab)
{
    store(samplePlant("Alpha", 3));
    store(samplePlant("Three tanks", 3));
    auto dlg = openDialog();
    pickSystem(*dlg, "Three tanks");
    edit(*dlg, at("txtArea", 2))->setText(QStringLiteral("1200"));
    press(*dlg, "cmdOK");
    ASSERT_EQ(state.Plant.Tanks[2].Area, 1200.0f);
    dlg.reset();

    const auto leaveNameFor = [](QWidget& w, int tab, QWidget* field) {
        w.show();
        QApplication::setActiveWindow(&w);
        combo(w, "cboSystemName")->setFocus(Qt::MouseFocusReason);
        tabs(w)->setCurrentIndex(tab);
        field->setFocus(Qt::MouseFocusReason);
    };
    for (const char* field : {"txtDepth", "txtArea"}) {
        SCOPED_TRACE(field);
        auto again = openDialog();
        leaveNameFor(*again, 2, edit(*again, at(field, 2)));
        EXPECT_EQ(tabs(*again)->currentIndex(), 2);
        EXPECT_EQ(edit(*again, at("txtArea", 2))->text(), QStringLiteral("1200"));
        EXPECT_EQ(combo(*again, "cboSystemName")->currentText(), QStringLiteral("Three tanks"));
        shown.clear();
        answers = {AnswerCancel};
        pickSystem(*again, "Alpha");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QStringLiteral("Load the stored values of Alpha? The values "
                                                "shown will be replaced."));
        EXPECT_EQ(combo(*again, "cboSystemName")->currentText(), QStringLiteral("Three tanks"));
        EXPECT_EQ(edit(*again, at("txtArea", 2))->text(), QStringLiteral("1200"));
        again->hide();
    }

    // A fresh opening: what is typed in Tank 3 after leaving the name goes to Tank 3.
    modGeneral::ForgetPlantEntry(state);
    auto fresh = openDialog();
    pickSystem(*fresh, "Three tanks");
    QLineEdit* area = edit(*fresh, at("txtArea", 2));
    leaveNameFor(*fresh, 2, area);
    area->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1200"));
    EXPECT_EQ(tabs(*fresh)->currentIndex(), 2);
    EXPECT_EQ(area->text(), QStringLiteral("1200"));
    EXPECT_EQ(edit(*fresh, at("txtArea", 0))->text(), QStringLiteral("100"));
    // Cancel leaves the plant in use as it was.
    press(*fresh, "cmdCancel");
    EXPECT_EQ(state.Plant.Tanks[2].Area, 1200.0f);

    // Accepted, then another plant picked and Cancel: the next opening shows the plant in use.
    auto accepted = openDialog();
    pickSystem(*accepted, "Three tanks");
    edit(*accepted, at("txtArea", 2))->setText(QStringLiteral("1200"));
    answers = {AnswerOK};
    press(*accepted, "cmdOK");
    ASSERT_EQ(accepted->result(), QDialog::Accepted);
    accepted.reset();
    auto cancelled = openDialog();
    answers = {AnswerOK};
    pickSystem(*cancelled, "Alpha");
    ASSERT_EQ(combo(*cancelled, "cboSystemName")->currentText(), QStringLiteral("Alpha"));
    press(*cancelled, "cmdCancel");
    cancelled.reset();
    auto reopened = openDialog();
    EXPECT_EQ(combo(*reopened, "cboSystemName")->currentText(), QStringLiteral("Three tanks"));
    EXPECT_EQ(edit(*reopened, at("txtArea", 2))->text(), QStringLiteral("1200"));
}

// Cancel asks before it drops a note typed in Sources and not saved, and stays when the user
// declines; with no text typed it asks nothing.
TEST_F(TreatPropTest, CancelAsksBeforeDroppingTextsNotSaved)
{
    store(samplePlant("Alpha", 3));
    auto plain = openDialog();
    plain->show();
    press(*plain, "cmdCancel");
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(plain->isVisible());

    auto dlg = openDialog();
    dlg->show();
    QTimer::singleShot(0, [] {
        QWidget* sources = QApplication::activeModalWidget();
        ASSERT_NE(sources, nullptr);
        auto* notes = sources->findChild<QPlainTextEdit*>(QStringLiteral("txtNotes"));
        ASSERT_NE(notes, nullptr);
        notes->setPlainText(QStringLiteral("Design report 2019"));
        sources->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    press(*dlg, "cmdSources");
    answers = {AnswerCancel};
    press(*dlg, "cmdCancel");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, messages.catalogue().TitleUnsavedTexts);
    EXPECT_EQ(shown[0].text, messages.catalogue().MsgCloseUnsavedPlantTexts);
    EXPECT_TRUE(dlg->isVisible());
    press(*dlg, "cmdCancel");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(stored(QStringLiteral("Alpha")).Notes, "");
}
