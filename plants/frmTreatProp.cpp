// SPDX-License-Identifier: GPL-3.0-or-later
#include "plants/frmTreatProp.h"

#include "core/NumberText.h"
#include "core/modGeneral.h"
#include "model/InputFields.h"
#include "model/modTankTypes.h"
#include "plants/PlantTableEntry.h"
#include "plants/TreatPropSupport.h"
#include "shell/DbWindows.h"
#include "shell/FieldCheck.h"
#include "shell/TabChain.h"
#include "shell/TolvaCheckBox.h"
#include "shell/UiBuilders.h"
#include "shell/frmOptionalInputs.h"
#include "shell/frmSources.h"
#include "store/DbSchema.h"
#include "store/modDBTreatOps.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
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

using Ui::indexed;

constexpr int FieldWidth = 96;
// Help topics of the dialog and of its database windows.
constexpr int HelpTopicDialog = 32;
// dbWindows() passes these two topics on as message first, confirmation second, the reverse of
// their order here. Keep the names and not the positions in mind when a topic is added.
constexpr int HelpTopicConfirmation = 35;
constexpr int HelpTopicDbMessage = 37;

// The object name is more than a label for tests or style: the constructor builds its Tab order
// from such names, so a field renamed here must also be renamed in that list. The caller places
// the field in a layout.
QLineEdit* makeField(const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setFixedWidth(FieldWidth);
    return field;
}

// Counts any value other than 0 as checked. recycleRule() and removeRule() are stricter: they open
// a field on exactly 1 and close it on exactly 0.
bool checked(const TolvaCheckBox* box)
{
    return box->Value() != 0;
}

// The name and number of tanks with their captions above them.
QGridLayout* makeNameRow(QWidget* parent, QWidget* name, QWidget* numberOfTanks)
{
    // Column 2 holds nothing and takes all the spare width, so the two lists stay at the left
    // however wide the tank tabs below make the window.
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("System Name"), parent), 0, 0);
    grid->addWidget(name, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Total number of tanks"), parent), 0, 1);
    grid->addWidget(numberOfTanks, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    return grid;
}

// The frames " Influent " (total flow, VSS) and " Mass Transfer Coefficients " (liquid, gas)
// side by side, each field with its caption and unit.
QHBoxLayout* makeInfluentFrames(QWidget* parent, const GeneralValues& general, QWidget* total,
                                QWidget* vss, QWidget* liquid, QWidget* gas)
{
    // Labels are created under the outer parent, but adding them to a grid that belongs to the box
    // moves them, and the fields, under the box. The box then owns them, and a recursive
    // findChildren() on the dialog still reaches the fields.
    auto frame = [parent](const QString& title, const QString& caption1, QWidget* value1,
                          const QString& unit1, const QString& caption2, QWidget* value2,
                          const QString& unit2) {
        auto* box = new QGroupBox(title, parent);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel(caption1, parent), 0, 0);
        grid->addWidget(value1, 0, 1);
        grid->addWidget(new QLabel(unit1, parent), 0, 2);
        grid->addWidget(new QLabel(caption2, parent), 1, 0);
        grid->addWidget(value2, 1, 1);
        grid->addWidget(new QLabel(unit2, parent), 1, 2);
        return box;
    };
    auto* row = new QHBoxLayout;
    row->addWidget(frame(QStringLiteral(" Influent "), QStringLiteral("Total Flow"), total,
                         CubicMetresPerHour(general), QStringLiteral("VSS Conc."), vss,
                         GramsPerCubicMetre(general)));
    row->addWidget(frame(QStringLiteral(" Mass Transfer Coefficients "),
                         QStringLiteral("Liquid Phase"), liquid, QStringLiteral("m/h"),
                         QStringLiteral("Gas Phase"), gas, QStringLiteral("m/h")));
    return row;
}

} // namespace

// The steps depend on their order. buildWindow() creates the widgets, buildArrowKeys() and the Tab
// chain then refer to them, and the lists are filled before RefreshSystemList() puts a plant on
// the form. From there on the widgets hold the entry, ReadPlant() turns it into a record and
// ShowPlant() does the reverse, while m_tankIndex, the tanks in use less one, decides which tabs
// are open.
frmTreatProp::frmTreatProp(AppContext& context, ModelDatabase& db, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db)
{
    buildWindow();
    buildArrowKeys();
    // Tab runs through the name row, the influent and coefficients, the tank shown, then the
    // buttons.
    QStringList tabs = {QStringLiteral("cboSystemName"),      QStringLiteral("cboNumTanks"),
                        QStringLiteral("txtInfluentTotal"),   QStringLiteral("txtInfluentVSS"),
                        QStringLiteral("txtMTCLiquid"),       QStringLiteral("txtMTCGas"),
                        QStringLiteral("qt_tabwidget_tabbar")};
    // The names of all the tank pages go into one chain. Qt's Tab key passes over widgets that are
    // hidden or disabled, so just the fields of the page in front, and of these the open ones,
    // take part.
    for (int i = 0; i < TankSlots; ++i) {
        for (const char* name :
             {"optTypeTank", "optTypeLagoon", "txtArea", "txtDepth", "txtFractBiosolids",
              "txtSludgeVSSConc", "txtOutflow", "chkAerationRate", "txtAerationRate", "chkRecycle",
              "txtRecycleTotal", "chkRemove", "txtRemoveTotal"})
            tabs << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
    }
    tabs << QStringLiteral("cmdNew") << QStringLiteral("cmdSave") << QStringLiteral("cmdDelete")
         << QStringLiteral("cmdOK") << QStringLiteral("cmdCancel") << QStringLiteral("cmdHelp");
    Ui::setTabChain(this, tabs);
    Ui::addNameCompleter(m_cboSystemName);

    // Loading: the number of tanks offers 1 to 3, the first three tabs start as plain tanks,
    // one tank is in use, and the two spare tabs stay hidden.
    m_cboNumTanks->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    for (int i = 0; i < 3; ++i)
        m_optTypeTank[i]->setChecked(true);
    setNumTanksText(QStringLiteral("1"));
    m_sstTanks->setTabVisible(3, false);
    m_sstTanks->setTabVisible(4, false);
    RefreshSystemList();
}

// Opens the dialog on one stored row outside the usual flow, with m_cmdOK hidden and the cancel
// button named Close. The constructor takes its plant from the shared table copy, so the row is
// lent to the dialog through that copy and the former contents are put back afterwards. A failed
// read is reported and opens nothing.
void frmTreatProp::EditStoredRow(AppContext& context, ModelDatabase& db, const QString& name,
                                 QWidget* parent, const std::function<void(frmTreatProp&)>& prepare)
{
    const auto stored = modDBTreatOps::LoadSystem(db, name);
    if (!context.messages.reportFailure(stored, parent))
        return;
    SimulationState& state = context.state;
    const PlantRecord tableCopy = state.General.PlantTableCopy;
    const PlantRecord accepted = state.Dialogs.AcceptedPlant;
    // The dialog opens on the table copy.
    state.General.PlantTableCopy = stored.value();
    {
        // The inner block destroys the dialog before the shared records are restored. The
        // constructor has already loaded the row when prepare runs, so prepare can work on a
        // filled form before exec() hands it to the user.
        frmTreatProp dialog(context, db, parent);
        dialog.m_cmdOK->hide();
        dialog.m_cmdCancel->setText(tr("&Close"));
        if (prepare)
            prepare(dialog);
        dialog.exec();
    }
    // Picking another plant, saving, deleting and closing all write to the table copy, and
    // accepting writes the accepted plant. Without these two lines the next ordinary opening would
    // start from the row edited here instead of the plant it left.
    state.General.PlantTableCopy = tableCopy;
    state.Dialogs.AcceptedPlant = accepted;
}

