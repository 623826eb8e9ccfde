#include "frmTreatProp.h"

#include "FieldCheck.h"
#include "NumberText.h"
#include "TolvaCheckBox.h"
#include "TreatPropSupport.h"
#include "UiBuilders.h"
#include "frmConfirmSystem.h"
#include "frmDBMessSystem.h"
#include "modDBTreatOps.h"
#include "modGeneral.h"
#include "modTankTypes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

constexpr int FieldWidth = 96;

QLineEdit* makeField(const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setFixedWidth(FieldWidth);
    return field;
}

bool checked(const TolvaCheckBox* box)
{
    return box->Value() != 0;
}

} // namespace

frmTreatProp::frmTreatProp(AppContext& context, ModelDatabase& db, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db)
{
    openWindow = [](QDialog& window) { return window.exec(); };
    buildWindow();
    buildArrowKeys();

    // Loading: the number of tanks offers 1 to 3, the first three tabs start as plain tanks,
    // one tank is in use, and the two spare tabs stay hidden.
    cboNumTanks->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    for (int i = 0; i < 3; ++i)
        optTypeTank[i]->setChecked(true);
    setNumTanksText(QStringLiteral("1"));
    sstTanks->setTabVisible(3, false);
    sstTanks->setTabVisible(4, false);
    RefreshSystemList();
}

void frmTreatProp::Reset(SimulationState& state)
{
    modGeneral::ResetPlant(state.General.PlantTableCopy);
    modGeneral::ResetPlant(state.Dialogs.AcceptedPlant);
}

PlantRecord& frmTreatProp::tableCopy()
{
    return m_context.state.General.PlantTableCopy;
}

void frmTreatProp::buildWindow()
{
    setObjectName(QStringLiteral("frmTreatProp"));
    setWindowTitle(QStringLiteral("Treatment Plant Properties"));
    setModal(true);
    const GeneralValues& general = m_context.state.General;

    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_title = Ui::makeTitleStrip(QStringLiteral("Treatment Plant Properties"), this);
    outer->addWidget(m_title);

    // Name and number of tanks, influent and mass transfer coefficients.
    auto makeList = [this](const char* name) {
        auto* list = new QComboBox(this);
        list->setObjectName(QLatin1String(name));
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
        return list;
    };
    cboSystemName = makeList("cboSystemName");
    cboSystemName->setMinimumWidth(300);
    cboNumTanks = makeList("cboNumTanks");
    cboNumTanks->setFixedWidth(70);
    outer->addLayout(makeNameRow(this, cboSystemName, cboNumTanks));
    txtInfluentTotal = makeField(QStringLiteral("txtInfluentTotal"), this);
    txtInfluentVSS = makeField(QStringLiteral("txtInfluentVSS"), this);
    txtMTCLiquid = makeField(QStringLiteral("txtMTCLiquid"), this);
    txtMTCGas = makeField(QStringLiteral("txtMTCGas"), this);
    outer->addLayout(makeInfluentFrames(this, general, txtInfluentTotal, txtInfluentVSS,
                                        txtMTCLiquid, txtMTCGas));

    // The five tank tabs.
    sstTanks = new QTabWidget(this);
    sstTanks->setObjectName(QStringLiteral("sstTanks"));
    for (int i = 0; i < TankSlots; ++i)
        sstTanks->addTab(buildTankTab(i), QStringLiteral("Tank %1").arg(i + 1));
    outer->addWidget(sstTanks);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    cmdOK = Ui::makeButton(QStringLiteral("cmdOK"), QStringLiteral("O&K"), this, true);
    cmdCancel = Ui::makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), QStringLiteral("&Help"), this);
    cmdNew = Ui::makeButton(QStringLiteral("cmdNew"), QStringLiteral("&New System"), this);
    auto* dbFrame = new QGroupBox(QStringLiteral(" Database Operations "), this);
    auto* dbButtons = new QHBoxLayout(dbFrame);
    cmdSave = Ui::makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    cmdDelete = Ui::makeButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), this);
    dbButtons->addWidget(cmdSave);
    dbButtons->addWidget(cmdDelete);
    auto* mainButtons = new QVBoxLayout;
    auto* row1 = new QHBoxLayout;
    row1->addWidget(cmdOK);
    row1->addWidget(cmdCancel);
    row1->addWidget(cmdHelp);
    mainButtons->addStretch();
    mainButtons->addLayout(row1);
    buttons->addLayout(mainButtons);
    buttons->addStretch();
    auto* newColumn = new QVBoxLayout;
    newColumn->addStretch();
    newColumn->addWidget(cmdNew);
    buttons->addLayout(newColumn);
    buttons->addWidget(dbFrame);
    outer->addLayout(buttons);

    // Every field and both lists return to the window background when their text changes.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(field->parentWidget()))
            continue;
        connect(field, &QLineEdit::textChanged, field,
                [field] { Ui::setFieldLook(field, Ui::FieldLook::Normal); });
    }
    connect(cboSystemName, &QComboBox::editTextChanged, this, [this] {
        Ui::setFieldLook(cboSystemName, Ui::FieldLook::Normal);
        updateDatabaseButtons();
    });
    connect(cboSystemName, &QComboBox::activated, this, &frmTreatProp::systemPicked);
    connect(cboNumTanks, &QComboBox::editTextChanged, this,
            [this] { Ui::setFieldLook(cboNumTanks, Ui::FieldLook::Normal); });
    // A pick from the list runs the tank-count rule; typing runs it and checks the text.
    connect(cboNumTanks, &QComboBox::activated, this, [this] { tankCountRule(); });
    connect(cboNumTanks->lineEdit(), &QLineEdit::textEdited, this, [this] {
        tankCountRule();
        checkNumTanksText();
    });
    cboSystemName->installEventFilter(this);
    cboNumTanks->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, &frmTreatProp::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTreatProp::reject);
    connect(cmdHelp, &QPushButton::clicked, this, &frmTreatProp::cmdHelp_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmTreatProp::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmTreatProp::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmTreatProp::cmdDelete_Click);
}

