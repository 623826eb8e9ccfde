// SPDX-License-Identifier: GPL-3.0-or-later
// The chemical properties dialog driven on the offscreen platform against a temporary chemical
// table, with the real database message dialog and confirmation opened through the dialog's
// openers and every message box answered by a responder.

#include "chemicals/ChemTableEntry.h"
#include "chemicals/frmChemProp.h"
#include "core/NumberText.h"
#include "core/modGeneral.h"
#include "model/SimulationState.h"
#include "shell/AppContext.h"
#include "shell/MessageService.h"
#include "shell/TolvaCheckBox.h"
#include "shell/UiBuilders.h"
#include "shell/frmOptionalInputs.h"
#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace {

// One message box as the dialog raised it. The responder set in SetUp appends these in the order
// shown, so tests check the size with ASSERT_EQ before they index the vector.
struct Shown {
    QString title;
    QString text;
    int style;
};

// What a confirmation showed when it opened.
struct ConfirmSeen {
    // The texts are copied out of the window, so a test can read them after it has closed. Each
    // confirmation overwrites the last: after several, this holds the latest one.
    QString title, label1, okCaption, name, type;
    bool readyTestFrame = false;
    // Kept as displayed text, one entry per half-life. A test that needs the numbers parses them
    // with NumberText::ReadEntry, so their formatting does not matter to it.
    std::array<QString, 5> estimates;
};

// Looks up a control by object name and type anywhere below parent. T may be a base class, such as
// QWidget or QAbstractButton, when the test does not care about the exact kind. A miss is recorded
// as a failure without ending the test, and null is returned; callers use the pointer straight
// away, so names must match the object names in the dialogs.
template <class T> T* child(QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        ADD_FAILURE() << "no control " << name.toStdString();
    return found;
}

// A type 1 chemical, described by water solubility, vapour pressure and logKow, with half-lives in
// use instead of the Ready Test. The fifth half-life is 1e11, the value at which the dialog ticks
// its "Negligible" box. Several tests compare against these numbers, so a change here has to be
// carried over to their literals.
ChemicalRecord benzene()
{
    ChemicalRecord c;
    c.Name = "Benzene";
    c.Type = 1;
    c.MolarMass = 78.11f;
    c.DataTemperature_C = 25;
    c.WaterSolubility_g = 1780;
    c.VapourPressure = 12700;
    c.logKow = 2.13f;
    c.UseReadyTest = VbFalse;
    c.ReadyTestValue = -1;
    c.HalfLife_h = {10, 20, 30, 40, 1e11f};
    return c;
}

// The counterpart of benzene in type and mode: type 2, with Kaw and Ksw, and the Ready Test in
// use. Tests that pick or type its name can therefore tell from the type and the fields whose
// values the dialog holds.
ChemicalRecord toluene()
{
    ChemicalRecord c;
    c.Name = "Toluene";
    c.Type = 2;
    c.MolarMass = 92.14f;
    c.DataTemperature_C = 20;
    c.Kaw = 0.27f;
    c.Ksw = 150;
    c.UseReadyTest = VbTrue;
    c.ReadyTestValue = 45;
    return c;
}

// Each test gets its own fixture, and with it a new directory, table and simulation state. A test
// calls open, edits fields by name and clicks a button; the windows and message boxes this raises
// are answered inside that click, so the results can be checked on the next line.
class ChemPropDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works without its
        // temporary table.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.open(dir.filePath(QStringLiteral("chem.mdb"))).ok());
        // Answers are taken from the front, and OK is given once they run out. With answers =
        // {AnswerCancel}, the first box is cancelled and a second one gets OK. A test that expects
        // no box must check that shown is empty, because an unexpected box is answered silently.
        messages.setResponder([this](const QString& title, const QString& text, int style) {
            shown.push_back({title, text, style});
            if (answers.empty())
                return AnswerOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }

    void store(const ChemicalRecord& chem)
    {
        // A failed ASSERT returns from this helper alone: it marks the test as failed, but the
        // test goes on.
        ASSERT_TRUE(modDBChemOps::AddChemical(db, chem).ok());
    }
    // A new simulation on a fresh table holding benzene and toluene.
    void startOver(const QString& file)
    {
        // The same database object is pointed at another file. Both chemicals are added
        // unconditionally, so each call within a test needs a file name not used before.
        ASSERT_TRUE(db.open(dir.filePath(file)).ok());
        store(benzene());
        store(toluene());
        // The state outlives a dialog and remembers the chemical last accepted. Without this, the
        // next dialog could open on that entry instead of the first stored chemical.
        modGeneral::ForgetChemicalEntry(state);
        // Just these counters are reset; shown, answers and seen keep what the previous round left
        // in them.
        confirmations = dbMessages = 0;
    }
    // Reads the table afresh on each call, so it shows what was really stored and not what the
    // dialog lists.
    QStringList names() { return modDBChemOps::ChemicalNames(db).value(); }

    // A shown dialog whose confirmations are the real windows, answered from the script below.
    std::unique_ptr<frmChemProp> open()
    {
        auto dialog = std::make_unique<frmChemProp>(context, db);
        frmChemProp* d = dialog.get();
        // Takes the place of running the window: the callback recognises its class, presses its
        // buttons and returns its result. A window of any other class is left unanswered, and
        // QDialog's initial result, 0, counts as rejected.
        d->openWindow = [this](QDialog& window) {
            if (auto* message = qobject_cast<frmDBMessChem*>(&window))
                answerDbMessage(*message);
            else if (auto* confirm = qobject_cast<frmConfirmChem*>(&window))
                answerConfirmation(*confirm);
            return window.result();
        };
        // The dialog has to be shown, since isVisible is false for the children of a window that
        // is not, and focus tests need a visible window too.
        d->show();
        return dialog;
    }

    // Records what the confirmation shows and answers it with confirmAnswer.
    void answerConfirmation(frmConfirmChem& confirm)
    {
        ++confirmations;
        seen.title = child<QLabel>(&confirm, QStringLiteral("lblTitle"))->text();
        seen.label1 = child<QLabel>(&confirm, QStringLiteral("Label1"))->text();
        seen.okCaption = child<QPushButton>(&confirm, QStringLiteral("cmdDB_OK"))->text();
        seen.name = child<QLabel>(&confirm, QStringLiteral("lblChemName"))->text();
        seen.type = child<QLabel>(&confirm, QStringLiteral("lblChemType"))->text();
        // The frame is judged by its own hidden flag. isVisible would also require the whole
        // window to be on screen, which this callback does not bring about.
        seen.readyTestFrame =
            !child<QGroupBox>(&confirm, QStringLiteral("fraReadyTest"))->isHidden();
        // The labels are read whether or not the frame is shown, so the estimates mean something
        // only when readyTestFrame is true.
        for (int i = 0; i < 5; ++i)
            seen.estimates[i] =
                child<QLabel>(&confirm, QStringLiteral("lblReadyHL(%1)").arg(i))->text();
        // The click runs the window's own handler, so adding, changing or deleting takes place
        // here, through the same path as for a user.
        child<QPushButton>(&confirm, confirmAnswer ? QStringLiteral("cmdDB_OK")
                                                   : QStringLiteral("cmdDB_Canc"))
            ->click();
        // Taken after the click, because before it the window has not yet acted and has no outcome
        // to report.
        confirmed = confirm.outcome();
    }

    // Chooses CHANGE, or RENAME with each of newNames until one is taken.
    void answerDbMessage(frmDBMessChem& message)
    {
        ++dbMessages;
        // Read before any button is pressed, while the window still shows what it opened with.
        optSaveText = child<QLabel>(&message, QStringLiteral("lblOptSave"))->text();
        auto* ok = child<QPushButton>(&message, QStringLiteral("cmdOK"));
        // Nothing is selected in this branch: it relies on the change option being the one the
        // window opens with.
        if (newNames.empty())
            ok->click(); // "CHANGE the properties of ..."
        else
            child<QRadioButton>(&message, QStringLiteral("optSave(1)"))->click();
        // A refused name leaves the window open without the Accepted result, so the next name is
        // tried in the same window. Once one is accepted the loop must stop, or it would type into
        // a window that is already finished.
        for (const QString& name : newNames) {
            child<QLineEdit>(&message, QStringLiteral("txtNewNm"))->setText(name);
            ok->click();
            if (message.result() == QDialog::Accepted)
                break;
        }
    }

    // The chemical name is typed in an editable combo box, so its line edit is reached through the
    // combo box and not by a name of its own. The other fields are plain line edits. Going through
    // here lets set, text and leave treat them alike.
    static QLineEdit* edit(QWidget* d, const QString& name)
    {
        if (name == QLatin1String("cboChemName"))
            return child<QComboBox>(d, name)->lineEdit();
        return child<QLineEdit>(d, name);
    }
    // setText replaces the whole text and emits textChanged, but it neither moves the focus nor
    // emits editingFinished. What the dialog does on leaving a field has to be triggered
    // separately with leave.
    static void set(QWidget* d, const QString& name, const QString& text)
    {
        edit(d, name)->setText(text);
    }
    static QString text(QWidget* d, const QString& name) { return edit(d, name)->text(); }
    // QAbstractButton::click does nothing on a disabled button, so a test that clicks one sees no
    // effect and no error.
    static void click(QWidget* d, const QString& name) { child<QAbstractButton>(d, name)->click(); }
    // The user leaves a field with the Tab key.
    static void leave(QWidget* d, const QString& name)
    {
        // The event is delivered directly and at once, without moving the real focus. That makes
        // the step independent of which window is active.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit(d, name), &out);
    }

    // A complete new type 1 chemical with five half-lives, in a cleared dialog.
    static void enterType1(QWidget* d, const QString& name)
    {
        set(d, QStringLiteral("cboChemName"), name);
        set(d, QStringLiteral("txtMolarMass"), QStringLiteral("78.11"));
        set(d, QStringLiteral("txtDataTempC"), QStringLiteral("25"));
        set(d, QStringLiteral("txtPartCoeff1(0)"), QStringLiteral("1780"));
        set(d, QStringLiteral("txtPartCoeff1(1)"), QStringLiteral("12700"));
        set(d, QStringLiteral("txtPartCoeff1(2)"), QStringLiteral("2.13"));
        // Gives 10, 20, 30, 40 and 50, all far below the 1e11 at which a half-life counts as
        // negligible, so no box is ticked by this entry.
        for (int i = 0; i < 5; ++i)
            set(d, QStringLiteral("txtHalfLife(%1)").arg(i), QString::number(10 * (i + 1)));
    }

    // Declared before db and so destroyed after it: the directory is removed once the database
    // object is gone.
    QTemporaryDir dir;
    ModelDatabase db;
    // The next two members are built from this one, and context also from messages. Members are
    // initialised in the order of declaration, so these three lines must keep their order.
    SimulationState state;
    MessageService messages{state.General};
    AppContext context{state, messages, QStringLiteral(FENDRA_APP_DIR), {}};

    std::vector<Shown> shown;
    std::deque<int> answers; // answers to the message boxes in turn; OK once they run out
    // True presses the confirming button, whatever its caption says; false presses Cancel.
    bool confirmAnswer = true;
    // While this is empty the database message is answered with change; otherwise rename is chosen
    // and the names are tried in turn.
    std::vector<QString> newNames; // names tried in the database message dialog; none: change
    int confirmations = 0;
    int dbMessages = 0;
    ConfirmSeen seen;
    DbOutcome confirmed; // what the last confirmation did
    QString optSaveText;
};