// Gives a reference into the application state, not a copy owned by the dialog. Whatever is
// assigned through it outlives this window and is what RefreshSystemList() shows at the next
// opening, as long as its name is not empty.
PlantRecord& frmTreatProp::tableCopy()
{
    return m_context.state.General.PlantTableCopy;
}

// Creates the widgets first and connects them last. The tank tabs must exist before the loop over
// the line edits near the end, because that loop reaches just the fields that have been made by
// then.
void frmTreatProp::buildWindow()
{
    setObjectName(QStringLiteral("frmTreatProp"));
    setWindowTitle(QStringLiteral("Treatment Plant Properties"));
    setModal(true);
    const GeneralValues& general = m_context.state.General;

    auto* outer = new QVBoxLayout(this);
    // The window takes the size its layout asks for and cannot be resized by the user.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_title = Ui::makeTitleStrip(QStringLiteral("Treatment Plant Properties"), this);
    outer->addWidget(m_title);

    // Name and number of tanks, influent and mass transfer coefficients.
    auto makeList = [this](const char* name) {
        auto* list = new QComboBox(this);
        list->setObjectName(QLatin1String(name));
        list->setEditable(true);
        // NoInsert keeps a typed name or number from becoming a list entry when Enter is pressed;
        // the name list is meant to mirror the database rows. Qt's built-in completer is removed
        // too. The constructor gives the name list another one later, while the tank-count list
        // stays without.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
        return list;
    };
    m_cboSystemName = makeList("cboSystemName");
    m_cboSystemName->setMinimumWidth(300);
    Ui::limitNameField(m_cboSystemName, [this] {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        m_context.messages.show(cat.TitleNameTooLong, cat.MsgNameCut, cat.StyleWarning, this);
    });
    m_cboNumTanks = makeList("cboNumTanks");
    m_cboNumTanks->setFixedWidth(70);
    outer->addLayout(makeNameRow(this, m_cboSystemName, m_cboNumTanks));
    m_txtInfluentTotal = makeField(QStringLiteral("txtInfluentTotal"), this);
    m_txtInfluentVSS = makeField(QStringLiteral("txtInfluentVSS"), this);
    m_txtMTCLiquid = makeField(QStringLiteral("txtMTCLiquid"), this);
    m_txtMTCGas = makeField(QStringLiteral("txtMTCGas"), this);
    outer->addLayout(makeInfluentFrames(this, general, m_txtInfluentTotal, m_txtInfluentVSS,
                                        m_txtMTCLiquid, m_txtMTCGas));

    // The five tank tabs.
    m_sstTanks = new QTabWidget(this);
    m_sstTanks->setObjectName(QStringLiteral("sstTanks"));
    for (int i = 0; i < TankSlots; ++i)
        m_sstTanks->addTab(buildTankTab(i), QStringLiteral("Tank %1").arg(i + 1));
    outer->addWidget(m_sstTanks);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    m_cmdOK = Ui::makeButton(QStringLiteral("cmdOK"), QStringLiteral("O&K"), this, true);
    m_cmdCancel = Ui::makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    m_cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), QStringLiteral("&Help"), this);
    m_cmdNew = Ui::makeButton(QStringLiteral("cmdNew"), QStringLiteral("&New System"), this);
    m_cmdSources =
        Ui::makeButton(QStringLiteral("cmdSources"), QStringLiteral("So&urces\u2026"), this);
    m_cmdConditions =
        Ui::makeButton(QStringLiteral("cmdConditions"), QStringLiteral("Condi&tions\u2026"), this);
    auto* dbFrame = new QGroupBox(QStringLiteral(" Database Operations "), this);
    auto* dbButtons = new QHBoxLayout(dbFrame);
    m_cmdSave = Ui::makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    m_cmdDelete = Ui::makeButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), this);
    dbButtons->addWidget(m_cmdSave);
    dbButtons->addWidget(m_cmdDelete);
    auto* mainButtons = new QVBoxLayout;
    auto* row1 = new QHBoxLayout;
    row1->addWidget(m_cmdOK);
    row1->addWidget(m_cmdCancel);
    row1->addWidget(m_cmdHelp);
    mainButtons->addStretch();
    mainButtons->addLayout(row1);
    buttons->addLayout(mainButtons);
    buttons->addStretch();
    auto* newColumn = new QVBoxLayout;
    newColumn->addStretch();
    newColumn->addWidget(m_cmdConditions);
    newColumn->addWidget(m_cmdSources);
    newColumn->addWidget(m_cmdNew);
    buttons->addLayout(newColumn);
    buttons->addWidget(dbFrame);
    outer->addLayout(buttons);

    // Every field and both lists return to the window background when their text changes.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        // An editable combo box contains a QLineEdit of its own, which findChildren() also
        // returns. Those two are skipped because their look is reset through the list's
        // editTextChanged signal.
        if (qobject_cast<QComboBox*>(field->parentWidget()))
            continue;
        connect(field, &QLineEdit::textChanged, field,
                [field] { Ui::setFieldLook(field, Ui::FieldLook::Normal); });
    }
    // editTextChanged fires for typing, for a pick and for setEditText() alike, so Save and Delete
    // follow the name however it came to change.
    connect(m_cboSystemName, &QComboBox::editTextChanged, this, [this] {
        Ui::setFieldLook(m_cboSystemName, Ui::FieldLook::Normal);
        updateDatabaseButtons();
    });
    connect(m_cboSystemName, &QComboBox::activated, this, &frmTreatProp::systemPicked);
    connect(m_cboNumTanks, &QComboBox::editTextChanged, this,
            [this] { Ui::setFieldLook(m_cboNumTanks, Ui::FieldLook::Normal); });
    // A pick from the list runs the tank-count rule; typing runs it and checks the text.
    connect(m_cboNumTanks, &QComboBox::activated, this, [this] { tankCountRule(); });
    // textEdited comes from the user's typing alone, not from text set by the program. That is why
    // setNumTanksText() has to run the same two steps itself, and why loading a plant does not run
    // them twice.
    connect(m_cboNumTanks->lineEdit(), &QLineEdit::textEdited, this, [this] {
        tankCountRule();
        checkNumTanksText();
    });
    m_cboSystemName->installEventFilter(this);
    m_cboSystemName->lineEdit()->installEventFilter(this);
    m_cboNumTanks->installEventFilter(this);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmTreatProp::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmTreatProp::reject);
    connect(m_cmdHelp, &QPushButton::clicked, this, &frmTreatProp::cmdHelp_Click);
    connect(m_cmdNew, &QPushButton::clicked, this, &frmTreatProp::cmdNew_Click);
    connect(m_cmdSources, &QPushButton::clicked, this, &frmTreatProp::cmdSources_Click);
    connect(m_cmdConditions, &QPushButton::clicked, this, &frmTreatProp::Conditions);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmTreatProp::cmdSave_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmTreatProp::cmdDelete_Click);
}

