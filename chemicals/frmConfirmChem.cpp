/*
 * Asks the user to confirm a pending change to a chemical, then carries it out and closes. The
 * action is read from PendingDbAction in the shared state, so it has to be set before the dialog
 * is constructed. Construction builds the widgets, then fills captions and value labels from the
 * entry's texts. On confirmation the labels are read back into the shared working chemical, which
 * is then added, changed, deleted or reloaded through the table functions. Confirming and
 * cancelling both end in finish, which replaces the pending action and records the outcome.
 */
#include "frmConfirmChem.h"

#include "AppContext.h"
#include "ChemDialogParts.h"
#include "ModelDatabase.h"
#include "NumberText.h"
#include "UiBuilders.h"
#include "modDBChemOps.h"
#include "modGeneral.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

using Ui::BusyPointer;
using Ui::indexed;

namespace {

constexpr int ValueWidth = 110;

QLabel* valueLabel(const QString& objectName, QWidget* parent)
{
    return Ui::makeValueLabel(objectName, parent, ValueWidth);
}

// Turns a displayed value back into a number. The value labels are the source for the saved
// record, so whatever rounding or formatting the text carries is what gets stored.
float read(const QLabel* label)
{
    return NumberText::ReadEntry(label->text());
}

// The order is the half-life index: entry i captions HalfLives[i], ReadyTestEstimates[i] and
// HalfLife_h[i]. Reordering the captions alone would put values under the wrong heading.
const std::array<const char*, 5> HalfLifeCaptions = {"Primary", "Aeration", "Secondary",
                                                     "Aerated Lagoon", "Facultative Lagoon"};

const char* const AddLabel1 = "The following addition will be made to the Chemical Database.";
const char* const AddLabel2 =
    "Please check your entries, then select \"Add\" to proceed, or \"Cancel\".";
// Shared by the database deletion and the simulation deletion, whose button is also "Delete" in
// both cases.
const char* const DeleteLabel2 =
    "Please check your entries, then select \"Delete\" to proceed, or \"Cancel\".";

// The last row also stands for any other action.
const std::array<ActionCaptions, 5> Captions = {{
    {PendingAction::Add, "Chemical Database Addition", AddLabel1, AddLabel2, "&Add"},
    {PendingAction::RenameChemical, "Chemical Database Addition", AddLabel1, AddLabel2, "&Add"},
    {PendingAction::ChangeChemical, "Chemical Database Change",
     "The following Chemical is currently in the Chemical Database.  Selection of the "
     "\"Change\" Button will cause the existing values to be replaced.",
     "You may select \"Cancel\" to go back and change the Chemical name, if desired, or select "
     "\"Change\" to proceed.",
     "Chan&ge"},
    {PendingAction::DeleteFromDatabase, "Chemical Database Deletion",
     "The following Chemical will be deleted from the Chemical Database.", DeleteLabel2, "D&elete"},
    {PendingAction::ReturnOriginal, "Simulation Deletion",
     "The following chemical will be deleted from the current simulation", DeleteLabel2, "D&elete"},
}};

} // namespace

// The entry texts are taken by value and moved into the dialog, so later edits in the caller's
// form do not reach what is confirmed here. newName is used only when the pending action is
// RenameChemical.
frmConfirmChem::frmConfirmChem(AppContext& context, ModelDatabase& db, ChemEntryTexts entry,
                               const QString& newName, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db), m_entry(std::move(entry)), m_newName(newName)
{
    setObjectName(QStringLiteral("frmConfirmChem"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    buildLayout();
    // Needs the labels and frames that buildLayout creates, and has to come before the size is
    // fixed, because it decides which frames are hidden and sets the wrapped texts.
    fill();
    // Hidden frames take no room in a layout, so the size fits only the frames chosen for this
    // entry.
    setFixedSize(sizeHint());

    connect(m_cmdOK, &QPushButton::clicked, this, &frmConfirmChem::confirm);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmConfirmChem::reject);
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] {
        // Moves the focus off the Help button first, so that OK is the focused button when the
        // user returns from the help.
        m_cmdOK->setFocus(Qt::OtherFocusReason);
        m_context.help(34, this, m_title);
    });
}