TEST_F(ChemPropDialog, NewChemicalOfEachTypeIsAddedThroughTheConfirmationAndListed)
{
    // The type number is also part of the control names: type 2 selects optChemType(2),
    // fraPartCoeff2 and txtPartCoeff2(k). The entries of part are in the order of the index k.
    struct Case {
        int type;
        std::vector<QString> part;
        bool readyTest;
    };
    const std::vector<Case> cases = {{1, {"1780", "12700", "2.13"}, false},
                                     {2, {"0.22", "100"}, true},
                                     {3, {"4.5", "1000"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A separate file for each type keeps the table empty at the start of each round. The
        // dialog then opens cleared, and the chemical added must stand at index 0 of the list.
        ASSERT_TRUE(db.open(dir.filePath(QStringLiteral("new%1.mdb").arg(c.type))).ok());
        confirmations = 0;
        modGeneral::ForgetChemicalEntry(state);
        auto d = open();

        // An empty table opens a cleared dialog: type options, type 1, half-lives.
        EXPECT_FALSE(child<QRadioButton>(d.get(), QStringLiteral("optChemType(1)"))->isHidden());
        EXPECT_TRUE(child<QLabel>(d.get(), QStringLiteral("lblChemTypeValue"))->isHidden());
        EXPECT_TRUE(child<QRadioButton>(d.get(), QStringLiteral("optChemType(1)"))->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d.get(), QStringLiteral("optReadyTest(1)"))->isChecked());

        // The type is chosen before any value is entered, because it decides which group of
        // partition fields is on display. Exactly one of the three groups may be visible
        // afterwards.
        click(d.get(), QStringLiteral("optChemType(%1)").arg(c.type));
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(
                child<QGroupBox>(d.get(), QStringLiteral("fraPartCoeff%1").arg(t))->isVisible(),
                t == c.type);

        const QString name = QStringLiteral("Chemical %1").arg(c.type);
        set(d.get(), QStringLiteral("cboChemName"), name);
        set(d.get(), QStringLiteral("txtMolarMass"), QStringLiteral("78.11"));
        set(d.get(), QStringLiteral("txtDataTempC"), QStringLiteral("25"));
        for (std::size_t k = 0; k < c.part.size(); ++k)
            set(d.get(), QStringLiteral("txtPartCoeff%1(%2)").arg(c.type).arg(k), c.part[k]);
        if (c.readyTest) {
            // Choosing the Ready Test disables the half-life fields at once. The result is then
            // typed and the field left as a user would leave it.
            click(d.get(), QStringLiteral("optReadyTest(0)"));
            EXPECT_FALSE(edit(d.get(), QStringLiteral("txtHalfLife(0)"))->isEnabled());
            set(d.get(), QStringLiteral("txtReadyTestValue"), QStringLiteral("70"));
            leave(d.get(), QStringLiteral("txtReadyTestValue"));
        } else {
            for (int i = 0; i < 5; ++i)
                set(d.get(), QStringLiteral("txtHalfLife(%1)").arg(i),
                    QString::number(10 * (i + 1)));
        }
        click(d.get(), QStringLiteral("cmdSave"));

        // A new and complete chemical raises no message box; the confirmation is the one question
        // asked.
        EXPECT_TRUE(shown.empty());
        ASSERT_EQ(confirmations, 1);
        EXPECT_EQ(seen.title, QStringLiteral("Chemical Database Addition"));
        EXPECT_EQ(seen.okCaption, QStringLiteral("&Add"));
        EXPECT_EQ(seen.name, name);
        EXPECT_EQ(seen.type, QString::number(c.type));
        EXPECT_EQ(seen.readyTestFrame, c.readyTest);

        // The checks read the row back from the table, so they cover the path from typed text
        // through conversion to storage.
        const ChemicalRecord stored = modDBChemOps::LoadChemical(db, name).value();
        EXPECT_EQ(stored.Type, c.type);
        // Exact comparison works because typed value, stored value and literal are all the same
        // single-precision number; the f suffix is needed, since 78.11 as a double is a different
        // value.
        EXPECT_EQ(stored.MolarMass, 78.11f);
        EXPECT_EQ(stored.DataTemperature_C, 25.0f);
        switch (c.type) {
        case 1:
            EXPECT_EQ(stored.WaterSolubility_g, 1780.0f);
            EXPECT_EQ(stored.VapourPressure, 12700.0f);
            EXPECT_EQ(stored.logKow, 2.13f);
            break;
        case 2:
            EXPECT_EQ(stored.Kaw, 0.22f);
            EXPECT_EQ(stored.Ksw, 100.0f);
            break;
        default:
            EXPECT_EQ(stored.Kwa, 4.5f);
            EXPECT_EQ(stored.Ksa, 1000.0f);
            break;
        }
        if (c.readyTest) {
            EXPECT_EQ(stored.UseReadyTest, VbTrue);
            EXPECT_EQ(stored.ReadyTestValue, 70.0f);
            // A result of 70 % is read as 10, 1, 1, 200 and 1200 h.
            const std::array<float, 5> expected = {10, 1, 1, 200, 1200};
            // The labels are compared as numbers, so a change of display format does not break the
            // check while the text can still be read.
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(NumberText::ReadEntry(seen.estimates[i]), expected[i]) << i;
        } else {
            EXPECT_EQ(stored.UseReadyTest, VbFalse);
            EXPECT_EQ(stored.HalfLife_h, (TypeArray{10, 20, 30, 40, 50}));
        }

        // The name was not in the list when the dialog opened, so finding it shows that the list
        // was refreshed after the save.
        EXPECT_EQ(child<QComboBox>(d.get(), QStringLiteral("cboChemName"))->findText(name), 0);
        EXPECT_EQ(text(d.get(), QStringLiteral("cboChemName")), name);
        auto* typeLabel = child<QLabel>(d.get(), QStringLiteral("lblChemTypeValue"));
        // The chemical is now a stored one, so its type is shown as a fixed label, which was
        // hidden while the dialog was empty.
        EXPECT_FALSE(typeLabel->isHidden());
        EXPECT_EQ(typeLabel->text(), QString::number(c.type));
    }
}

TEST_F(ChemPropDialog, SavingAnUnchangedStoredChemicalOnlySaysItExists)
{
    store(benzene()); // its facultative-lagoon half-life is negligible
    auto d = open();
    // The large value appears in its rounded exponent form. Reading it back must give the stored
    // 1e11 again, or Save would take the untouched entry for a changed one.
    EXPECT_EQ(text(d.get(), QStringLiteral("txtHalfLife(4)")), QStringLiteral("1.00E+11"));
    // The tick follows from loading the half-life; nothing in this test clicks the box.
    EXPECT_EQ(child<TolvaCheckBox>(d.get(), QStringLiteral("chkHalfLife(4)"))->Value(), 1);

    click(d.get(), QStringLiteral("cmdSave"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, messages.catalogue().TitleAlreadyInDatabase);
    EXPECT_EQ(shown[0].text, messages.catalogue().MsgSelectionExists);
    EXPECT_EQ(shown[0].style, StylePlain);
    // The sum is zero only if both counts are, so neither the database message nor the
    // confirmation was opened.
    EXPECT_EQ(confirmations + dbMessages, 0);
}

TEST_F(ChemPropDialog, ChangedHalfLifeOfStoredChemicalIsChangedOnlyWhenConfirmed)
{
    // Both answers run through the same steps, each on its own file, so that the change made in
    // the first round cannot show up in the second.
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        startOver(confirm ? QStringLiteral("a.mdb") : QStringLiteral("b.mdb"));
        confirmAnswer = confirm;
        auto d = open();
        ASSERT_EQ(text(d.get(), QStringLiteral("cboChemName")), QStringLiteral("Benzene"));

        set(d.get(), QStringLiteral("txtHalfLife(0)"), QStringLiteral("15"));
        click(d.get(), QStringLiteral("cmdSave"));

        // Changing a stored chemical passes two windows: the database message, where change or
        // rename is chosen, and then the confirmation, which decides whether the row is written.
        EXPECT_EQ(dbMessages, 1);
        EXPECT_EQ(optSaveText, QStringLiteral("Benzene in the database."));
        ASSERT_EQ(confirmations, 1);
        EXPECT_EQ(seen.title, QStringLiteral("Chemical Database Change"));
        EXPECT_EQ(seen.okCaption, QStringLiteral("Chan&ge"));
        const ChemicalRecord stored =
            modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).value();
        // The other four half-lives must stay as they were. When confirmed the array starts with
        // 15 instead of 10, when refused it equals the original.
        TypeArray expected = benzene().HalfLife_h;
        if (confirm)
            expected[0] = 15;
        EXPECT_EQ(stored.HalfLife_h, expected);
        EXPECT_EQ(names(), (QStringList{"Benzene", "Toluene"}));
        // The typed 15 stays in the field even after a refusal: turning down the write does not
        // undo the entry.
        EXPECT_EQ(text(d.get(), QStringLiteral("txtHalfLife(0)")), QStringLiteral("15"));
        EXPECT_TRUE(shown.empty());
    }
}