// Builds the page for tank i and stores its widgets in slot i of the member arrays, which the
// rules below index by the same i. The page starts without a parent; addTab() in buildWindow()
// makes the tab widget its owner.
QWidget* frmTreatProp::buildTankTab(int i)
{
    const GeneralValues& general = m_context.state.General;
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    // Left column: type, size, biosolids and outflow.
    auto* left = new QGridLayout;
    auto* typeFrame = new QGroupBox(QStringLiteral("Tank Type"), page);
    auto* typeLayout = new QHBoxLayout(typeFrame);
    m_optTypeTank[i] = new QRadioButton(QStringLiteral("Tank"), typeFrame);
    m_optTypeTank[i]->setObjectName(indexed("optTypeTank", i));
    m_optTypeLagoon[i] = new QRadioButton(QStringLiteral("Lagoon"), typeFrame);
    m_optTypeLagoon[i]->setObjectName(indexed("optTypeLagoon", i));
    // The group makes the two radio buttons exclusive: checking one unchecks the other, so
    // ReadPlant() needs to look at the lagoon button alone to know the choice.
    auto* group = new QButtonGroup(page);
    group->addButton(m_optTypeTank[i]);
    group->addButton(m_optTypeLagoon[i]);
    typeLayout->addWidget(m_optTypeTank[i]);
    typeLayout->addWidget(m_optTypeLagoon[i]);
    typeLayout->addStretch();
    left->addWidget(typeFrame, 0, 0, 1, 3);

    auto addRow = [page, left](int row, const QString& caption, QLineEdit* field,
                               const QString& unit) {
        left->addWidget(new QLabel(caption, page), row, 0);
        left->addWidget(field, row, 1);
        left->addWidget(new QLabel(unit, page), row, 2);
    };
    m_txtArea[i] = makeField(indexed("txtArea", i), page);
    m_txtDepth[i] = makeField(indexed("txtDepth", i), page);
    m_txtFractBiosolids[i] = makeField(indexed("txtFractBiosolids", i), page);
    m_txtSludgeVSSConc[i] = makeField(indexed("txtSludgeVSSConc", i), page);
    m_txtOutflow[i] = makeField(indexed("txtOutflow", i), page);
    addRow(1, QStringLiteral("Area"), m_txtArea[i], SquareMetres(general));
    addRow(2, QStringLiteral("Depth"), m_txtDepth[i], QStringLiteral("m"));
    addRow(3, QStringLiteral("Biomass fraction of VSS"), m_txtFractBiosolids[i], QString());
    addRow(4, QStringLiteral("Sludge VSS Conc."), m_txtSludgeVSSConc[i],
           GramsPerCubicMetre(general));
    addRow(5, QStringLiteral("Outflow -- (ML)VSS Conc."), m_txtOutflow[i],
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
        box->setFixedSize(box->sizeHint()); // the box and room for its focus rectangle
        return box;
    };
    // The caption is a separate label rather than the box's own text. Its mouse presses reach the
    // box through eventFilter(), which finds the tank by comparing label pointers.
    auto makeBoxLabel = [this, page](const char* name, int i, const QString& caption) {
        auto* label = new QLabel(caption, page);
        label->setObjectName(indexed(name, i));
        label->installEventFilter(this);
        return label;
    };
    m_chkAerationRate[i] = makeBox("chkAerationRate", i);
    m_chkRecycle[i] = makeBox("chkRecycle", i);
    m_chkRemove[i] = makeBox("chkRemove", i);
    m_lblAerationRate[i] = makeBoxLabel("lblAerationRate", i, QStringLiteral("Aeration Rate"));
    m_lblRecycle[i] = makeBoxLabel("lblRecycle", i, QStringLiteral("Recycled"));
    m_lblRemove[i] = makeBoxLabel("lblRemove", i, QStringLiteral("Removed"));
    m_txtAerationRate[i] = makeField(indexed("txtAerationRate", i), page);
    m_txtRecycleTotal[i] = makeField(indexed("txtRecycleTotal", i), page);
    m_txtRemoveTotal[i] = makeField(indexed("txtRemoveTotal", i), page);

    right->addWidget(m_chkAerationRate[i], 0, 0);
    right->addWidget(m_lblAerationRate[i], 0, 1);
    right->addWidget(m_txtAerationRate[i], 0, 2);
    right->addWidget(new QLabel(CubicMetresPerHour(general), page), 0, 3);
    right->setRowMinimumHeight(1, 8);
    right->addWidget(new QLabel(QStringLiteral("Fraction of Influent Flow"), page), 2, 2, 1, 2);
    right->addWidget(m_chkRecycle[i], 3, 0);
    right->addWidget(m_lblRecycle[i], 3, 1);
    right->addWidget(m_txtRecycleTotal[i], 3, 2);
    right->addWidget(m_chkRemove[i], 4, 0);
    right->addWidget(m_lblRemove[i], 4, 1);
    right->addWidget(m_txtRemoveTotal[i], 4, 2);
    right->setRowStretch(5, 1);
    layout->addLayout(right);
    layout->addStretch();

    // The lambdas capture i by value, since the parameter is gone by the time a box is clicked.
    // Code that sets a box itself calls the matching rule right after, so that the fields follow
    // the new value.
    connect(m_chkAerationRate[i], &TolvaCheckBox::Click, this, [this, i] { aerationRule(i); });
    connect(m_chkRecycle[i], &TolvaCheckBox::Click, this, [this, i] { recycleRule(i); });
    connect(m_chkRemove[i], &TolvaCheckBox::Click, this, [this, i] { removeRule(i); });
    return page;
}

// Needs the widgets of buildWindow(), since it takes their pointers as they are now. Within a tank
// the targets stay on the same page: from txtArea(2), up leads to optTypeLagoon(2) and down to
// txtDepth(2). Up from the first radio button leaves the page for the liquid coefficient, which
// the tabs share.
void frmTreatProp::buildArrowKeys()
{
    // The target takes the focus as by the Tab key (a field's text is selected), on its tab.
    auto add = [](QWidget* field, QWidget* up, QWidget* down) {
        Ui::setArrowFocus(field, up, down, Qt::TabFocusReason);
    };
    add(m_txtInfluentTotal, m_cboNumTanks, m_txtInfluentVSS);
    add(m_txtInfluentVSS, m_txtInfluentTotal, m_txtMTCGas);
    add(m_txtMTCLiquid, m_txtInfluentVSS, m_optTypeTank[0]);
    for (int i = 0; i < TankSlots; ++i) {
        add(m_optTypeTank[i], m_txtMTCLiquid, m_optTypeLagoon[i]);
        add(m_optTypeLagoon[i], m_optTypeTank[i], m_txtArea[i]);
        add(m_txtArea[i], m_optTypeLagoon[i], m_txtDepth[i]);
        add(m_txtDepth[i], m_txtArea[i], m_txtFractBiosolids[i]);
        add(m_txtSludgeVSSConc[i], m_txtFractBiosolids[i], m_txtOutflow[i]);
        add(m_txtAerationRate[i], m_txtOutflow[i], m_txtRecycleTotal[i]);
        add(m_txtRemoveTotal[i], m_txtRecycleTotal[i], m_cmdOK);
    }
}

bool frmTreatProp::eventFilter(QObject* watched, QEvent* event)
{
    // A click on a check box's label runs the box's rule without changing its value, and hands
    // the box the focus so that Space can tick it.
    if (event->type() == QEvent::MouseButtonPress) {
        // A box that is closed, such as Recycled on an aerated tank, gets no focus. Its rule still
        // runs, but with an unchanged value it merely confirms the state of the field.
        auto focusBox = [](TolvaCheckBox* box) {
            if (box->isEnabled())
                box->setFocus(Qt::MouseFocusReason);
        };
        for (int i = 0; i < TankSlots; ++i) {
            if (watched == m_lblAerationRate[i] && m_lblAerationRate[i]->isEnabled()) {
                aerationRule(i);
                focusBox(m_chkAerationRate[i]);
                return true;
            }
            if (watched == m_lblRecycle[i] && m_lblRecycle[i]->isEnabled()) {
                recycleRule(i);
                focusBox(m_chkRecycle[i]);
                return true;
            }
            if (watched == m_lblRemove[i] && m_lblRemove[i]->isEnabled()) {
                removeRule(i);
                focusBox(m_chkRemove[i]);
                return true;
            }
        }
    }
    // Enter in the name field is OK, as a click on it: the list does not load the stored plant
    // of a typed name first. A pick from the list or the completer still loads it.
    if (event->type() == QEvent::KeyPress && watched == m_cboSystemName->lineEdit()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QCompleter* completer = m_cboSystemName->completer();
        // While the drop-down list or the completer's popup is open, Enter picks the highlighted
        // entry, so the key must pass on to it. The completer is tested for null first because a
        // combo box may have none.
        const bool listOpen =
            m_cboSystemName->view()->isVisible() || (completer && completer->popup()->isVisible());
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !listOpen) {
            // Goes through the button, so cmdOK_Click() runs as for a mouse click and not at all
            // while the button is disabled. Returning true ends the key press here; passed on, it
            // would also reach the list's own handling of Enter.
            m_cmdOK->click();
            return true;
        }
    }
    // These steps watch the event without consuming it: the base class still receives the
    // FocusOut. Leaving the tank-count list removes its highlight even when the text was not
    // changed.
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_cboSystemName)
            updateDatabaseButtons();
        else if (watched == m_cboNumTanks)
            Ui::setFieldLook(m_cboNumTanks, Ui::FieldLook::Normal);
    }
    return QDialog::eventFilter(watched, event);
}