// Creates the frames for all three types and both biodegradation modes; fill later hides those
// that do not apply. The texts that depend on the action, such as the title and the OK caption,
// stay blank until then.
void frmConfirmChem::buildLayout()
{
    m_title = Ui::makeTitleStrip(QString(), this);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgInfo"));
    QPixmap picture(m_context.imagePath(QStringLiteral("W95Info.ico")));
    // A picture that is missing or cannot be loaded gives a null pixmap; the style's own
    // information icon then takes its place.
    if (picture.isNull())
        picture = style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
    icon->setPixmap(picture);
    icon->setAlignment(Qt::AlignTop);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setWordWrap(true);
    // A word-wrapping label may otherwise ask for a narrow, tall shape; the minimum width keeps
    // the intro text wide and so sets a lower bound for the dialog's width.
    m_label1->setMinimumWidth(480);

    auto* intro = new QHBoxLayout;
    intro->setSpacing(12);
    intro->addWidget(icon, 0, Qt::AlignTop);
    intro->addWidget(m_label1, 1);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(10);
    nameRow->addWidget(new QLabel(QStringLiteral("Chemical Name"), this));
    m_lblChemName = valueLabel(QStringLiteral("lblChemName"), this);
    m_lblChemName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nameRow->addWidget(m_lblChemName, 1);

    auto* upper = new QGroupBox(this);
    upper->setObjectName(QStringLiteral("fraChemical"));
    auto* upperGrid = new QGridLayout(upper);
    upperGrid->addWidget(new QLabel(QStringLiteral("Type"), upper), 0, 0);
    m_lblChemType = valueLabel(QStringLiteral("lblChemType"), upper);
    upperGrid->addWidget(m_lblChemType, 0, 1);
    upperGrid->addWidget(new QLabel(QStringLiteral("Molar Mass"), upper), 1, 0);
    m_lblMolarMass = valueLabel(QStringLiteral("lblMolarMass"), upper);
    upperGrid->addWidget(m_lblMolarMass, 1, 1);
    const GeneralValues& general = m_context.state.General;
    auto* temperatureCaption =
        new QLabel(QStringLiteral("Data Temperature (") +
                       modGeneral::UnitSign(general.DegreeSign, u'\u00B0') + QStringLiteral("C)"),
                   upper);
    temperatureCaption->setObjectName(indexed("lblChemTemperature", 0));
    upperGrid->addWidget(temperatureCaption, 2, 0);
    m_lblChemTemperature = valueLabel(indexed("lblChemTemperature", 1), upper);
    upperGrid->addWidget(m_lblChemTemperature, 2, 1);
    upperGrid->setColumnStretch(2, 1);

    const QString cubed = modGeneral::UnitSign(general.CubedSign, u'\u00B3');
    // Describes one partitioning frame. The position of a row becomes the second index of
    // m_partValues, which fill pairs with PartCoeffs and confirm reads by fixed number, so rows
    // must not be reordered without changing confirm. For example, "Solids-Water" is row 1 of the
    // second frame, hence m_partValues[1][1], which confirm stores as Ksw.
    struct FrameSpec {
        QString caption;
        std::vector<std::pair<QString, const char*>> rows;
        bool note;
    };
    const std::array<FrameSpec, 3> frames = {
        FrameSpec{
            QStringLiteral("Partitioning Data for Type 1"),
            {{QStringLiteral("Water Solubility (g/m") + cubed + QStringLiteral(")"), "Label12"},
             {QStringLiteral("Vapour Pressure (Pa) "), "Label14"},
             {QStringLiteral("Log Kow"), "Label16"}},
            false},
        FrameSpec{
            QStringLiteral("Partition Coefficients for Type 2"),
            {{QStringLiteral("Air-Water"), "Label25"}, {QStringLiteral("Solids-Water"), "Label27"}},
            true},
        FrameSpec{
            QStringLiteral("Partition Coefficients for Type 3"),
            {{QStringLiteral("Water-Air"), "Label41"}, {QStringLiteral("Solids-Air"), "Label43"}},
            true}};
    auto* column = new QVBoxLayout;
    column->addWidget(upper);
    for (int t = 0; t < 3; ++t) {
        auto* frame = new QGroupBox(frames[t].caption, this);
        frame->setObjectName(QStringLiteral("fraPartCoeff%1").arg(t + 1));
        auto* grid = new QGridLayout(frame);
        int row = 0;
        for (const auto& [caption, name] : frames[t].rows) {
            grid->addWidget(new QLabel(caption, frame), row, 0);
            m_partValues[t][row] = valueLabel(QLatin1String(name), frame);
            grid->addWidget(m_partValues[t][row], row, 1);
            ++row;
        }
        // After the loop, row is the first free grid row: 2 for types 2 and 3, which have two
        // values. The note goes there and spans three columns.
        if (frames[t].note)
            grid->addWidget(
                new QLabel(QStringLiteral("Note: Partition Coefficients are dimensionless."),
                           frame),
                row, 0, 1, 3);
        grid->setColumnStretch(2, 1);
        m_partFrames[t] = frame;
        column->addWidget(frame);
    }
    column->addStretch(1);

    m_halfLifeFrame = new QGroupBox(QStringLiteral("Biodegradation"), this);
    m_halfLifeFrame->setObjectName(QStringLiteral("fraHalfLives"));
    auto* halfLifeGrid = new QGridLayout(m_halfLifeFrame);
    halfLifeGrid->addWidget(
        new QLabel(QStringLiteral("Half-lives (h) at MLSS of 2000 mg/L"), m_halfLifeFrame), 0, 0, 1,
        2);
    for (int i = 0; i < 5; ++i) {
        halfLifeGrid->addWidget(new QLabel(QLatin1String(HalfLifeCaptions[i]), m_halfLifeFrame),
                                i + 1, 0);
        m_lblHL[i] = valueLabel(indexed("lblHL", i), m_halfLifeFrame);
        halfLifeGrid->addWidget(m_lblHL[i], i + 1, 1);
    }
    // Row 0 holds the heading and rows 1 to 5 the half-lives, so the empty row 6 takes up spare
    // height and keeps the values together at the top.
    halfLifeGrid->setRowStretch(6, 1);

    m_readyTestFrame = new QGroupBox(QStringLiteral("Biodegradation"), this);
    m_readyTestFrame->setObjectName(QStringLiteral("fraReadyTest"));
    auto* readyGrid = new QGridLayout(m_readyTestFrame);
    readyGrid->addWidget(new QLabel(QStringLiteral("'Ready Test' Result"), m_readyTestFrame), 0, 0);
    m_lblReady = valueLabel(QStringLiteral("lblReady"), m_readyTestFrame);
    readyGrid->addWidget(m_lblReady, 0, 1);
    readyGrid->addWidget(new QLabel(QStringLiteral("%"), m_readyTestFrame), 0, 2);
    readyGrid->addWidget(
        new QLabel(QStringLiteral("Half-life estimates based on Ready Test, h"), m_readyTestFrame),
        1, 0, 1, 3);
    for (int i = 0; i < 5; ++i) {
        readyGrid->addWidget(new QLabel(QLatin1String(HalfLifeCaptions[i]), m_readyTestFrame),
                             i + 2, 0);
        m_lblReadyHL[i] = valueLabel(indexed("lblReadyHL", i), m_readyTestFrame);
        readyGrid->addWidget(m_lblReadyHL[i], i + 2, 1);
    }
    // The result, the heading and five estimates fill rows 0 to 6; the empty row 7 takes the spare
    // height.
    readyGrid->setRowStretch(7, 1);

    // Both biodegradation frames sit in the same column, and fill leaves exactly one of them
    // visible.
    auto* biodegradation = new QVBoxLayout;
    biodegradation->addWidget(m_halfLifeFrame);
    biodegradation->addWidget(m_readyTestFrame);

    auto* frames2 = new QHBoxLayout;
    frames2->addLayout(column);
    frames2->addLayout(biodegradation);

    using ChemDialogParts::button;
    // Created without a caption, because the wording ("Add", "Change" or "Delete") depends on the
    // action and is set in fill.
    m_cmdOK = button(QString(), QStringLiteral("cmdDB_OK"), this, true);
    m_cmdCancel = button(QStringLiteral("&Cancel"), QStringLiteral("cmdDB_Canc"), this);
    m_cmdHelp = button(QStringLiteral("&Help"), QStringLiteral("cmdDB_Help"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdHelp);

    auto* content = new QVBoxLayout;
    content->setSpacing(8);
    content->addLayout(intro);
    content->addLayout(nameRow);
    content->addLayout(frames2);
    content->addWidget(m_label2);
    content->addLayout(buttons);

    ChemDialogParts::setTitledLayout(this, m_title, content);
}

// The stored row's own spelling of a name that equals it in lower case. Changing and deleting
// then act on exactly the row the user is shown. False when the table could not be read.
bool frmConfirmChem::resolveStoredName(QString& name)
{
    const auto stored = modDBChemOps::FindChemicalFolded(m_db, name);
    if (!ChemDialogParts::reportDbStatus(m_context.messages, stored.status, this))
        return false;
    // A name without a match is left as it was given and still returns true, so true means that
    // the table was read, not that the chemical exists.
    if (stored.value)
        name = Ui::qs(stored.value->Name);
    return true;
}

// Picks the captions and the name to show from the pending action, then copies the entry's texts
// into the labels that confirm will read.
void frmConfirmChem::fill()
{
    BusyPointer busy;
    const std::string& action = m_context.state.General.PendingDbAction;
    const ChemEntryTexts& texts = m_entry;

    const ActionCaptions& captions = captionsFor(Captions, action);
    const QString title = QString::fromLatin1(captions.title);
    QString name = texts.Name;
    // A rename shows the new name passed to the constructor. Changing or deleting shows the stored
    // spelling, or the entered name if there is no match or the table cannot be read. Other
    // actions show the name as entered.
    if (action == PendingAction::RenameChemical)
        name = m_newName;
    else if (action == PendingAction::ChangeChemical || action == PendingAction::DeleteFromDatabase)
        resolveStoredName(name);
    m_title->setText(title);
    setWindowTitle(title);
    m_label1->setText(QString::fromLatin1(captions.intro));
    m_label2->setText(QString::fromLatin1(captions.check));
    m_cmdOK->setText(QString::fromLatin1(captions.button));

    Ui::setNameText(m_lblChemName, name);
    m_lblChemType->setText(texts.Type);
    m_lblMolarMass->setText(texts.MolarMass);
    m_lblChemTemperature->setText(texts.DataTemperature);

    // Text that is not a number gives 0, which matches no frame, so all three are hidden. Type "2"
    // matches at t = 1 and shows only the second frame.
    const int type = texts.Type.toInt();
    for (int t = 0; t < 3; ++t) {
        const bool shown = t + 1 == type;
        m_partFrames[t]->setVisible(shown);
        if (!shown)
            continue;
        // Bounded by both the texts supplied and the three label slots. Types 2 and 3 create only
        // two labels, so the null test passes over the third slot.
        for (std::size_t k = 0; k < texts.PartCoeffs.size() && k < 3; ++k)
            if (m_partValues[t][k])
                m_partValues[t][k]->setText(texts.PartCoeffs[k]);
    }

    // The visibility set here also carries the mode: confirm looks at which frame is hidden to
    // decide what to store.
    m_readyTestFrame->setVisible(texts.ReadyTestMode);
    m_halfLifeFrame->setVisible(!texts.ReadyTestMode);
    if (texts.ReadyTestMode) {
        m_lblReady->setText(texts.ReadyTestValue);
        for (int i = 0; i < 5; ++i)
            m_lblReadyHL[i]->setText(texts.ReadyTestEstimates[i]);
    } else {
        for (int i = 0; i < 5; ++i)
            m_lblHL[i]->setText(texts.HalfLives[i]);
    }
}

void frmConfirmChem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window.
    // Skipping it leaves the dialog where the user moved it.
    if (!event->spontaneous())
        Ui::centreOnScreen(this);
}

