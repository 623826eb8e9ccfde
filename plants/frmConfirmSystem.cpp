#include "frmConfirmSystem.h"

#include "TolvaCheckBox.h"
#include "TreatPropSupport.h"
#include "UiBuilders.h"
#include "frmTreatProp.h"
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

QString indexed(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// A read-only value: a sunken box on the button face, wide enough to look like a field.
QLabel* makeValue(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(96);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// The hourglass pointer for the life of one step.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

const QString Lagoon = QStringLiteral("Lagoon");

} // namespace

frmConfirmSystem::frmConfirmSystem(AppContext& context, ModelDatabase& db, frmTreatProp& owner,
                                   QWidget* parent, const QString& newName)
    : QDialog(parent), m_context(context), m_db(db), m_owner(owner), m_newName(newName)
{
    buildWindow();
    for (int i = 0; i < TankSlots; ++i)
        sstTanks->setTabVisible(i, false);
    FormSettings();
    sstTanks->setCurrentIndex(0);
}

void frmConfirmSystem::buildWindow()
{
    // No window controls of its own: it closes through its buttons.
    Ui::prepareDialog(this, QStringLiteral("frmConfirmSystem"), QString());
    setModal(true);
    const GeneralValues& general = m_context.state.General;

    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    lblTitle = Ui::makeTitleStrip(QString(), this);
    outer->addWidget(lblTitle);

    auto* explanation = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    QPixmap icon(m_context.imagePath(QStringLiteral("W95Info.ico")));
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
    Image1->setPixmap(icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1->setAlignment(Qt::AlignTop);
    explanation->addWidget(Image1);
    auto* texts = new QVBoxLayout;
    lblDbOp = new QLabel(this);
    lblDbOp->setObjectName(QStringLiteral("lblDbOp"));
    lblDbOp->setWordWrap(true);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    texts->addWidget(lblDbOp);
    texts->addWidget(lblInfo);
    explanation->addLayout(texts, 1);
    outer->addLayout(explanation);

    lblName = makeValue(QStringLiteral("lblName"), this);
    lblName->setMinimumWidth(300);
    lblNumber = makeValue(QStringLiteral("lblNumber"), this);
    lblNumber->setMinimumWidth(60);
    outer->addLayout(makeNameRow(this, lblName, lblNumber));
    lblInfluentTotal = makeValue(QStringLiteral("lblInfluentTotal"), this);
    lblInfluentVSS = makeValue(QStringLiteral("lblInfluentVSS"), this);
    lblMTCLiquid = makeValue(QStringLiteral("lblMTCLiquid"), this);
    lblMTCGas = makeValue(QStringLiteral("lblMTCGas"), this);
    outer->addLayout(makeInfluentFrames(this, general, lblInfluentTotal, lblInfluentVSS,
                                        lblMTCLiquid, lblMTCGas));

    sstTanks = new QTabWidget(this);
    sstTanks->setObjectName(QStringLiteral("sstTanks"));
    for (int i = 0; i < TankSlots; ++i)
        sstTanks->addTab(buildTankTab(i), QStringLiteral("Tank %1").arg(i + 1));
    outer->addWidget(sstTanks);

    auto* buttons = new QHBoxLayout;
    cmdDB_OK = Ui::makeButton(QStringLiteral("cmdDB_OK"), QString(), this, true);
    cmdDB_Canc = Ui::makeButton(QStringLiteral("cmdDB_Canc"), QStringLiteral("&Cancel"), this);
    cmdDB_Help = Ui::makeButton(QStringLiteral("cmdDB_Help"), QStringLiteral("&Help"), this);
    buttons->addStretch();
    buttons->addWidget(cmdDB_OK);
    buttons->addWidget(cmdDB_Canc);
    buttons->addWidget(cmdDB_Help);
    outer->addLayout(buttons);

    connect(cmdDB_OK, &QPushButton::clicked, this, &frmConfirmSystem::cmdDB_OK_Click);
    connect(cmdDB_Canc, &QPushButton::clicked, this, &frmConfirmSystem::reject);
    connect(cmdDB_Help, &QPushButton::clicked, this, &frmConfirmSystem::cmdDB_Help_Click);
}

QWidget* frmConfirmSystem::buildTankTab(int i)
{
    const GeneralValues& general = m_context.state.General;
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    auto* left = new QGridLayout;
    auto addRow = [page, left](int row, const QString& caption, QLabel* value, QLabel* unit) {
        left->addWidget(new QLabel(caption, page), row, 0);
        left->addWidget(value, row, 1);
        if (unit)
            left->addWidget(unit, row, 2);
    };
    auto unitLabel = [page](const QString& text) { return new QLabel(text, page); };
    lblType[i] = makeValue(indexed("lblType", i), page);
    lblArea[i] = makeValue(indexed("lblArea", i), page);
    lblDepth[i] = makeValue(indexed("lblDepth", i), page);
    lblFractBiosolids[i] = makeValue(indexed("lblFractBiosolids", i), page);
    lblSludgeVSSConc[i] = makeValue(indexed("lblSludgeVSSConc", i), page);
    lblSludgeUnit[i] = unitLabel(GramsPerCubicMetre(general));
    lblSludgeUnit[i]->setObjectName(indexed("lblSludgeUnit", i));
    lblOutFlow[i] = makeValue(indexed("lblOutFlow", i), page);
    addRow(0, QStringLiteral("Tank Type"), lblType[i], nullptr);
    addRow(1, QStringLiteral("Area"), lblArea[i], unitLabel(SquareMetres(general)));
    addRow(2, QStringLiteral("Depth"), lblDepth[i], unitLabel(QStringLiteral("m")));
    addRow(3, QStringLiteral("Biomass fraction of VSS"), lblFractBiosolids[i], nullptr);
    addRow(4, QStringLiteral("Sludge VSS Conc."), lblSludgeVSSConc[i], lblSludgeUnit[i]);
    addRow(5, QStringLiteral("Outflow -- (ML)VSS Conc."), lblOutFlow[i],
           unitLabel(GramsPerCubicMetre(general)));
    // A hidden unit keeps its place, so the columns do not move when it comes and goes.
    QSizePolicy keepPlace = lblSludgeUnit[i]->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    lblSludgeUnit[i]->setSizePolicy(keepPlace);
    left->setRowStretch(6, 1);
    layout->addLayout(left);
    layout->addSpacing(16);

    auto* right = new QGridLayout;
    auto makeBox = [page](const char* name, int i) {
        auto* box = new TolvaCheckBox(page);
        box->setObjectName(indexed(name, i));
        box->setFixedSize(13, 13);
        return box;
    };
    chkAerationRate[i] = makeBox("chkAerationRate", i);
    chkRecycle[i] = makeBox("chkRecycle", i);
    chkRemove[i] = makeBox("chkRemove", i);
    lblAerationRate[i] = makeValue(indexed("lblAerationRate", i), page);
    lblAerationUnit[i] = unitLabel(CubicMetresPerHour(general));
    lblAerationUnit[i]->setObjectName(indexed("lblAerationUnit", i));
    lblRecycleTotal[i] = makeValue(indexed("lblRecycleTotal", i), page);
    lblRemoveTotal[i] = makeValue(indexed("lblRemoveTotal", i), page);
    right->addWidget(chkAerationRate[i], 0, 0);
    right->addWidget(new QLabel(QStringLiteral("Aeration Rate"), page), 0, 1);
    right->addWidget(lblAerationRate[i], 0, 2);
    right->addWidget(lblAerationUnit[i], 0, 3);
    right->setRowMinimumHeight(1, 8);
    right->addWidget(new QLabel(QStringLiteral("Fraction of Influent Flow"), page), 2, 2, 1, 2);
    right->addWidget(chkRecycle[i], 3, 0);
    right->addWidget(new QLabel(QStringLiteral("Recycled"), page), 3, 1);
    right->addWidget(lblRecycleTotal[i], 3, 2);
    right->addWidget(chkRemove[i], 4, 0);
    right->addWidget(new QLabel(QStringLiteral("Removed"), page), 4, 1);
    right->addWidget(lblRemoveTotal[i], 4, 2);
    right->setRowStretch(5, 1);
    // The aeration unit comes and goes with the rate; its column keeps its width.
    right->setColumnMinimumWidth(
        3, QFontMetrics(font()).horizontalAdvance(CubicMetresPerHour(general)) + 4);
    layout->addLayout(right);
    layout->addStretch();
    return page;
}

void frmConfirmSystem::FormSettings()
{
    BusyPointer busy;
    const std::string& action = m_context.state.General.PendingDbAction;
    const QString ownerName = m_owner.CurrentEntry().name;
    const QString addTitle = QStringLiteral("Treatment Plant Database Addition");
    const QString addOp =
        QStringLiteral("The following addition will be made to the Treatment Plant Database.");
    const QString addInfo = QStringLiteral(
        "Please check your entries,\nthen select \"Add\" to proceed, or \"Cancel\".");
    const QString deleteInfo = QStringLiteral(
        "Please check your entries, then select \"Delete\" to proceed, or \"Cancel\".");
    QString title, op, info, button, name = ownerName;
    if (action == "ADD" || action == "Rename System") {
        title = addTitle;
        op = addOp;
        info = addInfo;
        button = QStringLiteral("&Add");
        if (action == "Rename System")
            name = m_newName;
    } else if (action == "Change System") {
        title = QStringLiteral("Treatment Plant Database Change");
        op = QStringLiteral("The following Treatment Plant is currently in the Treatment Plant "
                            "Database. Selection of the \"Change\" Button will cause the existing "
                            "values to be replaced.");
        info = QStringLiteral("You may select \"Cancel\" to go back and change the Treatment "
                              "Plant name, if desired, or select \"Change\" to proceed.");
        button = QStringLiteral("Change");
    } else if (action == "Delete from Database") {
        title = QStringLiteral("Treatment Plant Database Deletion");
        op = QStringLiteral(
            "The following Treatment Plant will be deleted from the Treatment Plant Database.");
        info = deleteInfo;
        button = QStringLiteral("D&elete");
    } else if (action == "Delete from Simulation") {
        title = QStringLiteral("Simulation Deletion");
        op = QStringLiteral(
            "The following Treatment Plant will be deleted from the current simulation.");
        info = deleteInfo;
        button = QStringLiteral("D&elete");
    } else if (action == "Delete Changes - Return Original") {
        title = QStringLiteral("Simulation Deletion");
        op = QStringLiteral("The following Treatment Plant will be deleted from the current "
                            "simulation. In the case of a chemical whose values you have changed, "
                            "the original values are retained in the database.");
        info = deleteInfo;
        button = QStringLiteral("D&elete");
    }
    lblTitle->setText(title);
    setWindowTitle(title);
    lblDbOp->setText(op);
    lblInfo->setText(info);
    cmdDB_OK->setText(button);
    lblName->setText(name);
    LoadTreatValues();
}

void frmConfirmSystem::LoadTreatValues()
{
    const frmTreatProp::Entry entry = m_owner.CurrentEntry();
    lblNumber->setText(entry.numberOfTanks);
    lblInfluentTotal->setText(entry.influentTotal);
    lblInfluentVSS->setText(entry.influentVSS);
    lblMTCLiquid->setText(entry.mtcLiquid);
    lblMTCGas->setText(entry.mtcGas);

    const double number = std::nearbyint(NumberAtStart(lblNumber->text()));
    const int n = static_cast<int>(std::clamp(number, 0.0, double(TankSlots)));
    const QColor buttonFace = ButtonFace();
    bool primaryPassed = false;
    for (int i = 0; i < n; ++i) {
        const frmTreatProp::TankEntry& tank = entry.tanks[i];
        sstTanks->setTabVisible(i, true);
        sstTanks->setTabEnabled(i, true);
        // The same types as the properties dialog's OK gives; both lagoon kinds read "Lagoon".
        const int type =
            modTankTypes::DeriveTankType(tank.lagoon, tank.aeration != 0, primaryPassed);
        lblType[i]->setText(
            modTankTypes::IsLagoon(type)
                ? Lagoon
                : QString::fromLatin1(TankTypeNames[static_cast<std::size_t>(type)]));
        lblArea[i]->setText(tank.area);
        lblDepth[i]->setText(tank.depth);
        lblOutFlow[i]->setText(tank.outflow);
        const std::array<std::pair<TolvaCheckBox*, int>, 3> boxes = {
            {{chkAerationRate[i], tank.aeration},
             {chkRecycle[i], tank.recycle},
             {chkRemove[i], tank.remove}}};
        for (const auto& [box, value] : boxes) {
            box->setBackColor(buttonFace);
            box->setValue(value);
            box->setEnabledState(false);
        }
        const bool aerated = tank.aeration != 0;
        lblAerationRate[i]->setText(aerated ? tank.aerationRate : QString());
        lblAerationUnit[i]->setText(aerated ? CubicMetresPerHour(m_context.state.General)
                                            : QString());
        lblFractBiosolids[i]->setText(tank.fractBiosolids);
        lblRecycleTotal[i]->setText(tank.recycle != 0 ? tank.recycleFraction : QString());
        lblRemoveTotal[i]->setText(tank.remove != 0 ? tank.removeFraction : QString());
        lblSludgeVSSConc[i]->setText(tank.sludge);
        lblSludgeUnit[i]->setVisible(SingleAtStart(tank.sludge) != 0);
    }
    for (int i = n; i < TankSlots; ++i)
        sstTanks->setTabEnabled(i, false);
}

void frmConfirmSystem::ReadConfirmedPlant()
{
    PlantRecord& plant = m_context.state.General.PlantTableCopy;
    plant.Name = Ui::ss(lblName->text());
    const double number = std::nearbyint(NumberAtStart(lblNumber->text()));
    plant.NumberOfTanks = static_cast<std::uint8_t>(std::clamp(number, 0.0, double(TankSlots)));
    plant.InfluentFlow = SingleAtStart(lblInfluentTotal->text());
    plant.InfluentVSSConc = SingleAtStart(lblInfluentVSS->text());
    plant.MTCLiquid = SingleAtStart(lblMTCLiquid->text());
    plant.MTCGas = SingleAtStart(lblMTCGas->text());
    for (int i = 0; i < plant.NumberOfTanks; ++i) {
        TankRecord& tank = plant.Tanks[i];
        const bool aerated = chkAerationRate[i]->Value() != 0;
        const QString type = lblType[i]->text();
        if (type == Lagoon)
            tank.Type = aerated ? TankLagoonAerated : TankLagoonFacultative;
        else if (type == QLatin1String(TankTypeNames[TankAeration]))
            tank.Type = TankAeration;
        else if (type == QLatin1String(TankTypeNames[TankSettling]))
            tank.Type = TankSettling;
        else
            tank.Type = TankPrimary;
        tank.Area = SingleAtStart(lblArea[i]->text());
        tank.Depth = SingleAtStart(lblDepth[i]->text());
        tank.OutflowVSSConc = SingleAtStart(lblOutFlow[i]->text());
        tank.UseAeration = aerated ? VbTrue : VbFalse;
        tank.UseRecycle = chkRecycle[i]->Value() != 0 ? VbTrue : VbFalse;
        tank.UseRemove = chkRemove[i]->Value() != 0 ? VbTrue : VbFalse;
        tank.AerationRate = SingleAtStart(lblAerationRate[i]->text());
        tank.BiosolidsFraction = SingleAtStart(lblFractBiosolids[i]->text());
        tank.RecycleFlow = SingleAtStart(lblRecycleTotal[i]->text());
        tank.RemoveFlow = SingleAtStart(lblRemoveTotal[i]->text());
        tank.SludgeConc = SingleAtStart(lblSludgeVSSConc[i]->text());
        lblSludgeUnit[i]->setVisible(tank.SludgeConc != 0);
    }
}

// Carries out the pending operation on the table; false after reporting a failure, when the
// plant dialog keeps its entry.
bool frmConfirmSystem::carryOut(const std::string& action)
{
    PlantRecord& copy = m_context.state.General.PlantTableCopy;
    MessageService& messages = m_context.messages;
    DbStatus status;
    if (action == "ADD" || action == "Rename System") {
        status = modDBTreatOps::AddSystem(m_db, copy);
    } else if (action == "Change System") {
        // The stored row may spell the name in other letter case; it keeps its spelling.
        const QString stored = modDBTreatOps::StoredSystemName(m_db, Ui::qs(copy.Name), &status);
        if (status.ok && !stored.isEmpty())
            copy.Name = Ui::ss(stored);
        if (status.ok)
            status = modDBTreatOps::SaveSystemChanges(m_db, copy);
    } else if (action == "Delete from Database") {
        const QString stored = modDBTreatOps::StoredSystemName(m_db, Ui::qs(copy.Name), &status);
        if (status.ok)
            status =
                modDBTreatOps::DeleteSystem(m_db, stored.isEmpty() ? Ui::qs(copy.Name) : stored);
        if (status.ok) {
            copy.Name.clear();
            m_owner.RefreshSystemList();
        }
    } else if (action == "Delete Changes - Return Original") {
        if (messages.show(
                QStringLiteral("Changes Reversed"),
                QStringLiteral("The original values for this treatment system will now be "
                               "displayed."),
                messages.catalogue().StyleWarning, this) == AnswerOK) {
            const QString name = m_owner.CurrentEntry().name;
            const QString stored = modDBTreatOps::StoredSystemName(m_db, name, &status);
            PlantRecord original;
            if (status.ok)
                original =
                    modDBTreatOps::LoadSystem(m_db, stored.isEmpty() ? name : stored, &status);
            if (status.ok) {
                copy = original;
                m_owner.RefreshSystemList();
            }
        }
    } else if (action == "Delete from Simulation") {
        // The entry is not stored: it leaves the plant dialog, and PlantTableCopy forgets it, so
        // the next opening does not bring it back. The table and the simulation's PlantRecord
        // (written only by OK) are not touched.
        modGeneral::ResetPlant(copy);
        m_owner.ClearForNewSystem();
    }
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
        BusyPointer busy;
        ReadConfirmedPlant();
    }
    const bool done = carryOut(pending);
    pending = done ? "Refresh Form" : "";
    Ui::setTitleGrey(m_owner.titleStrip(), false);
    accept();
}

void frmConfirmSystem::reject()
{
    m_context.state.General.PendingDbAction.clear();
    Ui::setTitleGrey(m_owner.titleStrip(), false);
    QDialog::reject();
}

void frmConfirmSystem::cmdDB_Help_Click()
{
    cmdDB_OK->setFocus(Qt::OtherFocusReason);
    m_context.help(35, this, lblTitle);
}

void frmConfirmSystem::changeEvent(QEvent* event)
{
    // Each activation shows the plant dialog's entry afresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormSettings();
    QDialog::changeEvent(event);
}

void frmConfirmSystem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Ui::centreOnScreen(this);
}