TEST_F(ChemPropDialog, RenameRefusesEmptyAndStoredNamesThenAddsUnderTheNewName)
{
    store(benzene());
    auto d = open();
    set(d.get(), QStringLiteral("txtMolarMass"), QStringLiteral("80"));
    // The empty name draws the first message and "BENZENE" the second, since it matches the stored
    // "Benzene" regardless of case. "Benzene B" is accepted. The molar mass was edited beforehand
    // because an unchanged entry would merely be reported as already stored.
    newNames = {QString(), QStringLiteral("BENZENE"), QStringLiteral("Benzene B")};
    click(d.get(), QStringLiteral("cmdSave"));

    const MessageCatalogue& cat = messages.catalogue();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, cat.TitleIncompleteField);
    EXPECT_EQ(shown[0].text, cat.MsgNotCompleted);
    EXPECT_EQ(shown[0].style, StyleCodeInformation);
    EXPECT_EQ(shown[1].text, cat.MsgNameInUse);
    EXPECT_EQ(shown[1].style, StyleCodeInformation);

    ASSERT_EQ(confirmations, 1);
    // A rename ends as an addition, not a change: the entry gets a row of its own.
    EXPECT_EQ(seen.title, QStringLiteral("Chemical Database Addition"));
    EXPECT_EQ(seen.name, QStringLiteral("Benzene B"));
    EXPECT_EQ(names(), (QStringList{"Benzene", "Benzene B"}));
    // The original row keeps 78.11 while the new one holds the edited 80, so the rename neither
    // moves nor overwrites the stored chemical.
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).value().MolarMass, 78.11f);
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Benzene B")).value().MolarMass, 80.0f);
    EXPECT_EQ(text(d.get(), QStringLiteral("cboChemName")), QStringLiteral("Benzene B"));
}