QWidget* frmTreatProp::buildTankTab(int i)
{
    const GeneralValues& general = m_context.state.General;
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    // Left column: type, size, biosolids and outflow.
    auto* left = new QGridLayout;
    auto* typeFrame = new QGroupBox(QStringLiteral("Tank Type"), page);
    auto* typeLayout = new QHBoxLayout(typeFrame);
    optTypeTank[i] = new QRadioButton(QStringLiteral("Tank"), typeFrame);
    optTypeTank[i]->setObjectName(indexed("optTypeTank", i));
    optTypeLagoon[i] = new QRadioButton(QStringLiteral("Lagoon"), typeFrame);
    optTypeLagoon[i]->setObjectName(indexed("optTypeLagoon", i));
    auto* group = new QButtonGroup(page);
    group->addButton(optTypeTank[i]);
    group->addButton(optTypeLagoon[i]);
    typeLayout->addWidget(optTypeTank[i]);
    typeLayout->addWidget(optTypeLagoon[i]);
    typeLayout->addStretch();
    left->addWidget(typeFrame, 0, 0, 1, 3);

    auto addRow = [page, left](int row, const QString& caption, QLineEdit* field,
                               const QString& unit) {
        left->addWidget(new QLabel(caption, page), row, 0);
        left->addWidget(field, row, 1);
        left->addWidget(new QLabel(unit, page), row, 2);
    };
    txtArea[i] = makeField(indexed("txtArea", i), page);
    txtDepth[i] = makeField(indexed("txtDepth", i), page);
    txtFractBiosolids[i] = makeField(indexed("txtFractBiosolids", i), page);
    txtSludgeVSSConc[i] = makeField(indexed("txtSludgeVSSConc", i), page);
    txtOutflow[i] = makeField(indexed("txtOutflow", i), page);
    addRow(1, QStringLiteral("Area"), txtArea[i], SquareMetres(general));
    addRow(2, QStringLiteral("Depth"), txtDepth[i], QStringLiteral("m"));
    addRow(3, QStringLiteral("Biomass fraction of VSS"), txtFractBiosolids[i], QString());
    addRow(4, QStringLiteral("Sludge VSS Conc."), txtSludgeVSSConc[i], GramsPerCubicMetre(general));
    addRow(5, QStringLiteral("Outflow -- (ML)VSS Conc."), txtOutflow[i],
           GramsPerCubicMetre(general));
    left->setRowStretch(6, 1);
    layout->addLayout(left);
    layout->addSpacing(16);

    // Right column: aeration, recycle and sludge removal, each with its check box.
    auto* right = new QGridLayout;
    auto makeBox = [page](const char* name, int i) {
        auto* box = new TolvaCheckBox(page);
        box->setObjectName(indexed(name, i));
        box->setBackColor(WindowBackground());
        box->setForeColor(page->palette().color(QPalette::ButtonText));
        box->setFixedSize(13, 13);
        return box;
    };
    auto makeBoxLabel = [this, page](const char* name, int i, const QString& caption) {
        auto* label = new QLabel(caption, page);
        label->setObjectName(indexed(name, i));
        label->installEventFilter(this);
        return label;
    };
    chkAerationRate[i] = makeBox("chkAerationRate", i);
    chkRecycle[i] = makeBox("chkRecycle", i);
    chkRemove[i] = makeBox("chkRemove", i);
    lblAerationRate[i] = makeBoxLabel("lblAerationRate", i, QStringLiteral("Aeration Rate"));
    lblRecycle[i] = makeBoxLabel("lblRecycle", i, QStringLiteral("Recycled"));
    lblRemove[i] = makeBoxLabel("lblRemove", i, QStringLiteral("Removed"));
    txtAerationRate[i] = makeField(indexed("txtAerationRate", i), page);
    txtRecycleTotal[i] = makeField(indexed("txtRecycleTotal", i), page);
    txtRemoveTotal[i] = makeField(indexed("txtRemoveTotal", i), page);

    right->addWidget(chkAerationRate[i], 0, 0);
    right->addWidget(lblAerationRate[i], 0, 1);
    right->addWidget(txtAerationRate[i], 0, 2);
    right->addWidget(new QLabel(CubicMetresPerHour(general), page), 0, 3);
    right->setRowMinimumHeight(1, 8);
    right->addWidget(new QLabel(QStringLiteral("Fraction of Influent Flow"), page), 2, 2, 1, 2);
    right->addWidget(chkRecycle[i], 3, 0);
    right->addWidget(lblRecycle[i], 3, 1);
    right->addWidget(txtRecycleTotal[i], 3, 2);
    right->addWidget(chkRemove[i], 4, 0);
    right->addWidget(lblRemove[i], 4, 1);
    right->addWidget(txtRemoveTotal[i], 4, 2);
    right->setRowStretch(5, 1);
    layout->addLayout(right);
    layout->addStretch();

    connect(chkAerationRate[i], &TolvaCheckBox::Click, this, [this, i] { aerationRule(i); });
    connect(chkRecycle[i], &TolvaCheckBox::Click, this, [this, i] { recycleRule(i); });
    connect(chkRemove[i], &TolvaCheckBox::Click, this, [this, i] { removeRule(i); });
    return page;
}