void frmTreatProp::changeEvent(QEvent* event)
{
    // ActivationChange comes both when the window gains and when it loses activation; the test
    // keeps the first. It happens, for instance, on the return from one of the dialog's child
    // windows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        updateDatabaseButtons();
    QDialog::changeEvent(event);
}

void frmTreatProp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Ui::centreOnScreen(this);
}

// Keeps the enabled state and the look in step, so a field that opens or closes by rule should go
// through here. The text is left alone: a closed field can still hold a number, and ReadPlant()
// stores 0 for a rate or fraction whose box is not checked.
void frmTreatProp::setEditAvailable(QLineEdit* field, bool available)
{
    field->setEnabled(available);
    Ui::setFieldLook(field, available ? Ui::FieldLook::Normal : Ui::FieldLook::Disabled);
}

// Changes whether the box can be clicked, not its value. A caller that closes a box for good sets
// it to 0 as well, otherwise a closed box would still count as checked in ReadPlant().
void frmTreatProp::setCheckAvailable(TolvaCheckBox* box, bool available)
{
    box->setEnabledState(available);
    box->setBackColor(available ? WindowBackground() : ButtonFace());
}

// The name alone decides, with no database read, so this is cheap enough to run on every change of
// the text. It runs again when the name list loses the focus, when the window becomes active and
// after a plant is read from the form.
void frmTreatProp::updateDatabaseButtons()
{
    // The protected plant is found by its name in any letter case, so no spelling of it offers
    // Save or Delete.
    const bool allowed = !IsProtectedPlantName(m_cboSystemName->currentText());
    m_cmdSave->setEnabled(allowed);
    m_cmdDelete->setEnabled(allowed);
}

void frmTreatProp::aerationRule(int i)
{
    if (checked(m_chkAerationRate[i])) {
        // An aerated tank neither recycles nor removes sludge.
        setEditAvailable(m_txtAerationRate[i], true);
        m_chkRecycle[i]->setValue(0);
        recycleRule(i);
        setCheckAvailable(m_chkRecycle[i], false);
        m_chkRemove[i]->setValue(0);
        removeRule(i);
        setCheckAvailable(m_chkRemove[i], false);
    } else {
        setEditAvailable(m_txtAerationRate[i], false);
        if (i > 0) // the first tank never recycles
            setCheckAvailable(m_chkRecycle[i], true);
        setCheckAvailable(m_chkRemove[i], true);
    }
}

// Opening also makes sure that the sludge concentration can be typed. Closing leaves that field as
// it is, because removal may still need it; ReadPlant() closes it later if its value is 0 and
// neither box is checked.
void frmTreatProp::recycleRule(int i)
{
    const int value = m_chkRecycle[i]->Value();
    if (value == 1) {
        setEditAvailable(m_txtRecycleTotal[i], true);
        keepSludgeAvailable(i);
    } else if (value == 0) {
        setEditAvailable(m_txtRecycleTotal[i], false);
    }
}

// Works as recycleRule() does, for the removed fraction. The two boxes do not exclude each other,
// so a tank may recycle and remove at once and share one sludge concentration.
void frmTreatProp::removeRule(int i)
{
    const int value = m_chkRemove[i]->Value();
    if (value == 1) {
        setEditAvailable(m_txtRemoveTotal[i], true);
        keepSludgeAvailable(i);
    } else if (value == 0) {
        setEditAvailable(m_txtRemoveTotal[i], false);
    }
}

// The sludge concentration is required while sludge is recycled or removed, so the field is
// open for typing whenever either box is checked on a tank in use.
void frmTreatProp::keepSludgeAvailable(int i)
{
    // Opens the field and never closes it. The first test keeps tanks out of use shut: with two
    // tanks m_tankIndex is 1, so a call for i = 2 does nothing. Callers that load a plant must
    // therefore set the tank count before they run the rules.
    if (i <= m_tankIndex && (checked(m_chkRecycle[i]) || checked(m_chkRemove[i])) &&
        !m_txtSludgeVSSConc[i]->isEnabled())
        setEditAvailable(m_txtSludgeVSSConc[i], true);
}

// Opens the page for tank i and derives the state of its boxes from the values they hold, so it
// can be repeated on a tank already in use without losing anything. The aeration, recycle and
// removal fields are not touched here; they follow their own rules.
void frmTreatProp::EnableTankTab(int i)
{
    m_sstTanks->setTabEnabled(i, true);
    m_optTypeTank[i]->setEnabled(true);
    m_optTypeLagoon[i]->setEnabled(true);
    for (QLineEdit* field : {m_txtArea[i], m_txtDepth[i], m_txtFractBiosolids[i], m_txtOutflow[i]})
        field->setEnabled(true);
    setEditAvailable(m_txtSludgeVSSConc[i], true);
    setCheckAvailable(m_chkAerationRate[i], true);
    // Recycled and Removed stay closed on an aerated tank; the first tank never recycles.
    const bool aerated = checked(m_chkAerationRate[i]);
    setCheckAvailable(m_chkRemove[i], !aerated);
    setCheckAvailable(m_chkRecycle[i], i > 0 && !aerated);
    m_sstTanks->setCurrentIndex(0);
}

// Takes tank i out of use and empties it, so numbers typed there are gone if the count is raised
// again. Nothing of a dropped tank can then come back unnoticed into a later entry.
void frmTreatProp::DisableTankTab(int i)
{
    m_sstTanks->setTabEnabled(i, false);
    m_optTypeTank[i]->setEnabled(false);
    m_optTypeLagoon[i]->setEnabled(false);
    for (QLineEdit* field :
         {m_txtArea[i], m_txtDepth[i], m_txtFractBiosolids[i], m_txtAerationRate[i],
          m_txtRecycleTotal[i], m_txtRemoveTotal[i], m_txtOutflow[i]}) {
        field->clear();
        field->setEnabled(false);
    }
    m_txtSludgeVSSConc[i]->clear();
    setEditAvailable(m_txtSludgeVSSConc[i], false);
    m_chkAerationRate[i]->setEnabledState(false);
    m_chkAerationRate[i]->setValue(0);
    // With the box at 0 this rule opens the Removed box, and Recycled too from the second tank on.
    // The lines that close those boxes must therefore come after it; moved above, they would be
    // undone.
    aerationRule(i);
    m_chkRecycle[i]->setEnabledState(false);
    m_chkRecycle[i]->setValue(0);
    recycleRule(i);
    m_chkRemove[i]->setEnabledState(false);
    m_chkRemove[i]->setValue(0);
    removeRule(i);
    m_sstTanks->setCurrentIndex(0);
}