// A name too long for its label is shown elided in the confirmation, and stored whole.
TEST_F(ChemPropDialog, RenameToALongNameStoresTheWholeName)
{
    store(benzene());
    auto d = open();
    set(d.get(), QStringLiteral("txtMolarMass"), QStringLiteral("80"));
    // 255 characters is the most the name field keeps, and W is a wide letter, so the text cannot
    // fit its label.
    const QString longest(255, QLatin1Char('W'));
    newNames = {longest};
    click(d.get(), QStringLiteral("cmdSave"));

    ASSERT_EQ(confirmations, 1);
    // Fewer characters than were typed shows that the label was shortened; the checks after it
    // make sure that this shortening did not reach the table.
    EXPECT_LT(seen.name.size(), longest.size());
    EXPECT_EQ(names(), (QStringList{"Benzene", longest}));
    EXPECT_EQ(modDBChemOps::LoadChemical(db, longest).value().MolarMass, 80.0f);
}

// Names of 60, 120 and 255 characters, letters beyond ASCII among them, go through Add, Change and
// Delete in the real windows and are stored exactly as typed.
TEST_F(ChemPropDialog, LongNamesGoThroughAddChangeAndDeleteWhole)
{
    // The letters beyond ASCII take more than one byte in UTF-8, so a limit or a cut counted in
    // bytes would show up as a damaged name.
    const QString pattern = QStringLiteral("2,4-Dichlor\u00f6thyl-\u03b2-Naphthol \u2013 ");
    for (const int length : {60, 120, 255}) {
        SCOPED_TRACE(length);
        QString name;
        // The pattern has 30 characters. Two copies give 60 and four give 120, both ending in a
        // blank; nine give 270, which is cut to 255. Replacing the last character covers the
        // lengths that end in a blank.
        while (name.size() < length)
            name += pattern;
        name.truncate(length);
        name[length - 1] = QLatin1Char('x'); // a stored name never ends in a blank
        // The counters restart for each length, so the totals below belong to one name. The table
        // is empty again by then, because each round ends by deleting its chemical.
        confirmations = dbMessages = 0;
        auto d = open();
        click(d.get(), QStringLiteral("cmdNew"));
        enterType1(d.get(), name);
        ASSERT_EQ(text(d.get(), QStringLiteral("cboChemName")), name);
        click(d.get(), QStringLiteral("cmdSave"));
        EXPECT_EQ(names(), QStringList{name});

        set(d.get(), QStringLiteral("txtMolarMass"), QStringLiteral("99"));
        click(d.get(), QStringLiteral("cmdSave"));
        EXPECT_EQ(dbMessages, 1);
        EXPECT_EQ(names(), QStringList{name});
        const ChemicalRecord changed = modDBChemOps::LoadChemical(db, name).value();
        // The record keeps the name as a std::string, so the expected text is converted to UTF-8
        // for the comparison.
        EXPECT_EQ(changed.Name, name.toStdString());
        EXPECT_EQ(changed.MolarMass, 99.0f);

        click(d.get(), QStringLiteral("cmdDelete"));
        // One confirmation each for the addition, the change and the deletion.
        EXPECT_EQ(confirmations, 3);
        EXPECT_TRUE(names().isEmpty());
    }
}

// A name longer than a table keeps is cut to its first 255 characters, and the dialog says so.
TEST_F(ChemPropDialog, APastedNameBeyond255CharactersIsCutWithANote)
{
    auto d = open();
    QLineEdit* name = edit(d.get(), QStringLiteral("cboChemName"));
    name->clear();
    // insert acts at the cursor, as typing or pasting does, whereas setText would replace the text
    // from the program. Of the 300 characters the first 255 stay and 45 are dropped, with a single
    // note for the whole cut.
    name->insert(QString(300, QLatin1Char('P')));
    EXPECT_EQ(name->text(), QString(255, QLatin1Char('P')));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, messages.catalogue().TitleNameTooLong);
    EXPECT_EQ(shown[0].text, messages.catalogue().MsgNameCut);
}

// Save stores the name as the dialog then shows it: trimmed, inner white space collapsed; a
// name with a control character is refused and kept, selected, for the user to mend.
TEST_F(ChemPropDialog, SaveTidiesTheNameAndRefusesControlCharacters)
{
    auto d = open();
    click(d.get(), QStringLiteral("cmdNew"));
    enterType1(d.get(), QStringLiteral("Tab\tName"));
    click(d.get(), QStringLiteral("cmdSave"));
    // The refusal comes before anything is written, so the table is still empty.
    EXPECT_TRUE(names().isEmpty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("control character")));
    QLineEdit* name = edit(d.get(), QStringLiteral("cboChemName"));
    EXPECT_EQ(name->text(), QStringLiteral("Tab\tName"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("Tab\tName"));

    // The blanks at both ends disappear, and the inner run, which contains a no-break space,
    // becomes one ordinary space. The stored name and the field must then agree.
    name->setText(QStringLiteral("  Spaced \u00a0  Name "));
    click(d.get(), QStringLiteral("cmdSave"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Spaced Name")});
    EXPECT_EQ(text(d.get(), QStringLiteral("cboChemName")), QStringLiteral("Spaced Name"));
}

TEST_F(ChemPropDialog, DeleteRemovesTheStoredChemicalOnlyWhenConfirmed)
{
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        startOver(confirm ? QStringLiteral("a.mdb") : QStringLiteral("b.mdb"));
        confirmAnswer = confirm;
        auto d = open();
        // The entry is untouched since opening, so Delete is aimed at the stored row. With an
        // edited entry the same button discards the changes instead, as
        // DeletingChangesReturnsToTheStoredValues shows.
        click(d.get(), QStringLiteral("cmdDelete"));

        EXPECT_EQ(seen.title, QStringLiteral("Chemical Database Deletion"));
        EXPECT_EQ(seen.okCaption, QStringLiteral("D&elete"));
        EXPECT_EQ(seen.name, QStringLiteral("Benzene"));
        if (confirm) {
            EXPECT_EQ(names(), QStringList{"Toluene"});
            // Loading a name that is not stored counts as success and yields a record with an
            // empty name. A test for absence must therefore look at the name, not at whether the
            // call succeeded.
            EXPECT_TRUE(
                modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).value().Name.empty());
        } else {
            EXPECT_EQ(names(), (QStringList{"Benzene", "Toluene"}));
        }
        // Either way the dialog moves to the first stored chemical.
        EXPECT_EQ(text(d.get(), QStringLiteral("cboChemName")), names().front());
        EXPECT_TRUE(shown.empty());
    }
}

TEST_F(ChemPropDialog, DeletingTheOnlyChemicalLeavesAClearedDialog)
{
    store(benzene());
    auto d = open();
    click(d.get(), QStringLiteral("cmdDelete"));
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(text(d.get(), QStringLiteral("cboChemName")).isEmpty());
    EXPECT_TRUE(text(d.get(), QStringLiteral("txtMolarMass")).isEmpty());
    // The type options are back, as in a dialog opened on an empty table, so a new chemical can be
    // entered straight away.
    EXPECT_FALSE(child<QRadioButton>(d.get(), QStringLiteral("optChemType(1)"))->isHidden());
}

TEST_F(ChemPropDialog, DeletingChangesReturnsToTheStoredValues)
{
    store(benzene());
    auto d = open();
    set(d.get(), QStringLiteral("txtMolarMass"), QStringLiteral("80"));
    // The entry now differs from its row, so Delete offers to drop the changes and leaves the row
    // alone. The message box that goes with it gets the default OK.
    click(d.get(), QStringLiteral("cmdDelete"));

    ASSERT_EQ(confirmations, 1);
    EXPECT_EQ(seen.title, QStringLiteral("Simulation Deletion"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, messages.catalogue().MsgContinueDelete);
    // The field returns to the stored 78.11, and the row itself is checked next to show that it
    // was never touched.
    EXPECT_EQ(text(d.get(), QStringLiteral("txtMolarMass")), QStringLiteral("78.11"));
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).value().MolarMass, 78.11f);
}