// Copies the displayed values into the shared working chemical, then performs the pending action
// on it. A table operation that reports failure closes the dialog as not accepted, with the
// pending action cleared.
void frmConfirmChem::confirm()
{
    BusyPointer busy;
    AppContext& context = m_context;
    ModelDatabase& db = m_db;
    const MessageCatalogue& cat = context.messages.catalogue();
    // A reference into the shared state, so the assignments below change the simulation's working
    // chemical directly, before the table is touched.
    ChemicalRecord& working = context.state.General.WorkingChemical;

    working.Name = Ui::ss(m_lblChemName->text());
    working.Type = m_lblChemType->text().toInt();
    working.MolarMass = read(m_lblMolarMass);
    working.DataTemperature_C = read(m_lblChemTemperature);
    // Writes only the coefficients that belong to the type; those of the other types keep the
    // values they had in the record.
    switch (working.Type) {
    case 1:
        working.WaterSolubility_g = read(m_partValues[0][0]);
        working.VapourPressure = read(m_partValues[0][1]);
        working.logKow = read(m_partValues[0][2]);
        break;
    case 2:
        working.Kaw = read(m_partValues[1][0]);
        working.Ksw = read(m_partValues[1][1]);
        break;
    case 3:
        working.Kwa = read(m_partValues[2][0]);
        working.Ksa = read(m_partValues[2][1]);
        break;
    default:
        break;
    }
    // isHidden reflects the explicit choice made in fill. isVisible would also be false whenever
    // the dialog itself is not on screen, and then neither branch would run.
    if (!m_readyTestFrame->isHidden()) {
        working.UseReadyTest = VbTrue;
        // Only the test result is stored. The estimates shown beneath it are not read back, and
        // HalfLife_h keeps its earlier contents in this mode.
        working.ReadyTestValue = read(m_lblReady);
    } else if (!m_halfLifeFrame->isHidden()) {
        working.UseReadyTest = VbFalse;
        for (int i = 0; i < 5; ++i)
            working.HalfLife_h[i] = read(m_lblHL[i]);
    }

    const std::string action = context.state.General.PendingDbAction;
    if (action == PendingAction::Add || action == PendingAction::RenameChemical) {
        if (!ChemDialogParts::reportDbStatus(m_context.messages,
                                             modDBChemOps::AddChemical(db, working), this))
            return finish({}, false);
    } else if (action == PendingAction::ChangeChemical) {
        // Acts on the row of exactly the name shown; the table reports a name it does not hold,
        // so nothing is ever reported as done when no row was changed.
        if (!ChemDialogParts::reportDbStatus(m_context.messages,
                                             modDBChemOps::SaveChemicalChanges(db, working), this))
            return finish({}, false);
    } else if (action == PendingAction::DeleteFromDatabase) {
        if (!ChemDialogParts::reportDbStatus(
                m_context.messages, modDBChemOps::DeleteChemical(db, Ui::qs(working.Name)), this))
            return finish({}, false);
    } else if (action == PendingAction::ReturnOriginal) {
        // This action does not alter the table. Once the user agrees, the working chemical is
        // replaced by the stored record of the entry's name.
        if (context.messages.show(cat.TitleNotInDatabase, cat.MsgContinueDelete, cat.StyleQuestion,
                                  this) == AnswerOK) {
            QString name = m_entry.Name;
            if (!resolveStoredName(name))
                return finish({}, false);
            working.Name = Ui::ss(name);
            // Set before the record is loaded, so the request to refresh the list stands even if
            // the load fails and the dialog closes as not accepted.
            m_outcome.refreshList = true;
            const auto stored = modDBChemOps::LoadChemical(db, name);
            if (!ChemDialogParts::reportDbStatus(m_context.messages, stored.status, this))
                return finish({}, false);
            // An empty name in the result is taken to mean that no row was found; the working
            // chemical then keeps the values copied from the labels above.
            if (!stored.value.Name.empty())
                working = stored.value;
        }
    }
    // Reached when no step has returned early. The pending action becomes RefreshForm, left in the
    // shared state after the dialog closes.
    finish(PendingAction::RefreshForm, true);
}

// The common exit for confirming and cancelling. It updates the shared action and the outcome
// before closing, so both are in place when the dialog's result is delivered. The base class
// reject is called by its qualified name because this class's own reject calls finish and would
// recurse without end.
void frmConfirmChem::finish(std::string_view pendingAction, bool accepted)
{
    m_context.state.General.PendingDbAction = pendingAction;
    m_outcome.done = accepted;
    if (accepted)
        accept();
    else
        QDialog::reject();
}

// Overridden so that the Escape key and the window's close button, which QDialog routes through
// reject, clear the pending action just as the Cancel button does.
void frmConfirmChem::reject()
{
    finish({}, false);
}