void frmTreatProp::buildArrowKeys()
{
    auto add = [this](QWidget* field, QWidget* up, QWidget* down) {
        m_arrows.push_back({field, {up, down}});
        field->installEventFilter(this);
    };
    add(txtInfluentTotal, cboNumTanks, txtInfluentVSS);
    add(txtInfluentVSS, txtInfluentTotal, txtMTCGas);
    add(txtMTCLiquid, txtInfluentVSS, optTypeTank[0]);
    for (int i = 0; i < TankSlots; ++i) {
        add(optTypeTank[i], txtMTCLiquid, optTypeLagoon[i]);
        add(optTypeLagoon[i], optTypeTank[i], txtArea[i]);
        add(txtArea[i], optTypeLagoon[i], txtDepth[i]);
        add(txtDepth[i], txtArea[i], txtFractBiosolids[i]);
        add(txtSludgeVSSConc[i], txtFractBiosolids[i], txtOutflow[i]);
        add(txtAerationRate[i], txtOutflow[i], txtRecycleTotal[i]);
        add(txtRemoveTotal[i], txtRecycleTotal[i], cmdOK);
    }
}

bool frmTreatProp::eventFilter(QObject* watched, QEvent* event)
{
    // A click on a check box's label runs the box's rule without changing its value.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < TankSlots; ++i) {
            if (watched == lblAerationRate[i] && lblAerationRate[i]->isEnabled()) {
                aerationRule(i);
                return true;
            }
            if (watched == lblRecycle[i] && lblRecycle[i]->isEnabled()) {
                recycleRule(i);
                return true;
            }
            if (watched == lblRemove[i] && lblRemove[i]->isEnabled()) {
                removeRule(i);
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusOut) {
        if (watched == cboSystemName)
            updateDatabaseButtons();
        else if (watched == cboNumTanks)
            Ui::setFieldLook(cboNumTanks, Ui::FieldLook::Normal);
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            for (const auto& [field, targets] : m_arrows) {
                if (field != watched)
                    continue;
                QWidget* target = key == Qt::Key_Up ? targets.up : targets.down;
                if (target && target->isEnabled()) {
                    // A field on another tab brings its tab to the front first.
                    for (int t = 0; t < TankSlots; ++t) {
                        if (sstTanks->widget(t)->isAncestorOf(target))
                            sstTanks->setCurrentIndex(t);
                    }
                    target->setFocus(Qt::TabFocusReason);
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmTreatProp::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        updateDatabaseButtons();
    QDialog::changeEvent(event);
}

void frmTreatProp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Ui::centreOnScreen(this);
}

void frmTreatProp::setEditAvailable(QLineEdit* field, bool available)
{
    field->setEnabled(available);
    Ui::setFieldLook(field, available ? Ui::FieldLook::Normal : Ui::FieldLook::Disabled);
}

void frmTreatProp::setCheckAvailable(TolvaCheckBox* box, bool available)
{
    box->setEnabledState(available);
    box->setBackColor(available ? WindowBackground() : ButtonFace());
}

void frmTreatProp::updateDatabaseButtons()
{
    const bool allowed = cboSystemName->currentText() != OriginalSystem;
    cmdSave->setEnabled(allowed);
    cmdDelete->setEnabled(allowed);
}

void frmTreatProp::aerationRule(int i)
{
    if (checked(chkAerationRate[i])) {
        // An aerated tank neither recycles nor removes sludge.
        setEditAvailable(txtAerationRate[i], true);
        chkRecycle[i]->setValue(0);
        recycleRule(i);
        setCheckAvailable(chkRecycle[i], false);
        chkRemove[i]->setValue(0);
        removeRule(i);
        setCheckAvailable(chkRemove[i], false);
    } else {
        setEditAvailable(txtAerationRate[i], false);
        if (i > 0) // the first tank never recycles
            setCheckAvailable(chkRecycle[i], true);
        setCheckAvailable(chkRemove[i], true);
    }
}

void frmTreatProp::recycleRule(int i)
{
    const int value = chkRecycle[i]->Value();
    if (value == 1) {
        setEditAvailable(txtRecycleTotal[i], true);
        keepSludgeAvailable(i);
    } else if (value == 0) {
        setEditAvailable(txtRecycleTotal[i], false);
    }
}

void frmTreatProp::removeRule(int i)
{
    const int value = chkRemove[i]->Value();
    if (value == 1) {
        setEditAvailable(txtRemoveTotal[i], true);
        keepSludgeAvailable(i);
    } else if (value == 0) {
        setEditAvailable(txtRemoveTotal[i], false);
    }
}

// The sludge concentration is required while sludge is recycled or removed, so the field is
// open for typing whenever either box is checked on a tank in use.
void frmTreatProp::keepSludgeAvailable(int i)
{
    if (i <= m_tankIndex && (checked(chkRecycle[i]) || checked(chkRemove[i])) &&
        !txtSludgeVSSConc[i]->isEnabled())
        setEditAvailable(txtSludgeVSSConc[i], true);
}

void frmTreatProp::EnableTankTab(int i)
{
    sstTanks->setTabEnabled(i, true);
    optTypeTank[i]->setEnabled(true);
    optTypeLagoon[i]->setEnabled(true);
    for (QLineEdit* field : {txtArea[i], txtDepth[i], txtFractBiosolids[i], txtOutflow[i]})
        field->setEnabled(true);
    setEditAvailable(txtSludgeVSSConc[i], true);
    setCheckAvailable(chkAerationRate[i], true);
    // Recycled and Removed stay closed on an aerated tank; the first tank never recycles.
    const bool aerated = checked(chkAerationRate[i]);
    setCheckAvailable(chkRemove[i], !aerated);
    setCheckAvailable(chkRecycle[i], i > 0 && !aerated);
    sstTanks->setCurrentIndex(0);
}

void frmTreatProp::DisableTankTab(int i)
{
    sstTanks->setTabEnabled(i, false);
    optTypeTank[i]->setEnabled(false);
    optTypeLagoon[i]->setEnabled(false);
    for (QLineEdit* field : {txtArea[i], txtDepth[i], txtFractBiosolids[i], txtAerationRate[i],
                             txtRecycleTotal[i], txtRemoveTotal[i], txtOutflow[i]}) {
        field->clear();
        field->setEnabled(false);
    }
    txtSludgeVSSConc[i]->clear();
    setEditAvailable(txtSludgeVSSConc[i], false);
    chkAerationRate[i]->setEnabledState(false);
    chkAerationRate[i]->setValue(0);
    aerationRule(i);
    chkRecycle[i]->setEnabledState(false);
    chkRecycle[i]->setValue(0);
    recycleRule(i);
    chkRemove[i]->setEnabledState(false);
    chkRemove[i]->setValue(0);
    removeRule(i);
    sstTanks->setCurrentIndex(0);
}

void frmTreatProp::ResetTanks()
{
    sstTanks->setCurrentIndex(0);
    for (int i = TankSlots - 1; i >= 1; --i)
        DisableTankTab(i);
    optTypeTank[0]->setChecked(true);
    for (QLineEdit* field :
         {txtArea[0], txtDepth[0], txtFractBiosolids[0], txtSludgeVSSConc[0], txtOutflow[0],
          txtAerationRate[0], txtRecycleTotal[0], txtRemoveTotal[0]})
        field->clear();
    chkAerationRate[0]->setValue(0);
    aerationRule(0);
    chkRecycle[0]->setValue(0);
    recycleRule(0);
    chkRemove[0]->setValue(0);
    removeRule(0);
    setCheckAvailable(chkRecycle[0], false);
    setEditAvailable(txtSludgeVSSConc[0], true);
    m_tankIndex = 0;
}

void frmTreatProp::ClearForNewSystem()
{
    cboSystemName->setEditText(QString());
    for (QLineEdit* field : {txtInfluentTotal, txtInfluentVSS, txtMTCLiquid, txtMTCGas})
        field->clear();
    setNumTanksText(QStringLiteral("1"));
    ResetTanks();
}

void frmTreatProp::setNumTanksText(const QString& text)
{
    cboNumTanks->setEditText(text);
    tankCountRule();
    checkNumTanksText();
}

void frmTreatProp::tankCountRule()
{
    const double number = std::nearbyint(NumberAtStart(cboNumTanks->currentText()));
    if (number < 1 || number > TankSlots)
        return;
    const int n = static_cast<int>(number);
    if (n > m_tankIndex + 1) {
        for (int i = m_tankIndex; i <= n - 1; ++i)
            EnableTankTab(i);
    } else if (n < m_tankIndex + 1) {
        for (int i = m_tankIndex; i >= n; --i)
            DisableTankTab(i);
    }
    m_tankIndex = n - 1;
}

// The number of tanks must be 1, 2 or 3; true (after the message) when it is not.
bool frmTreatProp::checkNumTanksText()
{
    const MessageCatalogue& cat = m_context.messages.catalogue();
    const QString text = cboNumTanks->currentText();
    QString title, message;
    double value = 0;
    if (text.trimmed().isEmpty()) {
        title = cat.TitleIncompleteField;
        message = cat.MsgNotCompleted;
    } else if (NumberText::CheckEntryText(text, false, false, false, &value) !=
                   NumberText::EntryCheck::Passed ||
               (value != 1 && value != 2 && value != 3)) {
        title = cat.TitleInvalidNumberOfTanks;
        message = cat.MsgNumberOfTanks;
    } else {
        return false;
    }
    Ui::setFieldLook(cboNumTanks, Ui::FieldLook::Highlighted);
    m_context.messages.show(title, message, cat.StyleWarning, this);
    cboNumTanks->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmTreatProp::RefreshSystemList()
{
    DbStatus status;
    const QStringList names = modDBTreatOps::SystemNames(m_db, &status);
    if (!status.ok)
        ShowDbFailure(m_context.messages, status, this);
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    cboSystemName->clear();
    cboSystemName->addItems(sorted);

    if (!tableCopy().Name.empty()) {
        cboSystemName->setEditText(Ui::qs(tableCopy().Name));
        ShowPlant(tableCopy());
    } else if (!names.isEmpty()) {
        DbStatus loadStatus;
        PlantRecord first = modDBTreatOps::LoadSystem(m_db, names.first(), &loadStatus);
        if (!loadStatus.ok) {
            ShowDbFailure(m_context.messages, loadStatus, this);
            ClearForNewSystem();
        } else {
            tableCopy() = first;
            ShowPlant(tableCopy());
        }
    } else {
        ClearForNewSystem();
    }
    updateDatabaseButtons();
}

void frmTreatProp::ShowPlant(const PlantRecord& plant)
{
    m_tankIndex = 0;
    ResetTanks();
    cboSystemName->setEditText(Ui::qs(plant.Name));
    txtInfluentTotal->setText(NumberText::EntryForm(plant.InfluentFlow));
    txtInfluentVSS->setText(NumberText::EntryForm(plant.InfluentVSSConc));
    txtMTCLiquid->setText(NumberText::EntryForm(plant.MTCLiquid));
    txtMTCGas->setText(NumberText::EntryForm(plant.MTCGas));
    setNumTanksText(QString::number(plant.NumberOfTanks));
    // Only a count the tank-count rule accepted opens tabs; tanks beyond it are not shown.
    const int count = std::min<int>(plant.NumberOfTanks, m_tankIndex + 1);

    for (int i = 0; i < count; ++i) {
        const TankRecord& tank = plant.Tanks[i];
        if (tank.Type == TankNotInUse)
            continue;
        if (i > 0)
            EnableTankTab(i);
        if (modTankTypes::IsLagoon(tank.Type))
            optTypeLagoon[i]->setChecked(true);
        else
            optTypeTank[i]->setChecked(true);
        txtArea[i]->setText(NumberText::EntryForm(tank.Area));
        txtDepth[i]->setText(NumberText::EntryForm(tank.Depth));
        if (tank.UseAeration) {
            chkAerationRate[i]->setValue(1);
            aerationRule(i);
            txtAerationRate[i]->setText(NumberText::EntryForm(tank.AerationRate));
        } else {
            chkAerationRate[i]->setValue(0);
            aerationRule(i);
            txtAerationRate[i]->clear();
        }
        txtFractBiosolids[i]->setText(NumberText::EntryForm(tank.BiosolidsFraction));
        if (tank.UseRecycle) {
            chkRecycle[i]->setValue(1);
            recycleRule(i);
            txtRecycleTotal[i]->setText(NumberText::EntryForm(tank.RecycleFlow));
        }
        if (tank.UseRemove) {
            chkRemove[i]->setValue(1);
            removeRule(i);
            txtRemoveTotal[i]->setText(NumberText::EntryForm(tank.RemoveFlow));
        }
        if (tank.SludgeConc != 0) {
            setEditAvailable(txtSludgeVSSConc[i], true);
            txtSludgeVSSConc[i]->setText(NumberText::EntryForm(tank.SludgeConc));
        } else {
            txtSludgeVSSConc[i]->clear();
            setEditAvailable(txtSludgeVSSConc[i], false);
            keepSludgeAvailable(i);
        }
        txtOutflow[i]->setText(NumberText::EntryForm(tank.OutflowVSSConc));
    }
    sstTanks->setCurrentIndex(0);
}

void frmTreatProp::ReadPlant(PlantRecord& plant)
{
    plant.Name = Ui::ss(cboSystemName->currentText());
    plant.InfluentFlow = NumberText::ReadEntry(txtInfluentTotal->text());
    plant.InfluentVSSConc = NumberText::ReadEntry(txtInfluentVSS->text());
    plant.MTCLiquid = NumberText::ReadEntry(txtMTCLiquid->text());
    plant.MTCGas = NumberText::ReadEntry(txtMTCGas->text());
    plant.NumberOfTanks = static_cast<std::uint8_t>(m_tankIndex + 1);

    bool primaryPassed = false;
    for (int i = 0; i <= m_tankIndex; ++i) {
        TankRecord& tank = plant.Tanks[i];
        const bool aerated = checked(chkAerationRate[i]);
        tank.Type =
            modTankTypes::DeriveTankType(optTypeLagoon[i]->isChecked(), aerated, primaryPassed);
        tank.Area = NumberText::ReadEntry(txtArea[i]->text());
        tank.Depth = NumberText::ReadEntry(txtDepth[i]->text());
        tank.OutflowVSSConc = NumberText::ReadEntry(txtOutflow[i]->text());
        tank.BiosolidsFraction = NumberText::ReadEntry(txtFractBiosolids[i]->text());
        tank.UseAeration = aerated ? VbTrue : VbFalse;
        tank.AerationRate = aerated ? NumberText::ReadEntry(txtAerationRate[i]->text()) : 0;
        const bool recycle = checked(chkRecycle[i]);
        tank.UseRecycle = recycle ? VbTrue : VbFalse;
        tank.RecycleFlow = recycle ? NumberText::ReadEntry(txtRecycleTotal[i]->text()) : 0;
        const bool remove = checked(chkRemove[i]);
        tank.UseRemove = remove ? VbTrue : VbFalse;
        tank.RemoveFlow = remove ? NumberText::ReadEntry(txtRemoveTotal[i]->text()) : 0;
        const float sludge = NumberText::ReadEntry(txtSludgeVSSConc[i]->text());
        if (sludge != 0) {
            setEditAvailable(txtSludgeVSSConc[i], true);
            tank.SludgeConc = sludge;
        } else {
            tank.SludgeConc = 0;
            setEditAvailable(txtSludgeVSSConc[i], false);
            keepSludgeAvailable(i);
        }
    }
    updateDatabaseButtons();
}

frmTreatProp::Entry frmTreatProp::CurrentEntry() const
{
    Entry entry;
    entry.name = cboSystemName->currentText();
    entry.numberOfTanks = cboNumTanks->currentText();
    entry.influentTotal = txtInfluentTotal->text();
    entry.influentVSS = txtInfluentVSS->text();
    entry.mtcLiquid = txtMTCLiquid->text();
    entry.mtcGas = txtMTCGas->text();
    for (int i = 0; i < TankSlots; ++i) {
        TankEntry& tank = entry.tanks[i];
        tank.lagoon = optTypeLagoon[i]->isChecked();
        tank.aeration = chkAerationRate[i]->Value();
        tank.recycle = chkRecycle[i]->Value();
        tank.remove = chkRemove[i]->Value();
        tank.area = txtArea[i]->text();
        tank.depth = txtDepth[i]->text();
        tank.fractBiosolids = txtFractBiosolids[i]->text();
        tank.sludge = txtSludgeVSSConc[i]->text();
        tank.outflow = txtOutflow[i]->text();
        tank.aerationRate = txtAerationRate[i]->text();
        tank.recycleFraction = txtRecycleTotal[i]->text();
        tank.removeFraction = txtRemoveTotal[i]->text();
    }
    return entry;
}

bool frmTreatProp::ErrorCheckFields()
{
    const MessageCatalogue& cat = m_context.messages.catalogue();
    MessageService& messages = m_context.messages;

    const QString name = cboSystemName->currentText();
    if (name.isEmpty() || name.trimmed().isEmpty()) {
        const bool blanks = !name.isEmpty();
        if (blanks)
            cboSystemName->setEditText(QString());
        Ui::setFieldLook(cboSystemName, Ui::FieldLook::Highlighted);
        messages.show(blanks ? cat.TitleInvalidEntry : cat.TitleIncompleteField,
                      blanks ? cat.MsgInvalidName : cat.MsgNotCompleted, cat.StyleWarning, this);
        cboSystemName->setFocus(Qt::OtherFocusReason);
        return true;
    }

    using modErrOps::CheckNumericField;
    if (CheckNumericField(txtInfluentTotal, true, true, false, messages) ||
        CheckNumericField(txtInfluentVSS, true, false, false, messages) ||
        CheckNumericField(txtMTCGas, true, false, false, messages) ||
        CheckNumericField(txtMTCLiquid, true, false, false, messages))
        return true;

    if (checkNumTanksText())
        return true;

    const int count = static_cast<int>(NumberText::ReadEntry(cboNumTanks->currentText()));
    for (int j = 0; j < count; ++j) {
        sstTanks->setCurrentIndex(j);
        if (CheckNumericField(txtArea[j], true, true, false, messages) ||
            CheckNumericField(txtDepth[j], true, true, false, messages) ||
            CheckNumericField(txtFractBiosolids[j], true, false, true, messages))
            return true;
        if (checked(chkRecycle[j]) || checked(chkRemove[j])) {
            keepSludgeAvailable(j);
            if (CheckNumericField(txtSludgeVSSConc[j], true, true, false, messages))
                return true;
        }
        if (CheckNumericField(txtOutflow[j], true, true, false, messages))
            return true;
        if (checked(chkAerationRate[j]) &&
            CheckNumericField(txtAerationRate[j], true, true, false, messages))
            return true;
        if (checked(chkRecycle[j]) &&
            CheckNumericField(txtRecycleTotal[j], true, true, true, messages))
            return true;
        if (checked(chkRemove[j]) &&
            CheckNumericField(txtRemoveTotal[j], true, true, true, messages))
            return true;
    }
    sstTanks->setCurrentIndex(0);
    return false;
}

// Compares PlantTableCopy with the table; -1 after reporting a failed database read.
int frmTreatProp::compareTableCopy()
{
    DbStatus status;
    const int result = modDBTreatOps::CompareSystem(m_db, tableCopy(), &status);
    if (!status.ok) {
        ShowDbFailure(m_context.messages, status, this);
        return -1;
    }
    return result;
}

void frmTreatProp::systemPicked(int index)
{
    DbStatus status;
    PlantRecord plant = modDBTreatOps::LoadSystem(m_db, cboSystemName->itemText(index), &status);
    if (!status.ok) {
        ShowDbFailure(m_context.messages, status, this);
        return;
    }
    tableCopy() = plant;
    ShowPlant(tableCopy());
}

void frmTreatProp::cmdOK_Click()
{
    if (ErrorCheckFields())
        return;
    // The question concerns the plant as last loaded or read for Save or Delete.
    if (compareTableCopy() != 0) {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        if (m_context.messages.show(cat.TitleNotInDatabase, cat.MsgContinueSimulation,
                                    cat.StyleQuestion, this) != AnswerOK)
            return;
    }
    PlantRecord& accepted = m_context.state.Dialogs.AcceptedPlant;
    modGeneral::ResetPlant(accepted);
    ReadPlant(accepted);
    modGeneral::ResetPlant(m_context.state.Plant);
    modGeneral::CopyPlantInputs(m_context.state.Plant, accepted);
    accept();
}

void frmTreatProp::reject()
{
    Reset(m_context.state);
    QDialog::reject();
}

void frmTreatProp::cmdNew_Click()
{
    if (compareTableCopy() != 0) {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        if (m_context.messages.show(cat.TitleNotInDatabase, cat.MsgContinueDelete,
                                    cat.StyleQuestion, this) != AnswerOK)
            return;
    }
    ClearForNewSystem();
}

void frmTreatProp::cmdSave_Click()
{
    if (ErrorCheckFields())
        return;
    ReadPlant(tableCopy());
    const int result = compareTableCopy();
    if (result < 0)
        return;
    std::string& pending = m_context.state.General.PendingDbAction;
    if (result == 0) {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        m_context.messages.show(cat.TitleAlreadyInDatabase, cat.MsgSelectionExists,
                                cat.StyleWarning, this);
        ShowPlant(tableCopy());
        return;
    }
    if (result == 2) {
        pending = "ADD";
        frmConfirmSystem confirm(m_context, m_db, *this, this);
        openWindow(confirm);
    } else {
        pending = "SAVE";
        frmDBMessSystem message(m_context, m_db, *this, this);
        openWindow(message);
    }
    Ui::setTitleGrey(m_title, false);
    if (pending == "Refresh Form")
        RefreshSystemList();
}

void frmTreatProp::cmdDelete_Click()
{
    std::string& pending = m_context.state.General.PendingDbAction;
    pending.clear();
    if (cboSystemName->currentText().isEmpty())
        return;
    // The confirmation shows as many tanks as the list names, so it must name 1, 2 or 3.
    if (checkNumTanksText())
        return;
    ReadPlant(tableCopy());
    const int result = compareTableCopy();
    if (result < 0)
        return;
    pending = result == 2   ? "Delete from Simulation"
              : result == 1 ? "Delete Changes - Return Original"
                            : "Delete from Database";
    Ui::setTitleGrey(m_title, true);
    frmConfirmSystem confirm(m_context, m_db, *this, this);
    openWindow(confirm);
    Ui::setTitleGrey(m_title, false);
}

void frmTreatProp::cmdHelp_Click()
{
    m_context.help(32, this, m_title);
}