// An entry whose name differs from the stored one only in letter case counts as stored; a
// confirmed change or deletion acts on that stored row, under the stored spelling it shows.
TEST_F(ChemPropDialog, NameDifferingOnlyInCaseActsOnTheStoredRow)
{
    store(benzene());
    store(toluene());
    auto d = open();
    set(d.get(), QStringLiteral("cboChemName"), QStringLiteral("benzene"));
    set(d.get(), QStringLiteral("txtHalfLife(1)"), QStringLiteral("25"));
    // Typed as "benzene", with the second half-life changed from 20 to 25. The save must update
    // the existing row; taking the name for a new one would leave three rows in the table.
    click(d.get(), QStringLiteral("cmdSave"));
    EXPECT_EQ(optSaveText, QStringLiteral("Benzene in the database."));
    EXPECT_EQ(seen.name, QStringLiteral("Benzene"));
    EXPECT_EQ(names(), (QStringList{"Benzene", "Toluene"}));
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).value().HalfLife_h[1],
              25.0f);

    set(d.get(), QStringLiteral("cboChemName"), QStringLiteral("BENZENE"));
    // After the save the values equal the row again and the name differs only in case, so the
    // entry counts as unchanged. That is why the title is that of a database deletion and not of
    // discarded changes.
    click(d.get(), QStringLiteral("cmdDelete"));
    EXPECT_EQ(seen.title, QStringLiteral("Chemical Database Deletion"));
    EXPECT_EQ(seen.name, QStringLiteral("Benzene"));
    EXPECT_EQ(names(), QStringList{"Toluene"});
    EXPECT_TRUE(shown.empty());
}

TEST_F(ChemPropDialog, EntryCheckStopsAtTheFirstFailingFieldWithItsMessage)
{
    const MessageCatalogue& cat = messages.catalogue();
    struct Case {
        // Field and value pairs applied in order on top of a complete, valid entry. For a field
        // starting with "opt" the button is clicked and the value ignored.
        std::vector<std::pair<QString, QString>> edits;
        QString field; // the failing field; empty when the entry is accepted
        QString title, text;
        bool emptied; // only a name of blanks; a refused value stays to be seen
    };
    const QString logKow = QStringLiteral("txtPartCoeff1(2)");
    const QString ready = QStringLiteral("txtReadyTestValue");
    // The limits themselves are allowed: logKow passes at -3 and 12 and fails at -3.01 and 12.01,
    // and a Ready Test result passes at 100 and fails at 100.5. The case with two bad values
    // expects a message for the molar mass alone, since that field is checked before logKow.
    const std::vector<Case> cases = {
        {{{"cboChemName", ""}},
         "cboChemName",
         cat.TitleIncompleteField,
         cat.MsgNotCompleted,
         false},
        {{{"cboChemName", "   "}}, "cboChemName", cat.TitleInvalidEntry, cat.MsgInvalidName, true},
        {{{"txtMolarMass", "0"}}, "txtMolarMass", cat.TitleZeroNotPermitted, cat.MsgZero, false},
        {{{"txtMolarMass", "0"}, {logKow, "13"}},
         "txtMolarMass",
         cat.TitleZeroNotPermitted,
         cat.MsgZero,
         false},
        {{{"txtDataTempC", "warm"}}, "txtDataTempC", cat.TitleNonNumeric, cat.MsgNonNumeric, false},
        {{{logKow, "-3.01"}}, logKow, cat.TitleOutsideBounds, cat.MsgLogKowBounds, false},
        {{{logKow, "12.01"}}, logKow, cat.TitleOutsideBounds, cat.MsgLogKowBounds, false},
        {{{logKow, "-3"}}, {}, {}, {}, false},
        {{{logKow, "12"}}, {}, {}, {}, false},
        {{{"txtHalfLife(3)", "0"}},
         "txtHalfLife(3)",
         cat.TitleZeroNotPermitted,
         cat.MsgZero,
         false},
        {{{"optReadyTest(0)", ""}, {ready, "100.5"}},
         ready,
         cat.TitleOutsideBounds,
         cat.MsgOver100,
         false},
        {{{"optReadyTest(0)", ""}, {ready, "100"}}, {}, {}, {}, false},
    };
    // The confirmation is refused in each case, so "New" is never stored and the next case again
    // starts from an empty table.
    confirmAnswer = false;
    for (const Case& c : cases) {
        // The last edit names the case in a failure message; in the cases with an option button it
        // is the value that matters, not the click.
        SCOPED_TRACE(c.edits.back().first.toStdString() + " = " +
                     c.edits.back().second.toStdString());
        shown.clear();
        confirmations = 0;
        modGeneral::ForgetChemicalEntry(state);
        auto d = open();
        enterType1(d.get(), QStringLiteral("New"));
        for (const auto& [field, value] : c.edits) {
            if (field.startsWith(QLatin1String("opt")))
                click(d.get(), field);
            else
                set(d.get(), field, value);
        }
        click(d.get(), QStringLiteral("cmdSave"));

        // An accepted entry is recognised by reaching the confirmation, a refused one by a single
        // message box and no confirmation.
        if (c.field.isEmpty()) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(confirmations, 1);
            continue;
        }
        EXPECT_EQ(confirmations, 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, c.title);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].style, StyleCodeWarning);
        QLineEdit* failed = edit(d.get(), c.field);
        // The field at fault is highlighted, so the user can see which one the message means.
        EXPECT_EQ(Ui::fieldLook(failed), Ui::FieldLook::Highlighted);
        // The field ends up empty in two ways: the dialog cleared a name made of blanks, or the
        // test itself typed nothing. Any other refused value must still be there.
        EXPECT_EQ(failed->text().isEmpty(), c.emptied || c.edits.back().second.isEmpty());
    }
}

