/*
 * Shows a plant entry read-only and, once confirmed, carries out the pending action on the plant
 * table. The constructor builds empty widgets, then takes captions from PendingDbAction and fills
 * the labels from the entry. On OK the labels and boxes are parsed back into PlantTableCopy, so
 * what is stored is what was shown, and the table operation works from that record.
 * PendingDbAction must therefore be set before construction and stay unchanged until the dialog
 * closes. The result goes back through m_outcome and a new value of PendingDbAction.
 */
#include "frmConfirmSystem.h"

#include "TolvaCheckBox.h"
#include "TreatPropSupport.h"
#include "UiBuilders.h"
#include "modDBTreatOps.h"
#include "modGeneral.h"
#include "modTankTypes.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace TreatPropSupport;

namespace {

using Ui::BusyPointer;
using Ui::indexed;

// A read-only value: a sunken box, as wide as the plant dialog's fields.
QLabel* makeValue(const QString& objectName, QWidget* parent)
{
    return Ui::makeValueLabel(objectName, parent, 96, Qt::AlignLeft | Qt::AlignVCenter);
}

// Written to the type label when loading and compared with it when reading back, so both sides
// must use this one constant.
const QString Lagoon = QStringLiteral("Lagoon");

const char* const AddTitle = "Treatment Plant Database Addition";
const char* const AddOp = "The following addition will be made to the Treatment Plant Database.";
const char* const AddInfo =
    "Please check your entries,\nthen select \"Add\" to proceed, or \"Cancel\".";
const char* const DeleteInfo =
    "Please check your entries, then select \"Delete\" to proceed, or \"Cancel\".";

// One row per pending action, looked up by its first member. Add and RenameSystem share their
// texts because both end in AddSystem. The array size is written out: a new action needs a row and
// a higher count, and the row with the empty key serves the actions that have no row of their own.
const std::array<ActionCaptions, 7> Captions = {{
    {PendingAction::Add, AddTitle, AddOp, AddInfo, "&Add"},
    {PendingAction::RenameSystem, AddTitle, AddOp, AddInfo, "&Add"},
    {PendingAction::ChangeSystem, "Treatment Plant Database Change",
     "The following Treatment Plant is currently in the Treatment Plant Database. Selection of "
     "the \"Change\" Button will cause the existing values to be replaced.",
     "You may select \"Cancel\" to go back and change the Treatment Plant name, if desired, or "
     "select \"Change\" to proceed.",
     "Change"},
    {PendingAction::DeleteFromDatabase, "Treatment Plant Database Deletion",
     "The following Treatment Plant will be deleted from the Treatment Plant Database.", DeleteInfo,
     "D&elete"},
    {PendingAction::DeleteFromSimulation, "Simulation Deletion",
     "The following Treatment Plant will be deleted from the current simulation.", DeleteInfo,
     "D&elete"},
    {PendingAction::ReturnOriginal, "Simulation Deletion",
     "The following Treatment Plant will be deleted from the current simulation. In the case of "
     "a chemical whose values you have changed, the original values are retained in the "
     "database.",
     DeleteInfo, "D&elete"},
    {{}, "", "", "", ""}, // any other action
}};

} // namespace

// The order matters. The tabs must exist before they can be hidden, and they are all hidden first
// because loading reveals the tanks in use but hides none. The first tab is selected last, when
// the visible ones are known.
frmConfirmSystem::frmConfirmSystem(AppContext& context, ModelDatabase& db, PlantEntryTexts entry,
                                   const QString& newName, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db), m_entry(std::move(entry)), m_newName(newName)
{
    buildWindow();
    for (int i = 0; i < TankSlots; ++i)
        m_sstTanks->setTabVisible(i, false);
    FormSettings();
    m_sstTanks->setCurrentIndex(0);
}