// Brings the pages to the state of one empty plain tank, whatever was shown before. The tank-count
// list is not touched, so the caller has to set its text to match: ClearForNewSystem() does that
// just before the call, ShowPlant() after it.
void frmTreatProp::ResetTanks()
{
    m_sstTanks->setCurrentIndex(0);
    for (int i = TankSlots - 1; i >= 1; --i)
        DisableTankTab(i);
    m_optTypeTank[0]->setChecked(true);
    for (QLineEdit* field :
         {m_txtArea[0], m_txtDepth[0], m_txtFractBiosolids[0], m_txtSludgeVSSConc[0],
          m_txtOutflow[0], m_txtAerationRate[0], m_txtRecycleTotal[0], m_txtRemoveTotal[0]})
        field->clear();
    m_chkAerationRate[0]->setValue(0);
    aerationRule(0);
    m_chkRecycle[0]->setValue(0);
    recycleRule(0);
    m_chkRemove[0]->setValue(0);
    removeRule(0);
    // The first tank stays open while the others are disabled, so its special cases are set by
    // hand: no recycle, and a sludge field open for typing even if an earlier ReadPlant() closed
    // it over a zero.
    setCheckAvailable(m_chkRecycle[0], false);
    setEditAvailable(m_txtSludgeVSSConc[0], true);
    m_tankIndex = 0;
}

// Empties the form and the values that have no field on it, the descriptive texts and the optional
// conditions, which are taken from a default record. The shared table copy is not changed.
// Pressing New after this, or closing, still works from the plant held there.
void frmTreatProp::ClearForNewSystem()
{
    m_cboSystemName->setEditText(QString());
    modGeneral::CopyPlantTexts(m_texts, PlantRecord{});
    modGeneral::CopyOptionalInputs(m_conditions, PlantRecord{});
    for (QLineEdit* field : {m_txtInfluentTotal, m_txtInfluentVSS, m_txtMTCLiquid, m_txtMTCGas})
        field->clear();
    setNumTanksText(QStringLiteral("1"));
    ResetTanks();
    // An empty form is noted as if it were stored: it holds nothing to lose, so a plant picked
    // from the list right afterwards replaces it without a question.
    noteShownEntry(true);
}

// Takes the snapshot against which later changes are judged. systemPicked() uses the state, the
// name and the stored flag; reject() uses the texts. Call it last, after the form is filled
// completely, or the loading itself would look like a change by the user.
void frmTreatProp::noteShownEntry(bool stored)
{
    m_shownState = Ui::entryState(this, m_cboSystemName);
    m_shownName = m_cboSystemName->currentText();
    m_shownStored = stored;
    modGeneral::CopyPlantTexts(m_shownTexts, m_texts);
}

// The way for code to set the count. The rule opens or closes the tabs first; the check then shows
// its message if the text is not a valid count, which a stored record can also cause.
void frmTreatProp::setNumTanksText(const QString& text)
{
    m_cboNumTanks->setEditText(text);
    tankCountRule();
    checkNumTanksText();
}

// Moves from the present count to the one in the text by opening or closing just the tanks between
// them. From one tank to three, m_tankIndex is 0 and n is 3, so i runs over 0, 1 and 2; from three
// to one, i runs 2, then 1. It runs while the user types and shows no message.
void frmTreatProp::tankCountRule()
{
    // nearbyint() in its default mode rounds halves to the even neighbour, so 2.5 counts as 2
    // here. A number outside 1 to TankSlots leaves the tabs as they are, and a half-typed or
    // emptied field does not close tanks.
    const double number = std::nearbyint(NumberAtStart(m_cboNumTanks->currentText()));
    if (number < 1 || number > TankSlots)
        return;
    // The range test above must come before this conversion, since converting a double too large
    // for an int is undefined in C++.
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
    // Compares for exact equality and does not round: 2.5 is refused here although tankCountRule()
    // opens two tanks for it. Empty and wrong text get different messages. The bool has the sense
    // of ErrorCheckFields(), true for an error, so callers stop on true.
    const MessageCatalogue& cat = m_context.messages.catalogue();
    const QString text = m_cboNumTanks->currentText();
    QString title, message;
    double value = 0;
    if (text.trimmed().isEmpty()) {
        title = cat.TitleIncompleteField;
        message = cat.MsgNotCompleted;
    } else if (NumberText::CheckEntryText(text, InputFields::EntryRule::Any, &value) !=
                   NumberText::EntryCheck::Passed ||
               (value != 1 && value != 2 && value != 3)) {
        title = cat.TitleInvalidNumberOfTanks;
        message = cat.MsgNumberOfTanks;
    } else {
        return false;
    }
    Ui::setFieldLook(m_cboNumTanks, Ui::FieldLook::Highlighted);
    m_context.messages.show(title, message, cat.StyleWarning, this);
    // The focus is set after the message, since the message window takes it away while it is open.
    m_cboNumTanks->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmTreatProp::RefreshSystemList()
{
    const auto stored = modDBTreatOps::SystemNames(m_db);
    if (!stored.ok())
        m_context.messages.reportFailure(stored, this);
    const QStringList& names = stored.value();
    // The sorted copy is for display, while names keeps the database order that is needed below to
    // find the first stored plant. The stable sort leaves names that differ in letter case alone
    // in that order: alpha, Beta, ALPHA becomes alpha, ALPHA, Beta.
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_cboSystemName->clear();
    m_cboSystemName->addItems(sorted);

    // The form is filled from the first source that has something: the shared table copy, then the
    // first stored row, then an empty entry. After a save the copy holds the plant just written,
    // so refreshing the list keeps it on screen.
    if (!tableCopy().Name.empty()) {
        m_cboSystemName->setEditText(Ui::qs(tableCopy().Name));
        ShowPlant(tableCopy());
    } else if (!names.isEmpty()) {
        const auto first = modDBTreatOps::LoadSystem(m_db, names.first());
        if (!first.ok()) {
            m_context.messages.reportFailure(first, this);
            ClearForNewSystem();
        } else {
            // The row is also kept as the table copy, so that the comparison behind New refers to
            // the plant now on the form.
            tableCopy() = first.value();
            ShowPlant(tableCopy());
        }
    } else {
        ClearForNewSystem();
    }
    updateDatabaseButtons();
}

// Fills the form from a record, starting from emptied pages so that nothing of the previous plant
// stays in a tank the new one lacks. The order matters: reset, then the count, which sets
// m_tankIndex, then the tanks, whose sludge rule reads it.
void frmTreatProp::ShowPlant(const PlantRecord& plant)
{
    m_tankIndex = 0;
    ResetTanks();
    m_cboSystemName->setEditText(Ui::qs(plant.Name));
    modGeneral::CopyPlantTexts(m_texts, plant);
    modGeneral::CopyOptionalInputs(m_conditions, plant);
    m_txtInfluentTotal->setText(NumberText::EntryForm(plant.InfluentFlow));
    m_txtInfluentVSS->setText(NumberText::EntryForm(plant.InfluentVSSConc));
    m_txtMTCLiquid->setText(NumberText::EntryForm(plant.MTCLiquid));
    m_txtMTCGas->setText(NumberText::EntryForm(plant.MTCGas));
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
            m_optTypeLagoon[i]->setChecked(true);
        else
            m_optTypeTank[i]->setChecked(true);
        m_txtArea[i]->setText(NumberText::EntryForm(tank.Area));
        m_txtDepth[i]->setText(NumberText::EntryForm(tank.Depth));
        // Aeration comes before recycle and removal, because checking it resets both of those
        // boxes. Done after them, it would wipe flags already loaded. In each block the rule runs
        // before the text is set, so the field is open when it gets its number.
        if (tank.UseAeration) {
            m_chkAerationRate[i]->setValue(1);
            aerationRule(i);
            m_txtAerationRate[i]->setText(NumberText::EntryForm(tank.AerationRate));
        } else {
            m_chkAerationRate[i]->setValue(0);
            aerationRule(i);
            m_txtAerationRate[i]->clear();
        }
        m_txtFractBiosolids[i]->setText(NumberText::EntryForm(tank.BiosolidsFraction));
        if (tank.UseRecycle) {
            m_chkRecycle[i]->setValue(1);
            recycleRule(i);
            m_txtRecycleTotal[i]->setText(NumberText::EntryForm(tank.RecycleFlow));
        }
        if (tank.UseRemove) {
            m_chkRemove[i]->setValue(1);
            removeRule(i);
            m_txtRemoveTotal[i]->setText(NumberText::EntryForm(tank.RemoveFlow));
        }
        // This must follow both boxes. A concentration of 0 is shown as an empty, closed field,
        // but keepSludgeAvailable() opens it again when the tank recycles or removes, since a
        // value is then required.
        if (tank.SludgeConc != 0) {
            setEditAvailable(m_txtSludgeVSSConc[i], true);
            m_txtSludgeVSSConc[i]->setText(NumberText::EntryForm(tank.SludgeConc));
        } else {
            m_txtSludgeVSSConc[i]->clear();
            setEditAvailable(m_txtSludgeVSSConc[i], false);
            keepSludgeAvailable(i);
        }
        m_txtOutflow[i]->setText(NumberText::EntryForm(tank.OutflowVSSConc));
    }
    m_sstTanks->setCurrentIndex(0);
    // The form is read back and compared instead of the record passed in, because the form is what
    // a later OK or Save would use: numbers have been through their entry text, and tanks beyond
    // the accepted count are gone. A failed read gives an empty optional, which is unequal to Same
    // and so counts as not stored.
    PlantRecord shown;
    modGeneral::ResetPlant(shown);
    ReadPlant(shown);
    noteShownEntry(compareWithTable(shown) == StoredMatch::Same);
}