TEST_F(ChemPropDialog, NegligibleBoxTicksFromLargeHalfLifeAndRestoresTheLastValue)
{
    auto d = open();
    QLineEdit* field = edit(d.get(), QStringLiteral("txtHalfLife(2)"));
    auto* box = child<TolvaCheckBox>(d.get(), QStringLiteral("chkHalfLife(2)"));

    field->setText(QStringLiteral("5"));
    // A value above 1e11 ticks the box and is itself replaced by 1e11. The 5 set just before
    // remains the value to go back to.
    field->setText(QStringLiteral("2e11"));
    EXPECT_EQ(box->Value(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("1.00E+11"));

    box->click();
    EXPECT_EQ(box->Value(), 0);
    // Unticking brings back 5, not the 2e11 that caused the tick.
    EXPECT_EQ(field->text(), QStringLiteral("5"));

    // The "Negligible" label acts as its box.
    QTest::mouseClick(child<QLabel>(d.get(), QStringLiteral("lblHLNeg(2)")), Qt::LeftButton);
    EXPECT_EQ(box->Value(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("1.00E+11"));

    // A box whose field never held a value puts back 0.
    auto* first = child<TolvaCheckBox>(d.get(), QStringLiteral("chkHalfLife(0)"));
    // The first click ticks the box and the second unticks it, with no earlier value to restore.
    first->click();
    first->click();
    EXPECT_EQ(text(d.get(), QStringLiteral("txtHalfLife(0)")), QStringLiteral("0"));

    // In Ready Test mode the boxes and their labels change nothing.
    click(d.get(), QStringLiteral("optReadyTest(0)"));
    QTest::mouseClick(child<QLabel>(d.get(), QStringLiteral("lblHLNeg(2)")), Qt::LeftButton);
    // The box was ticked before the mode changed, so a label or box that still worked would untick
    // it and put 5 back into the field.
    box->click();
    EXPECT_EQ(box->Value(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("1.00E+11"));
}

TEST_F(ChemPropDialog, ArrowKeysFollowTheFieldOrderOfTheCurrentTypeAndMode)
{
    // One key press: focus starts on the control from, key is sent to it, and the focus must then
    // be on to. Where both are the same, the key has nowhere to go.
    struct Case {
        QString from;
        Qt::Key key;
        QString to;
    };
    // A new type 1 chemical in half-life mode.
    const std::vector<Case> halfLives = {
        {"txtMolarMass", Qt::Key_Up, "optChemType(2)"},
        {"txtMolarMass", Qt::Key_Down, "txtDataTempC"},
        {"txtDataTempC", Qt::Key_Down, "txtPartCoeff1(0)"},
        {"txtPartCoeff1(0)", Qt::Key_Up, "txtDataTempC"},
        {"txtPartCoeff1(2)", Qt::Key_Down, "optReadyTest(0)"},
        {"txtHalfLife(0)", Qt::Key_Up, "txtPartCoeff1(2)"},
        {"txtHalfLife(4)", Qt::Key_Down, "cmdSave"},
        {"cmdSave", Qt::Key_Up, "txtHalfLife(4)"},
        {"cmdSave", Qt::Key_Down, "cmdDelete"},
        {"cmdDelete", Qt::Key_Down, "cmdOK"},
    };
    // A stored type 2 chemical in Ready Test mode.
    const std::vector<Case> readyTest = {
        {"txtMolarMass", Qt::Key_Up, "txtMolarMass"}, // no type options to go to
        {"txtPartCoeff2(1)", Qt::Key_Down, "optReadyTest(0)"},
        {"txtReadyTestValue", Qt::Key_Up, "txtPartCoeff2(1)"},
        {"cmdSave", Qt::Key_Up, "txtReadyTestValue"},
    };
    store(toluene());
    // The first round clears the dialog for a new type 1 chemical, the second keeps the stored
    // toluene it opens on. So both the type options and the Ready Test take part in the order.
    for (const bool stored : {false, true}) {
        auto d = open();
        if (!stored)
            click(d.get(), QStringLiteral("cmdNew"));
        // Widgets receive the keyboard focus only inside the active window, so the dialog is made
        // active explicitly before any key is sent.
        QApplication::setActiveWindow(d.get());
        for (const Case& c : stored ? readyTest : halfLives) {
            SCOPED_TRACE(c.from.toStdString() + " -> " + c.to.toStdString());
            auto* from = child<QWidget>(d.get(), c.from);
            from->setFocus();
            QTest::keyClick(from, c.key);
            // focusWidget is asked of the whole application, so focus that ended up in another
            // window would be noticed as well.
            EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(d.get(), c.to));
        }
        d->hide();
    }
}

TEST_F(ChemPropDialog, OkWithUnsavedChangesAsksThenHandsExactlyTheInputsToTheSimulation)
{
    store(benzene());
    // The state starts with another chemical, so that the test can show that a cancelled OK leaves
    // it alone and an accepted one replaces it completely.
    state.Chemical.Name = "Earlier";
    state.Chemical.ZAir = 3; // a derived value of an earlier computation

    auto d = open();
    set(d.get(), QStringLiteral("txtMolarMass"), QStringLiteral("80"));
    // One answer for two clicks: the first question is cancelled, and the second click on OK finds
    // the queue empty and gets the default OK.
    answers = {AnswerCancel};
    click(d.get(), QStringLiteral("cmdOK"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, messages.catalogue().TitleNotInDatabase);
    EXPECT_EQ(shown[0].text, messages.catalogue().MsgContinueSimulation);
    EXPECT_EQ(shown[0].style, StyleCodeQuestion);
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(state.Chemical.Name, "Earlier");

    click(d.get(), QStringLiteral("cmdOK"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Starts from a default record and sets just the inputs of a type 1 chemical with half-lives,
    // which is what the dialog should hand over.
    ChemicalRecord expected;
    expected.Name = "Benzene";
    expected.Type = 1;
    expected.MolarMass = 80;
    expected.DataTemperature_C = 25;
    expected.WaterSolubility_g = 1780;
    expected.VapourPressure = 12700;
    expected.logKow = 2.13f;
    expected.HalfLife_h = benzene().HalfLife_h;
    const ChemicalRecord& chem = state.Chemical;
    EXPECT_EQ(chem.Name, expected.Name);
    EXPECT_EQ(chem.Type, expected.Type);
    EXPECT_EQ(chem.MolarMass, expected.MolarMass);
    EXPECT_EQ(chem.DataTemperature_C, expected.DataTemperature_C);
    EXPECT_EQ(chem.WaterSolubility_g, expected.WaterSolubility_g);
    EXPECT_EQ(chem.VapourPressure, expected.VapourPressure);
    EXPECT_EQ(chem.logKow, expected.logKow);
    EXPECT_EQ(chem.UseReadyTest, VbFalse);
    EXPECT_EQ(chem.HalfLife_h, expected.HalfLife_h);
    // The 3 left by the earlier computation is gone, which shows that no derived value survives
    // from the previous chemical.
    EXPECT_EQ(chem.ZAir, 0.0f);
    // Kaw is no input of a type 1 chemical, so it stays at zero.
    EXPECT_EQ(chem.Kaw, 0.0f);

    // The dialog opens again on the accepted chemical, though it was never saved...
    auto again = open();
    EXPECT_EQ(text(again.get(), QStringLiteral("txtMolarMass")), QStringLiteral("80"));
    // ...and after a change and Cancel on the chemical in use, as it was accepted.
    set(again.get(), QStringLiteral("txtMolarMass"), QStringLiteral("90"));
    click(again.get(), QStringLiteral("cmdCancel"));
    // Cancel drops the 90 but not the chemical accepted before it, which is remembered in the
    // state for the next opening.
    EXPECT_EQ(state.Dialogs.AcceptedChemical.Name, "Benzene");
    EXPECT_EQ(state.Chemical.MolarMass, 80.0f);
    auto third = open();
    EXPECT_EQ(text(third.get(), QStringLiteral("cboChemName")), QStringLiteral("Benzene"));
    EXPECT_EQ(text(third.get(), QStringLiteral("txtMolarMass")), QStringLiteral("80"));
}

// OK, by Enter in the name field or by a click, weighs the chemical as displayed against the
// stored row of the displayed name: a stored name typed over another chemical's values, or a
// changed value, asks before the simulation takes it, and what it takes (and the next opening
// shows) is what was displayed, never the stored chemical of that name.
TEST_F(ChemPropDialog, OkWeighsTheChemicalAsDisplayedByEnterAndByClick)
{
    struct Case {
        const char* what;
        const char* name; // typed over benzene's values
        const char* molarMass;
        bool asks;
    };
    const Case cases[] = {
        {"stored name over other values", "Toluene", "78.11", true},
        {"stored name in other case", "TOLUENE", "78.11", true},
        {"changed value", "Benzene", "80", true},
        {"unchanged", "Benzene", "78.11", false},
        {"new name", "Phenol", "78.11", true},
    };
    store(benzene());
    store(toluene());
    for (const bool byEnter : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byEnter ? " by Enter" : " by click"));
            shown.clear();
            // Each case accepts a chemical, and the next dialog would open on it. Forgetting it
            // brings the dialog back to the first stored row, Benzene, which all cases start from.
            modGeneral::ForgetChemicalEntry(state);
            auto d = open();
            ASSERT_EQ(text(d.get(), QStringLiteral("cboChemName")), QStringLiteral("Benzene"));
            set(d.get(), QStringLiteral("cboChemName"), QString::fromLatin1(c.name));
            set(d.get(), QStringLiteral("txtMolarMass"), QString::fromLatin1(c.molarMass));
            // Return in the name field must act as OK and must not load the stored chemical of the
            // typed name.
            if (byEnter)
                QTest::keyClick(edit(d.get(), QStringLiteral("cboChemName")), Qt::Key_Return);
            else
                click(d.get(), QStringLiteral("cmdOK"));

            // The count is checked in the cases that ask nothing too: an unchanged entry must pass
            // without a box.
            ASSERT_EQ(shown.size(), c.asks ? 1u : 0u);
            if (c.asks) {
                EXPECT_EQ(shown[0].text, messages.catalogue().MsgContinueSimulation);
            }
            // All cases end accepted, because a question gets the default OK.
            ASSERT_EQ(d->result(), QDialog::Accepted);
            EXPECT_EQ(state.Chemical.Name, c.name);
            // Type 1 and the logKow of 2.13 belong to benzene. Stored toluene is type 2, so these
            // checks would fail if typing its name had loaded its row.
            EXPECT_EQ(state.Chemical.Type, 1);
            EXPECT_EQ(state.Chemical.MolarMass,
                      NumberText::ReadEntry(QString::fromLatin1(c.molarMass)));
            EXPECT_EQ(state.Chemical.logKow, 2.13f);

            // Opened without forgetting the entry, so it must show the accepted values and not
            // those stored under that name.
            auto again = open();
            EXPECT_EQ(text(again.get(), QStringLiteral("cboChemName")), c.name);
            EXPECT_EQ(text(again.get(), QStringLiteral("txtMolarMass")), c.molarMass);
        }
    }
}

TEST_F(ChemPropDialog, FailedWriteIsReportedAndTheEntryKept)
{
    store(benzene());
    // Kept because the same file has to be opened a second time below.
    const QString path = db.path();
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Opened again after the permissions were changed, since a file already open for writing can
    // stay writable.
    ASSERT_TRUE(db.open(path).ok());

    auto d = open();
    set(d.get(), QStringLiteral("txtMolarMass"), QStringLiteral("80"));
    click(d.get(), QStringLiteral("cmdSave"));

    // The failure shows up only once the user has confirmed, when the row is about to be written.
    ASSERT_EQ(confirmations, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].style, StyleCodeWarning);
    EXPECT_FALSE(shown[0].text.isEmpty());
    // The outcome of the confirmation says that nothing was done, and the unchanged row below
    // bears it out. The typed 80 stays so that it is not lost with the failed write.
    EXPECT_FALSE(confirmed.done);
    EXPECT_EQ(text(d.get(), QStringLiteral("txtMolarMass")), QStringLiteral("80"));
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).value().MolarMass, 78.11f);
}

} // namespace