// Creates the widgets without plant values; FormSettings and LoadTreatValues fill them afterwards.
// The labels are kept as members because ReadConfirmedPlant reads them again on OK.
void frmConfirmSystem::buildWindow()
{
    // No window controls of its own: it closes through its buttons.
    Ui::prepareDialog(this, QStringLiteral("frmConfirmSystem"), QString());
    setModal(true);
    const GeneralValues& general = m_context.state.General;

    auto* outer = new QVBoxLayout(this);
    // The layout dictates the window size, so the dialog follows its contents when captions and
    // values arrive later, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_lblTitle = Ui::makeTitleStrip(QString(), this);
    outer->addWidget(m_lblTitle);

    auto* explanation = new QHBoxLayout;
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    QPixmap icon(m_context.imagePath(QStringLiteral("W95Info.ico")));
    // A missing or unreadable image file gives a null pixmap; the style's own information icon
    // then takes its place.
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
    m_image1->setPixmap(icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_image1->setAlignment(Qt::AlignTop);
    explanation->addWidget(m_image1);
    auto* texts = new QVBoxLayout;
    m_lblDbOp = new QLabel(this);
    m_lblDbOp->setObjectName(QStringLiteral("lblDbOp"));
    m_lblDbOp->setWordWrap(true);
    m_lblInfo = new QLabel(this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    texts->addWidget(m_lblDbOp);
    texts->addWidget(m_lblInfo);
    explanation->addLayout(texts, 1);
    outer->addLayout(explanation);

    m_lblName = makeValue(QStringLiteral("lblName"), this);
    m_lblName->setMinimumWidth(300);
    m_lblNumber = makeValue(QStringLiteral("lblNumber"), this);
    m_lblNumber->setMinimumWidth(60);
    outer->addLayout(makeNameRow(this, m_lblName, m_lblNumber));
    m_lblInfluentTotal = makeValue(QStringLiteral("lblInfluentTotal"), this);
    m_lblInfluentVSS = makeValue(QStringLiteral("lblInfluentVSS"), this);
    m_lblMTCLiquid = makeValue(QStringLiteral("lblMTCLiquid"), this);
    m_lblMTCGas = makeValue(QStringLiteral("lblMTCGas"), this);
    outer->addLayout(makeInfluentFrames(this, general, m_lblInfluentTotal, m_lblInfluentVSS,
                                        m_lblMTCLiquid, m_lblMTCGas));

    m_sstTanks = new QTabWidget(this);
    m_sstTanks->setObjectName(QStringLiteral("sstTanks"));
    // The index counts from 0 and the caption from 1, so slot 0 is "Tank 1". Every slot gets a
    // page here, used or not, which lets the later code address its widgets without null checks.
    for (int i = 0; i < TankSlots; ++i)
        m_sstTanks->addTab(buildTankTab(i), QStringLiteral("Tank %1").arg(i + 1));
    outer->addWidget(m_sstTanks);

    auto* buttons = new QHBoxLayout;
    // The caption is left empty because it depends on the action; FormSettings sets it.
    m_cmdDB_OK = Ui::makeButton(QStringLiteral("cmdDB_OK"), QString(), this, true);
    m_cmdDB_Canc = Ui::makeButton(QStringLiteral("cmdDB_Canc"), QStringLiteral("&Cancel"), this);
    m_cmdDB_Help = Ui::makeButton(QStringLiteral("cmdDB_Help"), QStringLiteral("&Help"), this);
    buttons->addStretch();
    buttons->addWidget(m_cmdDB_OK);
    buttons->addWidget(m_cmdDB_Canc);
    buttons->addWidget(m_cmdDB_Help);
    outer->addLayout(buttons);

    connect(m_cmdDB_OK, &QPushButton::clicked, this, &frmConfirmSystem::cmdDB_OK_Click);
    // Cancel goes to the overridden reject, the same function Qt calls for the Escape key, so both
    // ways out clear the pending action.
    connect(m_cmdDB_Canc, &QPushButton::clicked, this, &frmConfirmSystem::reject);
    connect(m_cmdDB_Help, &QPushButton::clicked, this, &frmConfirmSystem::cmdDB_Help_Click);
}

// Builds the page of tank i and stores its value widgets in slot i of the member arrays. Object
// names carry the same index.
QWidget* frmConfirmSystem::buildTankTab(int i)
{
    const GeneralValues& general = m_context.state.General;
    // The page has no parent yet; addTab hands it to the tab widget, which then owns it and,
    // through it, the labels and boxes created here.
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    auto* left = new QGridLayout;
    // A null unit leaves the third column empty for that row.
    auto addRow = [page, left](int row, const QString& caption, QLabel* value, QLabel* unit) {
        left->addWidget(new QLabel(caption, page), row, 0);
        left->addWidget(value, row, 1);
        if (unit)
            left->addWidget(unit, row, 2);
    };
    auto unitLabel = [page](const QString& text) { return new QLabel(text, page); };
    m_lblType[i] = makeValue(indexed("lblType", i), page);
    m_lblArea[i] = makeValue(indexed("lblArea", i), page);
    m_lblDepth[i] = makeValue(indexed("lblDepth", i), page);
    m_lblFractBiosolids[i] = makeValue(indexed("lblFractBiosolids", i), page);
    m_lblSludgeVSSConc[i] = makeValue(indexed("lblSludgeVSSConc", i), page);
    m_lblSludgeUnit[i] = unitLabel(GramsPerCubicMetre(general));
    m_lblSludgeUnit[i]->setObjectName(indexed("lblSludgeUnit", i));
    m_lblOutFlow[i] = makeValue(indexed("lblOutFlow", i), page);
    addRow(0, QStringLiteral("Tank Type"), m_lblType[i], nullptr);
    addRow(1, QStringLiteral("Area"), m_lblArea[i], unitLabel(SquareMetres(general)));
    addRow(2, QStringLiteral("Depth"), m_lblDepth[i], unitLabel(QStringLiteral("m")));
    addRow(3, QStringLiteral("Biomass fraction of VSS"), m_lblFractBiosolids[i], nullptr);
    addRow(4, QStringLiteral("Sludge VSS Conc."), m_lblSludgeVSSConc[i], m_lblSludgeUnit[i]);
    addRow(5, QStringLiteral("Outflow -- (ML)VSS Conc."), m_lblOutFlow[i],
           unitLabel(GramsPerCubicMetre(general)));
    // A hidden unit keeps its place, so the columns do not move when it comes and goes.
    QSizePolicy keepPlace = m_lblSludgeUnit[i]->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_lblSludgeUnit[i]->setSizePolicy(keepPlace);
    // An empty last row takes up the spare height and keeps the value rows together at the top.
    left->setRowStretch(6, 1);
    layout->addLayout(left);
    layout->addSpacing(16);

    auto* right = new QGridLayout;
    // Boxes show a choice and are not for input here; LoadTreatValues sets their value, colour and
    // disabled state.
    auto makeBox = [page](const char* name, int i) {
        auto* box = new TolvaCheckBox(page);
        box->setObjectName(indexed(name, i));
        box->setFixedSize(13, 13);
        return box;
    };
    m_chkAerationRate[i] = makeBox("chkAerationRate", i);
    m_chkRecycle[i] = makeBox("chkRecycle", i);
    m_chkRemove[i] = makeBox("chkRemove", i);
    m_lblAerationRate[i] = makeValue(indexed("lblAerationRate", i), page);
    m_lblAerationUnit[i] = unitLabel(CubicMetresPerHour(general));
    m_lblAerationUnit[i]->setObjectName(indexed("lblAerationUnit", i));
    m_lblRecycleTotal[i] = makeValue(indexed("lblRecycleTotal", i), page);
    m_lblRemoveTotal[i] = makeValue(indexed("lblRemoveTotal", i), page);
    right->addWidget(m_chkAerationRate[i], 0, 0);
    right->addWidget(new QLabel(QStringLiteral("Aeration Rate"), page), 0, 1);
    right->addWidget(m_lblAerationRate[i], 0, 2);
    right->addWidget(m_lblAerationUnit[i], 0, 3);
    right->setRowMinimumHeight(1, 8);
    right->addWidget(new QLabel(QStringLiteral("Fraction of Influent Flow"), page), 2, 2, 1, 2);
    right->addWidget(m_chkRecycle[i], 3, 0);
    right->addWidget(new QLabel(QStringLiteral("Recycled"), page), 3, 1);
    right->addWidget(m_lblRecycleTotal[i], 3, 2);
    right->addWidget(m_chkRemove[i], 4, 0);
    right->addWidget(new QLabel(QStringLiteral("Removed"), page), 4, 1);
    right->addWidget(m_lblRemoveTotal[i], 4, 2);
    right->setRowStretch(5, 1);
    // The aeration unit comes and goes with the rate; its column keeps its width.
    right->setColumnMinimumWidth(
        3, QFontMetrics(font()).horizontalAdvance(CubicMetresPerHour(general)) + 4);
    layout->addLayout(right);
    layout->addStretch();
    return page;
}

// Sets captions and the plant name for the pending action, then fills in the values. Called from
// the constructor, after buildWindow.
void frmConfirmSystem::FormSettings()
{
    BusyPointer busy;
    const std::string& action = m_context.state.General.PendingDbAction;
    const QString ownerName = m_entry.name;
    const ActionCaptions& captions = captionsFor(Captions, action);
    const QString title = QString::fromLatin1(captions.title);
    // A rename shows the new name, while the numbers below still come from the entry.
    QString name = action == PendingAction::RenameSystem ? m_newName : ownerName;
    m_lblTitle->setText(title);
    setWindowTitle(title);
    m_lblDbOp->setText(QString::fromLatin1(captions.intro));
    m_lblInfo->setText(QString::fromLatin1(captions.check));
    m_cmdDB_OK->setText(QString::fromLatin1(captions.button));
    // A stored row is shown with its own spelling, whatever letter case was typed.
    if (action == PendingAction::ChangeSystem || action == PendingAction::DeleteFromDatabase) {
        // An empty result leaves the typed name in place, so the window still opens when no stored
        // spelling is found.
        const QString stored = modDBTreatOps::StoredSystemName(m_db, name).value;
        if (!stored.isEmpty())
            name = stored;
    }
    // ReadConfirmedPlant takes the record's name from this label, so the choice made above also
    // decides which row is added, changed or deleted.
    Ui::setNameText(m_lblName, name);
    LoadTreatValues();
}

// Copies the entry's texts unparsed, so the user sees them as typed. Numbers are read here just to
// decide how many tabs to show and whether the sludge unit appears.
void frmConfirmSystem::LoadTreatValues()
{
    const PlantEntryTexts& entry = m_entry;
    m_lblNumber->setText(entry.numberOfTanks);
    m_lblInfluentTotal->setText(entry.influentTotal);
    m_lblInfluentVSS->setText(entry.influentVSS);
    m_lblMTCLiquid->setText(entry.mtcLiquid);
    m_lblMTCGas->setText(entry.mtcGas);

    // Rounds to the nearest whole number, with halves going to the even one in the default
    // rounding mode: "2.6" gives 3 and "2.5" gives 2. Clamping comes before the cast because
    // converting a double that does not fit an int is undefined. A text without a number gives 0
    // and shows no tank.
    const double number = std::nearbyint(NumberAtStart(m_lblNumber->text()));
    const int n = static_cast<int>(std::clamp(number, 0.0, double(TankSlots)));
    const QColor buttonFace = ButtonFace();
    // Declared outside the loop and handed to each derivation, since a tank's type can depend on
    // the tanks before it. The tanks must therefore be visited in order from the first.
    bool primaryPassed = false;
    for (int i = 0; i < n; ++i) {
        const TankEntryTexts& tank = entry.tanks[i];
        m_sstTanks->setTabVisible(i, true);
        m_sstTanks->setTabEnabled(i, true);
        // The same types as the properties dialog's OK gives; both lagoon kinds read "Lagoon".
        const int type =
            modTankTypes::DeriveTankType(tank.lagoon, tank.aeration != 0, primaryPassed);
        m_lblType[i]->setText(
            modTankTypes::IsLagoon(type)
                ? Lagoon
                : QString::fromLatin1(TankTypeNames[static_cast<std::size_t>(type)]));
        m_lblArea[i]->setText(tank.area);
        m_lblDepth[i]->setText(tank.depth);
        m_lblOutFlow[i]->setText(tank.outflow);
        const std::array<std::pair<TolvaCheckBox*, int>, 3> boxes = {
            {{m_chkAerationRate[i], tank.aeration},
             {m_chkRecycle[i], tank.recycle},
             {m_chkRemove[i], tank.remove}}};
        for (const auto& [box, value] : boxes) {
            // The button face marks an input that cannot be used. Disabling the box does not stop
            // ReadConfirmedPlant from reading its value later.
            box->setBackColor(buttonFace);
            box->setValue(value);
            box->setEnabledState(false);
        }
        const bool aerated = tank.aeration != 0;
        // An unticked choice blanks its value, here and for recycle and remove below. This also
        // affects what is stored: with aeration off and "25" left in the field, the label is
        // empty, reads back as 0, and the record gets a rate of 0 instead of 25.
        m_lblAerationRate[i]->setText(aerated ? tank.aerationRate : QString());
        m_lblAerationUnit[i]->setText(aerated ? CubicMetresPerHour(m_context.state.General)
                                              : QString());
        m_lblFractBiosolids[i]->setText(tank.fractBiosolids);
        m_lblRecycleTotal[i]->setText(tank.recycle != 0 ? tank.recycleFraction : QString());
        m_lblRemoveTotal[i]->setText(tank.remove != 0 ? tank.removeFraction : QString());
        m_lblSludgeVSSConc[i]->setText(tank.sludge);
        // The unit is hidden when the sludge text reads as zero, which includes an empty text: "0"
        // and "" hide it, "8000" shows it.
        m_lblSludgeUnit[i]->setVisible(SingleAtStart(tank.sludge) != 0);
    }
    // Slots past the tank count stay hidden from the constructor and are disabled as well. With a
    // count of 2, the loop starts at index 2, the third tab.
    for (int i = n; i < TankSlots; ++i)
        m_sstTanks->setTabEnabled(i, false);
}

// Turns the shown texts back into numbers in the shared PlantTableCopy. It must run before
// carryOut, which takes the name and values from that record. A label that does not start with a
// number is stored as 0.
void frmConfirmSystem::ReadConfirmedPlant()
{
    PlantRecord& plant = m_context.state.General.PlantTableCopy;
    plant.Name = Ui::ss(m_lblName->text());
    const double number = std::nearbyint(NumberAtStart(m_lblNumber->text()));
    // Uses the same rounding and limits as LoadTreatValues, so the loop below covers exactly the
    // tabs that were filled. Tank slots past the count are not written here.
    plant.NumberOfTanks = static_cast<std::uint8_t>(std::clamp(number, 0.0, double(TankSlots)));
    plant.InfluentFlow = SingleAtStart(m_lblInfluentTotal->text());
    plant.InfluentVSSConc = SingleAtStart(m_lblInfluentVSS->text());
    plant.MTCLiquid = SingleAtStart(m_lblMTCLiquid->text());
    plant.MTCGas = SingleAtStart(m_lblMTCGas->text());
    for (int i = 0; i < plant.NumberOfTanks; ++i) {
        TankRecord& tank = plant.Tanks[i];
        const bool aerated = m_chkAerationRate[i]->Value() != 0;
        const QString type = m_lblType[i]->text();
        // Both lagoon kinds show the same word, so the aeration box tells them apart: ticked gives
        // TankLagoonAerated, unticked TankLagoonFacultative. The other types are recognised by
        // their table name, and a text that matches none of them becomes TankPrimary.
        if (type == Lagoon)
            tank.Type = aerated ? TankLagoonAerated : TankLagoonFacultative;
        else if (type == QLatin1String(TankTypeNames[TankAeration]))
            tank.Type = TankAeration;
        else if (type == QLatin1String(TankTypeNames[TankSettling]))
            tank.Type = TankSettling;
        else
            tank.Type = TankPrimary;
        tank.Area = SingleAtStart(m_lblArea[i]->text());
        tank.Depth = SingleAtStart(m_lblDepth[i]->text());
        tank.OutflowVSSConc = SingleAtStart(m_lblOutFlow[i]->text());
        // Any nonzero box value is stored as VbTrue, so the record holds one of two values
        // whatever the box returned.
        tank.UseAeration = aerated ? VbTrue : VbFalse;
        tank.UseRecycle = m_chkRecycle[i]->Value() != 0 ? VbTrue : VbFalse;
        tank.UseRemove = m_chkRemove[i]->Value() != 0 ? VbTrue : VbFalse;
        tank.AerationRate = SingleAtStart(m_lblAerationRate[i]->text());
        tank.BiosolidsFraction = SingleAtStart(m_lblFractBiosolids[i]->text());
        tank.RecycleFlow = SingleAtStart(m_lblRecycleTotal[i]->text());
        tank.RemoveFlow = SingleAtStart(m_lblRemoveTotal[i]->text());
        tank.SludgeConc = SingleAtStart(m_lblSludgeVSSConc[i]->text());
        m_lblSludgeUnit[i]->setVisible(tank.SludgeConc != 0);
    }
}

// Carries out the pending operation on the table; false after reporting a failure, when the
// plant dialog keeps its entry.
bool frmConfirmSystem::carryOut(const std::string& action)
{
    // A reference to the shared record, so the name changes and resets below are seen by the rest
    // of the program.
    PlantRecord& copy = m_context.state.General.PlantTableCopy;
    MessageService& messages = m_context.messages;
    // Branches that make no database call leave this at its default, for example
    // DeleteFromSimulation or a ReturnOriginal that the user declines. The check at the end still
    // reads it, so that default decides their result.
    DbStatus status;
    if ((action == PendingAction::ChangeSystem || action == PendingAction::DeleteFromDatabase) &&
        IsProtectedPlantName(Ui::qs(copy.Name))) {
        // The dialog never offers this; the check keeps the protected plant safe on any path.
        messages.show(QStringLiteral("Treatment Plant Database"),
                      modDBTreatOps::ProtectedPlantSentence(), messages.catalogue().StyleWarning,
                      this);
        return false;
    }
    // A rename is stored as an added row under the new name, which the label already passed to the
    // record. The row with the old name is not removed here.
    if (action == PendingAction::Add || action == PendingAction::RenameSystem) {
        status = modDBTreatOps::AddSystem(m_db, copy);
    } else if (action == PendingAction::ChangeSystem) {
        // The stored row may spell the name in other letter case; it keeps its spelling.
        const auto stored = modDBTreatOps::StoredSystemName(m_db, Ui::qs(copy.Name));
        // A failed lookup skips the save, and its status is the one reported at the end.
        status = stored.status;
        // The stored spelling must be in the record before SaveSystemChanges receives it.
        if (status.ok && !stored.value.isEmpty())
            copy.Name = Ui::ss(stored.value);
        if (status.ok)
            status = modDBTreatOps::SaveSystemChanges(m_db, copy);
    } else if (action == PendingAction::DeleteFromDatabase) {
        const auto stored = modDBTreatOps::StoredSystemName(m_db, Ui::qs(copy.Name));
        status = stored.status;
        // With no stored spelling, the delete is tried under the name as shown, and DeleteSystem's
        // own status decides the outcome.
        if (status.ok)
            status = modDBTreatOps::DeleteSystem(m_db, stored.value.isEmpty() ? Ui::qs(copy.Name)
                                                                              : stored.value);
        if (status.ok) {
            // Done just after a successful delete, so a failure keeps the name in the record. The
            // cleared name stops the shared copy from naming a row that is gone.
            copy.Name.clear();
            m_outcome.refreshList = true;
        }
    } else if (action == PendingAction::ReturnOriginal) {
        // Anything but OK skips the reload: the record keeps the values read from the window, and
        // no list refresh is asked for.
        if (messages.show(
                QStringLiteral("Changes Reversed"),
                QStringLiteral("The original values for this treatment system will now be "
                               "displayed."),
                messages.catalogue().StyleWarning, this) == AnswerOK) {
            const QString name = m_entry.name;
            const auto stored = modDBTreatOps::StoredSystemName(m_db, name);
            status = stored.status;
            // Loaded into a local record first and copied over when both the name lookup and the
            // load succeed, so a failed load cannot leave the shared copy half replaced.
            PlantRecord original;
            if (status.ok) {
                auto loaded =
                    modDBTreatOps::LoadSystem(m_db, stored.value.isEmpty() ? name : stored.value);
                status = loaded.status;
                original = loaded.value;
            }
            if (status.ok) {
                copy = original;
                m_outcome.refreshList = true;
            }
        }
    } else if (action == PendingAction::DeleteFromSimulation) {
        // The entry is not stored: it leaves the plant dialog, and PlantTableCopy forgets it, so
        // the next opening does not bring it back. The table and the simulation's PlantRecord
        // (written only by OK) are not touched.
        modGeneral::ResetPlant(copy);
        m_outcome.clearEntry = true;
    }
    // The common exit for database errors: each branch just records its status, and the message is
    // shown once, here.
    if (!status.ok) {
        ShowDbFailure(messages, status, this);
        return false;
    }
    return true;
}

void frmConfirmSystem::cmdDB_OK_Click()
{
    std::string& pending = m_context.state.General.PendingDbAction;
    {
        // The inner block ends the busy pointer before carryOut runs, because carryOut may open
        // message boxes that wait for the user.
        BusyPointer busy;
        ReadConfirmedPlant();
    }
    // carryOut receives a reference to this same string, so the pending action may be overwritten
    // only after it returns.
    m_outcome.done = carryOut(pending);
    // Success asks the caller for RefreshForm; a failure leaves no pending action.
    pending = m_outcome.done ? PendingAction::RefreshForm : std::string_view();
    // The dialog closes as accepted even when the operation failed, so callers must look at
    // m_outcome.done and not at the dialog's result code.
    accept();
}

// Clears the pending action before closing, so a cancelled operation is not picked up later. The
// table and PlantTableCopy are not touched on this path.
void frmConfirmSystem::reject()
{
    m_context.state.General.PendingDbAction.clear();
    QDialog::reject();
}

void frmConfirmSystem::cmdDB_Help_Click()
{
    // Moves the focus off the Help button, so the keyboard is back on the confirming button when
    // the user returns from the help.
    m_cmdDB_OK->setFocus(Qt::OtherFocusReason);
    m_context.help(35, this, m_lblTitle);
}

void frmConfirmSystem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred when shown and not in the constructor, because the captions and visible tabs set
    // there determine the final size.
    Ui::centreOnScreen(this);
}