// Turns the form into a record without checking it; OK and Save run ErrorCheckFields() first.
// Tanks above m_tankIndex are left as the caller passed them, and NumberOfTanks tells how many
// count. It is not a pure read: it may open or close sludge fields and sets the database buttons.
void frmTreatProp::ReadPlant(PlantRecord& plant)
{
    plant.Name = Ui::ss(m_cboSystemName->currentText());
    modGeneral::CopyPlantTexts(plant, m_texts);
    modGeneral::CopyOptionalInputs(plant, m_conditions);
    plant.InfluentFlow = NumberText::ReadEntry(m_txtInfluentTotal->text());
    plant.InfluentVSSConc = NumberText::ReadEntry(m_txtInfluentVSS->text());
    plant.MTCLiquid = NumberText::ReadEntry(m_txtMTCLiquid->text());
    plant.MTCGas = NumberText::ReadEntry(m_txtMTCGas->text());
    plant.NumberOfTanks = static_cast<std::uint8_t>(m_tankIndex + 1);

    // Declared outside the loop so that it carries over from one tank to the next. The type
    // derived for a tank can thus depend on those before it, and the tanks must be visited in
    // order.
    bool primaryPassed = false;
    for (int i = 0; i <= m_tankIndex; ++i) {
        TankRecord& tank = plant.Tanks[i];
        const bool aerated = checked(m_chkAerationRate[i]);
        tank.Type =
            modTankTypes::DeriveTankType(m_optTypeLagoon[i]->isChecked(), aerated, primaryPassed);
        tank.Area = NumberText::ReadEntry(m_txtArea[i]->text());
        tank.Depth = NumberText::ReadEntry(m_txtDepth[i]->text());
        tank.OutflowVSSConc = NumberText::ReadEntry(m_txtOutflow[i]->text());
        tank.BiosolidsFraction = NumberText::ReadEntry(m_txtFractBiosolids[i]->text());
        tank.UseAeration = aerated ? VbTrue : VbFalse;
        // An unchecked box gives 0 whatever its closed field still shows. With Recycled unticked
        // over a text of 0.4, the record gets VbFalse and a flow of 0, so a leftover number
        // neither reaches the simulation nor makes the plant differ from its stored row.
        tank.AerationRate = aerated ? NumberText::ReadEntry(m_txtAerationRate[i]->text()) : 0;
        const bool recycle = checked(m_chkRecycle[i]);
        tank.UseRecycle = recycle ? VbTrue : VbFalse;
        tank.RecycleFlow = recycle ? NumberText::ReadEntry(m_txtRecycleTotal[i]->text()) : 0;
        const bool remove = checked(m_chkRemove[i]);
        tank.UseRemove = remove ? VbTrue : VbFalse;
        tank.RemoveFlow = remove ? NumberText::ReadEntry(m_txtRemoveTotal[i]->text()) : 0;
        const float sludge = NumberText::ReadEntry(m_txtSludgeVSSConc[i]->text());
        // An empty or zero concentration closes the field unless recycle or removal needs it, the
        // same state ShowPlant() gives it. The form therefore looks alike after reading and after
        // loading.
        if (sludge != 0) {
            setEditAvailable(m_txtSludgeVSSConc[i], true);
            tank.SludgeConc = sludge;
        } else {
            tank.SludgeConc = 0;
            setEditAvailable(m_txtSludgeVSSConc[i], false);
            keepSludgeAvailable(i);
        }
    }
    updateDatabaseButtons();
}

// Collects the entry as typed text for the database windows, where ReadPlant() yields numbers. It
// covers all the tank slots, not just those in use, and leaves it to the numberOfTanks text to say
// how many apply.
PlantEntryTexts frmTreatProp::EntryTexts() const
{
    PlantEntryTexts entry;
    entry.name = m_cboSystemName->currentText();
    entry.numberOfTanks = m_cboNumTanks->currentText();
    entry.influentTotal = m_txtInfluentTotal->text();
    entry.influentVSS = m_txtInfluentVSS->text();
    entry.mtcLiquid = m_txtMTCLiquid->text();
    entry.mtcGas = m_txtMTCGas->text();
    entry.location = Ui::qs(m_texts.Location);
    entry.notes = Ui::qs(m_texts.Notes);
    entry.source = Ui::qs(m_texts.Source);
    // One index serves both sides, so the conditions follow the order of PlantOptionalFields. A
    // condition without a value becomes an empty text and not 0, which would be a real temperature
    // or pH.
    for (std::size_t c = 0; c < InputFields::PlantOptionalFields.size(); ++c) {
        const OptionalSingle v =
            InputFields::OptionalIn(m_conditions, InputFields::PlantOptionalFields[c]);
        entry.conditions[c] = v ? NumberText::EntryForm(*v) : QString();
    }
    for (int i = 0; i < TankSlots; ++i) {
        TankEntryTexts& tank = entry.tanks[i];
        tank.lagoon = m_optTypeLagoon[i]->isChecked();
        tank.aeration = m_chkAerationRate[i]->Value();
        tank.recycle = m_chkRecycle[i]->Value();
        tank.remove = m_chkRemove[i]->Value();
        tank.area = m_txtArea[i]->text();
        tank.depth = m_txtDepth[i]->text();
        tank.fractBiosolids = m_txtFractBiosolids[i]->text();
        tank.sludge = m_txtSludgeVSSConc[i]->text();
        tank.outflow = m_txtOutflow[i]->text();
        tank.aerationRate = m_txtAerationRate[i]->text();
        tank.recycleFraction = m_txtRecycleTotal[i]->text();
        tank.removeFraction = m_txtRemoveTotal[i]->text();
    }
    return entry;
}