// The "Ionisation and Temperature" dialog keeps the optional inputs of the entry: an acid needs
// its pKa, a value outside its range is refused with its rule, a value given is stored with the
// chemical and handed to the simulation, and the confirmation shows it. A neutral chemical keeps
// no pKa.
TEST_F(ChemPropDialog, IonisationAndTemperatureAreCheckedStoredAndHandedOn)
{
    store(benzene());
    auto d = open();
    // Each opening of the small dialog runs one script on it.
    std::function<void(frmOptionalInputs&)> script;
    // The callback holds script by reference, so assigning a new script changes what the next
    // opening does. script must outlive every use of the callback.
    d->openConditions = [&](QDialog& window) {
        script(static_cast<frmOptionalInputs&>(window));
        return window.result();
    };
    // Three tries in one window: OK without a pKa is refused, 17 is refused as above the limit of
    // 16, and 4.15 is accepted together with the sludge and enthalpy values.
    script = [&](frmOptionalInputs& w) {
        EXPECT_EQ(child<QLineEdit>(&w, QStringLiteral("txtIonLogDrop"))->placeholderText(),
                  QStringLiteral("3.5"));
        EXPECT_FALSE(child<QLineEdit>(&w, QStringLiteral("txtPKa"))->isEnabled());
        // Index 1 stores as acid and index 0 as neutral. The pKa field can be edited only once the
        // chemical is no longer neutral.
        child<QComboBox>(&w, QStringLiteral("cboDissociation"))->setCurrentIndex(1);
        EXPECT_TRUE(child<QLineEdit>(&w, QStringLiteral("txtPKa"))->isEnabled());
        click(&w, QStringLiteral("cmdOK")); // no pKa
        set(&w, QStringLiteral("txtPKa"), QStringLiteral("17"));
        click(&w, QStringLiteral("cmdOK"));
        set(&w, QStringLiteral("txtPKa"), QStringLiteral("4.15"));
        set(&w, QStringLiteral("txtSludgeKd"), QStringLiteral("16"));
        set(&w, QStringLiteral("txtHenryEnthalpy"), QStringLiteral("55"));
        click(&w, QStringLiteral("cmdOK"));
    };
    click(d.get(), QStringLiteral("cmdConditions"));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("An acid or a base needs its pKa."));
    EXPECT_EQ(shown[1].text, QStringLiteral("The pKa must be from -2 to 16."));

    confirmAnswer = true;
    click(d.get(), QStringLiteral("cmdSave")); // differs: change the stored row
    // The molar mass and other main fields are untouched, so it is the optional inputs that make
    // the entry differ from its row.
    EXPECT_EQ(dbMessages, 1);
    const ChemicalRecord stored = modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).value();
    EXPECT_EQ(stored.Dissociation, DissociationAcid);
    EXPECT_EQ(stored.pKa, 4.15f);
    EXPECT_EQ(stored.SludgeKd_Lkg, 16.0f);
    EXPECT_EQ(stored.HenryEnthalpy_kJmol, 55.0f);
    // The 3.5 in that field is just a placeholder: a field left empty is stored as no value, not
    // as 3.5.
    EXPECT_FALSE(stored.IonLogDrop.has_value());

    shown.clear();
    click(d.get(), QStringLiteral("cmdOK"));
    EXPECT_TRUE(shown.empty()); // the entry is the stored row
    EXPECT_EQ(state.Chemical.pKa, 4.15f);
    EXPECT_EQ(state.Chemical.Dissociation, DissociationAcid);

    // Made neutral again, the chemical keeps no pKa.
    auto again = open();
    // The copied callback still refers to the same script variable, so the script assigned next
    // serves this dialog too.
    again->openConditions = d->openConditions;
    script = [&](frmOptionalInputs& w) {
        EXPECT_EQ(child<QLineEdit>(&w, QStringLiteral("txtPKa"))->text(), QStringLiteral("4.15"));
        child<QComboBox>(&w, QStringLiteral("cboDissociation"))->setCurrentIndex(0);
        click(&w, QStringLiteral("cmdOK"));
    };
    click(again.get(), QStringLiteral("cmdConditions"));
    answers = {AnswerOK};
    click(again.get(), QStringLiteral("cmdOK"));
    EXPECT_EQ(state.Chemical.Dissociation, DissociationNeutral);
    // The field still held 4.15 when its window was accepted; choosing neutral is what drops it.
    // The sludge value does not depend on the choice and stays.
    EXPECT_FALSE(state.Chemical.pKa.has_value());
    EXPECT_EQ(state.Chemical.SludgeKd_Lkg, 16.0f);
}

namespace {

// The user moves the focus from one control of a shown dialog to another, as a click does.
void moveFocus(QWidget* from, QWidget* to)
{
    // Without an active window setFocus would not deliver the focus events that this helper is
    // meant to cause.
    QApplication::setActiveWindow(from->window());
    // The focus must first rest on the control being left, or that control would receive no
    // focus-out event when the second call moves it on.
    from->setFocus(Qt::MouseFocusReason);
    to->setFocus(Qt::MouseFocusReason);
}

} // namespace

// Leaving the name field never loads a stored chemical: the values in use stay in the dialog
// through OK, every reopening and every focus move. A pick from the list loads the stored row,
// and over changed values only when the user agrees.
TEST_F(ChemPropDialog, LeavingTheNameKeepsTheValuesInUseAndAPickAsksBeforeReplacingThem)
{
    // Toluene is stored first, and the list follows the order of storing: index 0 is Toluene and
    // index 1 Benzene.
    store(toluene());
    store(benzene());
    auto d = open();
    auto* names = child<QComboBox>(d.get(), QStringLiteral("cboChemName"));
    names->setCurrentIndex(1);
    // setCurrentIndex changes the selection but does not emit activated, which Qt sends for a
    // choice by the user. The signal is emitted by hand to make it a real pick.
    Q_EMIT names->activated(1);
    ASSERT_EQ(text(d.get(), QStringLiteral("cboChemName")), QStringLiteral("Benzene"));
    set(d.get(), QStringLiteral("txtPartCoeff1(2)"), QStringLiteral("3.5"));
    click(d.get(), QStringLiteral("cmdOK")); // answers "continue without saving"
    ASSERT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(state.Chemical.logKow, 3.5f);
    // The first dialog is destroyed here, so what the next ones show comes from the state and not
    // from a window still open.
    d.reset();

    // The focus goes to a neighbouring field, to a value field and to the Cancel button. Cancel is
    // just focused, not clicked, so it must not close or change anything.
    for (const char* field : {"txtMolarMass", "txtPartCoeff1(2)", "cmdCancel"}) {
        SCOPED_TRACE(field);
        auto again = open();
        names = child<QComboBox>(again.get(), QStringLiteral("cboChemName"));
        moveFocus(names, child<QWidget>(again.get(), QString::fromLatin1(field)));
        EXPECT_EQ(text(again.get(), QStringLiteral("cboChemName")), QStringLiteral("Benzene"));
        EXPECT_EQ(text(again.get(), QStringLiteral("txtPartCoeff1(2)")), QStringLiteral("3.5"));
        // Tabbing through every field changes nothing either.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The table holds 2.13 for this field, so 3.5 proves that no focus change loaded the
        // stored row.
        EXPECT_EQ(text(again.get(), QStringLiteral("txtPartCoeff1(2)")), QStringLiteral("3.5"));
        EXPECT_EQ(state.Chemical.Name, "Benzene");
        again->hide();
    }

    // A pick of another stored name over the changed values asks first; Cancel keeps them.
    auto picked = open();
    names = child<QComboBox>(picked.get(), QStringLiteral("cboChemName"));
    shown.clear();
    answers = {AnswerCancel};
    // Selecting the entry already puts "Toluene" in the name field, so after Cancel the dialog has
    // to put the old name back as well as keep the values.
    names->setCurrentIndex(0);
    Q_EMIT names->activated(0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0].text,
        QStringLiteral("Load the stored values of Toluene? The values shown will be replaced."));
    EXPECT_EQ(text(picked.get(), QStringLiteral("cboChemName")), QStringLiteral("Benzene"));
    EXPECT_EQ(text(picked.get(), QStringLiteral("txtPartCoeff1(2)")), QStringLiteral("3.5"));
    // OK loads it; a further pick over unchanged stored values asks nothing.
    names->setCurrentIndex(0);
    Q_EMIT names->activated(0);
    EXPECT_EQ(text(picked.get(), QStringLiteral("cboChemName")), QStringLiteral("Toluene"));
    EXPECT_EQ(text(picked.get(), QStringLiteral("txtMolarMass")), QStringLiteral("92.14"));
    shown.clear();
    // Toluene is shown exactly as stored, so there is nothing to lose and no question. The 2.13
    // that follows is Benzene's stored logKow, not the 3.5 in use.
    names->setCurrentIndex(1);
    Q_EMIT names->activated(1);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(text(picked.get(), QStringLiteral("txtPartCoeff1(2)")), QStringLiteral("2.13"));
    // Cancel leaves the values in use as they were, and the next opening shows them, not the
    // chemical last picked.
    click(picked.get(), QStringLiteral("cmdCancel"));
    // Picking from the list loads values into the dialog alone; the simulation keeps its chemical
    // until OK is pressed.
    EXPECT_EQ(state.Chemical.Name, "Benzene");
    EXPECT_EQ(state.Chemical.logKow, 3.5f);
    auto reopened = open();
    EXPECT_EQ(text(reopened.get(), QStringLiteral("cboChemName")), QStringLiteral("Benzene"));
    EXPECT_EQ(text(reopened.get(), QStringLiteral("txtPartCoeff1(2)")), QStringLiteral("3.5"));
}

namespace {

// Types a note in the Sources window when it opens and accepts it.
void typeNoteInSources(const QString& note)
{
    // The timer fires once the modal window runs its event loop. The note is captured by value
    // because this function has returned by then.
    QTimer::singleShot(0, [note] {
        QWidget* sources = QApplication::activeModalWidget();
        ASSERT_NE(sources, nullptr);
        auto* notes = sources->findChild<QPlainTextEdit*>(QStringLiteral("txtNotes"));
        ASSERT_NE(notes, nullptr);
        notes->setPlainText(note);
        // Pressing OK closes the window, and this lets the click that opened it return to the
        // test.
        sources->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
}

} // namespace

// A note typed in Sources makes the stored chemical differ from its row: Save changes the row
// through the database message and the confirmation, and the note reads back. Closing over a
// note not saved asks first.
TEST_F(ChemPropDialog, SourcesOfAStoredChemicalAreSavedAndNotDroppedUnasked)
{
    store(toluene());
    auto d = open();
    ASSERT_EQ(text(d.get(), QStringLiteral("cboChemName")), QStringLiteral("Toluene"));
    typeNoteInSources(QStringLiteral("Measured at the plant, 2023"));
    click(d.get(), QStringLiteral("cmdSources"));
    click(d.get(), QStringLiteral("cmdSave"));
    EXPECT_EQ(dbMessages, 1);
    EXPECT_EQ(confirmations, 1);
    // Just the message that the selection already exists is ruled out: it would mean that the note
    // had not been counted as a change.
    for (const Shown& s : shown)
        EXPECT_NE(s.text, messages.catalogue().MsgSelectionExists);
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value().Notes,
              "Measured at the plant, 2023");

    // Saved, the note closes without a question; a new one not saved asks, and Cancel stays.
    shown.clear();
    typeNoteInSources(QStringLiteral("Estimated"));
    click(d.get(), QStringLiteral("cmdSources"));
    // The single Cancel keeps the dialog open at the first try. The second click on Cancel gets
    // the default OK and closes it.
    answers = {AnswerCancel};
    click(d.get(), QStringLiteral("cmdCancel"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, messages.catalogue().MsgCloseUnsavedTexts);
    EXPECT_TRUE(d->isVisible());
    click(d.get(), QStringLiteral("cmdCancel"));
    EXPECT_FALSE(d->isVisible());
    // The row keeps the first note: closing over "Estimated" drops it and writes nothing.
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value().Notes,
              "Measured at the plant, 2023");
}