// Returns true when something is wrong. It stops at the first failing field, so the user gets one
// message at a time. The order is name, influent and coefficients, tank count, then tank by tank.
bool frmTreatProp::ErrorCheckFields()
{
    const MessageCatalogue& cat = m_context.messages.catalogue();
    MessageService& messages = m_context.messages;

    const QString name = m_cboSystemName->currentText();
    if (name.isEmpty() || name.trimmed().isEmpty()) {
        // Nothing typed and blanks alone are told apart: an empty name is reported as incomplete,
        // while a name of three spaces is reported as invalid and removed from the field, leaving
        // it ready for typing.
        const bool blanks = !name.isEmpty();
        if (blanks)
            m_cboSystemName->setEditText(QString());
        Ui::setFieldLook(m_cboSystemName, Ui::FieldLook::Highlighted);
        messages.show(blanks ? cat.TitleInvalidEntry : cat.TitleIncompleteField,
                      blanks ? cat.MsgInvalidName : cat.MsgNotCompleted, cat.StyleWarning, this);
        m_cboSystemName->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!modErrOps::TidyNameField(m_cboSystemName, messages))
        return true;

    // Each field under the entry rule of its input.
    using namespace InputFields;
    // Turns the sense round: CheckNumericField() is true for a good field, while this function
    // reports errors. The || chains below thus end at the first bad field, and the ones after it
    // are not examined.
    const auto fails = [&messages](QLineEdit* field, const Field& input) {
        return !modErrOps::CheckNumericField(field, input.rule, messages);
    };
    if (fails(m_txtInfluentTotal, PlantFields[PlantInfluentFlow]) ||
        fails(m_txtInfluentVSS, PlantFields[PlantInfluentVSSConc]) ||
        fails(m_txtMTCGas, PlantFields[PlantMTCGas]) ||
        fails(m_txtMTCLiquid, PlantFields[PlantMTCLiquid]))
        return true;

    // Has to come before the count is converted below. After it the text is known to be exactly 1,
    // 2 or 3, which bounds the loop and its array indexes.
    if (checkNumTanksText())
        return true;

    const int count = static_cast<int>(NumberText::ReadEntry(m_cboNumTanks->currentText()));
    for (int j = 0; j < count; ++j) {
        // Brings the tank to the front before its fields are checked. When one fails, the function
        // returns with that page still showing, so the user sees the field the message is about;
        // the first page comes back just when everything passed.
        m_sstTanks->setCurrentIndex(j);
        if (fails(m_txtArea[j], TankFields[TankArea]) ||
            fails(m_txtDepth[j], TankFields[TankDepth]) ||
            fails(m_txtFractBiosolids[j], TankFields[TankBiosolidsFraction]))
            return true;
        // The concentration is checked only for a tank that recycles or removes; otherwise it may
        // stay empty. The field is opened first, since a disabled one could not take the focus for
        // a correction. The rate and fractions below likewise count just when their box is
        // checked.
        if (checked(m_chkRecycle[j]) || checked(m_chkRemove[j])) {
            keepSludgeAvailable(j);
            if (fails(m_txtSludgeVSSConc[j], TankFields[TankSludgeConc]))
                return true;
        }
        if (fails(m_txtOutflow[j], TankFields[TankOutflowVSSConc]))
            return true;
        if (checked(m_chkAerationRate[j]) &&
            fails(m_txtAerationRate[j], TankFields[TankAerationRate]))
            return true;
        if (checked(m_chkRecycle[j]) && fails(m_txtRecycleTotal[j], TankFields[TankRecycleFlow]))
            return true;
        if (checked(m_chkRemove[j]) && fails(m_txtRemoveTotal[j], TankFields[TankRemoveFlow]))
            return true;
    }
    m_sstTanks->setCurrentIndex(0);
    return false;
}

// Compares a plant with the stored row of its name (letter case ignored); nothing after
// reporting a failed database read.
std::optional<StoredMatch> frmTreatProp::compareWithTable(const PlantRecord& plant)
{
    // Callers rely on how an empty optional compares: it is unequal to each StoredMatch value. OK
    // and New therefore ask the user after a failed read, as for a plant that is not stored, while
    // Save and Delete test for it and stop.
    const auto match = modDBTreatOps::CompareSystem(m_db, plant);
    if (!m_context.messages.reportFailure(match, this))
        return std::nullopt;
    return match.value();
}

// Concerns the shared table copy and not the fields on screen. Save and Delete call
// ReadPlant(tableCopy()) beforehand so that the two agree.
std::optional<StoredMatch> frmTreatProp::compareTableCopy()
{
    return compareWithTable(tableCopy());
}

void frmTreatProp::systemPicked(int index)
{
    if (index < 0)
        return;
    // Values the user changed, now or before (a plant shown that is not its stored row), are
    // replaced only when the user agrees; otherwise the name field returns to the name it showed.
    if (!Ui::mayLoadStored(m_context.messages, this, m_cboSystemName, index, m_shownStored,
                           m_shownState, m_shownName))
        return;
    // Taken from the list by index and not from the edit text, so the name is the entry that was
    // picked. The table copy is replaced only after the row has been read, and a failed read
    // leaves it as it was.
    const QString name = m_cboSystemName->itemText(index);
    const auto plant = modDBTreatOps::LoadSystem(m_db, name);
    if (!plant.ok()) {
        m_context.messages.reportFailure(plant, this);
        return;
    }
    // A name that several rows hold shows the first of them, and says so.
    int named = 0;
    // The list has one entry for each stored row, so counting equal entries counts the rows. The
    // comparison respects letter case: two entries "Plant A" give 2 and the message, whereas
    // "Plant A" and "plant a" give 1.
    for (int i = 0; i < m_cboSystemName->count(); ++i)
        named += m_cboSystemName->itemText(i) == name ? 1 : 0;
    if (named > 1)
        m_context.messages.show(
            windowTitle(), ModelDatabase::repeatedNameSentence(DbSchema::SystemsTable, name, named),
            StyleCodeWarning, this);
    tableCopy() = plant.value();
    ShowPlant(tableCopy());
}

// Accepts the entry in three steps: check the fields, ask if the plant is not its stored row, then
// write the shared state. Nothing in the application state is written before the last question is
// answered, so a refusal returns to the open form with the simulation unchanged.
void frmTreatProp::cmdOK_Click()
{
    if (ErrorCheckFields())
        return;
    // The question concerns the plant as displayed: a stored name typed over other values, or a
    // value changed after loading, is not the stored plant.
    PlantRecord shown;
    modGeneral::ResetPlant(shown);
    ReadPlant(shown);
    const bool stored = compareWithTable(shown) == StoredMatch::Same;
    if (!stored) {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        if (m_context.messages.show(cat.TitleNotInDatabase, cat.MsgContinueSimulation,
                                    cat.StyleQuestion, this) != AnswerOK)
            return;
    }
    m_context.state.General.PlantStored = stored;
    PlantRecord& accepted = m_context.state.Dialogs.AcceptedPlant;
    accepted = shown;
    // The next opening shows the plant in use.
    tableCopy() = shown;
    // The simulation's plant is cleared before the inputs are copied in, so nothing from the
    // former plant stays beside the new inputs. The descriptive record goes to AcceptedPlant and
    // the table copy above, which later openings use.
    modGeneral::ResetPlant(m_context.state.Plant);
    modGeneral::CopyPlantInputs(m_context.state.Plant, accepted);
    accept();
}

// Overrides QDialog's slot, so the Escape key and the window's close button come through here as
// well as Cancel. Returning early keeps the dialog open. Changed numbers do not raise the
// question; the loop below looks at the texts alone.
void frmTreatProp::reject()
{
    // Descriptive texts typed in this opening and not saved are dropped only when the user agrees.
    bool textsChanged = false;
    // f.plant is a pointer to a member, applied to both records, so a text field added to
    // PlantTextFields is compared without a change here. m_shownTexts is renewed whenever a plant
    // is shown, which includes the refresh after a save.
    for (const InputFields::TextField& f : InputFields::PlantTextFields)
        textsChanged = textsChanged || m_texts.*f.plant != m_shownTexts.*f.plant;
    if (textsChanged) {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        if (m_context.messages.show(cat.TitleUnsavedTexts, cat.MsgCloseUnsavedPlantTexts,
                                    cat.StyleQuestion, this) != AnswerOK)
            return;
    }
    // The plant in use stays: the next opening shows the last one accepted, or the table's first
    // one when none was.
    const PlantRecord& accepted = m_context.state.Dialogs.AcceptedPlant;
    // RefreshSystemList() reads this copy when the dialog is next built. Its test is whether the
    // name is empty, hence the reset in the case without an accepted plant.
    if (accepted.Name.empty())
        modGeneral::ResetPlant(tableCopy());
    else
        tableCopy() = accepted;
    QDialog::reject();
}

void frmTreatProp::cmdSources_Click()
{
    // The order of this list is the order in which the texts come back below: 0 is the location, 1
    // the source, 2 the notes. An entry moved here must be moved there too.
    std::vector<frmSources::Field> fields = {
        {QStringLiteral("&Location:"), QStringLiteral("txtLocation"), Ui::qs(m_texts.Location)},
        {QStringLiteral("Sou&rce:"), QStringLiteral("txtSource"), Ui::qs(m_texts.Source)},
        {QStringLiteral("&Notes:"), QStringLiteral("txtNotes"), Ui::qs(m_texts.Notes), true}};
    frmSources dialog(m_context, QStringLiteral("Treatment Plant Sources"),
                      QStringLiteral("Where the plant is, and where its data came from (for "
                                     "example \"design report 2019\" or \"typical values\")."),
                      fields, {}, this);
    Ui::setTitleGrey(m_title, true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    Ui::setTitleGrey(m_title, false);
    if (!accepted)
        return;
    const std::vector<QString> texts = dialog.texts();
    // The texts change in m_texts alone. They enter a record when ReadPlant() runs for OK, Save or
    // Delete, and until they are saved reject() asks before dropping them. Cancelling the sources
    // window leaves them as they were.
    m_texts.Location = Ui::ss(texts[0]);
    m_texts.Source = Ui::ss(texts[1]);
    m_texts.Notes = Ui::ss(texts[2]);
}

void frmTreatProp::Conditions()
{
    using namespace InputFields;
    const QString degrees =
        modGeneral::UnitSign(m_context.state.General.DegreeSign, u'\u00B0') + QStringLiteral("C");
    struct Shown {
        PlantOptionalColumn column;
        const char* caption;
        const char* objectName;
        QString unit;
    };
    // This table sets the order of the inputs in the window and, by the same index, where each
    // returned text goes. The column selects the field in PlantOptionalFields, so the rows may be
    // reordered without touching the code that stores the values.
    const Shown shown[] = {
        {PlantWaterTemperature, "&Water temperature", "txtWaterTemperature", degrees},
        {PlantPH, "&pH", "txtPH", QString()},
        {PlantBiodegradationTheta, "Biodegradation &theta", "txtBiodegradationTheta",
         QStringLiteral("per ") + degrees},
    };
    std::vector<frmOptionalInputs::Input> inputs;
    for (const Shown& s : shown) {
        const Field& f = PlantOptionalFields[s.column];
        const OptionalSingle value = OptionalIn(m_conditions, f);
        frmOptionalInputs::Input in =
            frmOptionalInputs::Input::of(f, value, s.caption, s.objectName, s.unit);
        inputs.push_back(in);
    }
    frmOptionalInputs dialog(
        m_context, QStringLiteral("Plant Conditions"),
        QStringLiteral("The mixed liquor's temperature and pH, and how biodegradation follows the "
                       "temperature. Every value may be left empty; an empty one stands for what "
                       "its field shows."),
        std::nullopt, inputs, {}, HelpTopicDialog, this);
    Ui::setTitleGrey(m_title, true);
    const bool accepted = openConditions(dialog) == QDialog::Accepted;
    Ui::setTitleGrey(m_title, false);
    if (!accepted)
        return;
    const std::vector<QString> texts = dialog.texts();
    // An empty text clears the value and does not store 0: with "7.2" for pH the record holds 7.2,
    // with "" it holds no pH at all. ReadEntry() is therefore not called for an empty text.
    for (std::size_t i = 0; i < texts.size(); ++i)
        OptionalIn(m_conditions, PlantOptionalFields[shown[i].column]) =
            texts[i].isEmpty() ? OptionalSingle() : OptionalSingle(NumberText::ReadEntry(texts[i]));
}

void frmTreatProp::cmdNew_Click()
{
    // A failed comparison gives an empty optional, which also differs from Same, so the user is
    // asked before anything is cleared even when the database could not be read.
    if (compareTableCopy() != StoredMatch::Same) {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        if (m_context.messages.show(cat.TitleNotInDatabase, cat.MsgContinueDelete,
                                    cat.StyleQuestion, this) != AnswerOK)
            return;
    }
    ClearForNewSystem();
}

// Saves in a fixed order: check, read the form into the table copy, compare with the stored row,
// then let the matching window do the work. The copy is written even if the user later cancels, so
// it holds the plant on screen and not the row last loaded.
void frmTreatProp::cmdSave_Click()
{
    if (ErrorCheckFields())
        return;
    ReadPlant(tableCopy());
    const std::optional<StoredMatch> match = compareTableCopy();
    // Without a comparison it is unknown whether the name is new or taken, and so whether to add
    // or to change a row. Nothing is written in that case; the failure has already been reported.
    if (!match)
        return;
    PlantTableEntry entry(m_context, m_db, EntryTexts());
    DbOutcome outcome;
    switch (*match) {
    // There is nothing to write. Showing the copy again puts the numbers in their standard text
    // form and renews the snapshot, so the form counts as unchanged and stored.
    case StoredMatch::Same: {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        m_context.messages.show(cat.TitleAlreadyInDatabase, cat.MsgSelectionExists,
                                cat.StyleWarning, this);
        ShowPlant(tableCopy());
        return;
    }
    case StoredMatch::Differs:
        outcome = dbWindows().changeOrRename(entry);
        break;
    case StoredMatch::NotStored:
        outcome = dbWindows().confirm(entry, DbAction::Add);
        break;
    }
    // The refresh rebuilds the list, in which a name may be new or changed, and shows the plant
    // again. If the window ended without doing anything, the form keeps what the user typed.
    if (outcome.done)
        RefreshSystemList();
}

// Asks for less than Save does: a name and a valid tank count, but no complete fields, so an
// unfinished entry can be dropped too. What the button does depends on how the form compares with
// the stored row.
void frmTreatProp::cmdDelete_Click()
{
    if (m_cboSystemName->currentText().isEmpty())
        return;
    // The confirmation shows as many tanks as the list names, so it must name 1, 2 or 3.
    if (checkNumTanksText())
        return;
    ReadPlant(tableCopy());
    const std::optional<StoredMatch> match = compareTableCopy();
    if (!match)
        return;
    PlantTableEntry entry(m_context, m_db, EntryTexts());
    // A plant loaded and then given another area compares as Differs, so the window offers
    // ReturnOriginal and not the deletion of the row. DeleteFromDatabase is reached only when the
    // form equals its stored row, and a name not in the table leads to DeleteFromSimulation.
    const DbAction action = *match == StoredMatch::NotStored ? DbAction::DeleteFromSimulation
                            : *match == StoredMatch::Differs ? DbAction::ReturnOriginal
                                                             : DbAction::DeleteFromDatabase;
    const DbOutcome outcome = dbWindows().confirm(entry, action);
    // Both flags are tested separately, and clearing comes first. The refresh may put a plant on
    // the form, which clearing afterwards would wipe out again.
    if (outcome.clearEntry)
        ClearForNewSystem();
    if (outcome.refreshList)
        RefreshSystemList();
}

// Makes a fresh helper for each use, bound to this dialog as parent and to its title strip.
// Callers use it within one expression and keep none.
DbWindows frmTreatProp::dbWindows()
{
    return DbWindows(m_context, openWindow, this, m_title,
                     {HelpTopicDbMessage, HelpTopicConfirmation});
}

void frmTreatProp::cmdHelp_Click()
{
    m_context.help(HelpTopicDialog, this, m_title);
}
