// SPDX-License-Identifier: GPL-3.0-or-later
#include "chemicals/frmChemProp.h"

#include "core/NumberText.h"
#include "core/modGeneral.h"
#include "model/InputFields.h"
#include "model/modFendraCalcs.h"
#include "model/modRecordCheck.h"
#include "shell/AppContext.h"
#include "shell/DbWindows.h"
#include "shell/FieldCheck.h"
#include "shell/TabChain.h"
#include "shell/TolvaCheckBox.h"
#include "shell/UiBuilders.h"
#include "shell/frmOptionalInputs.h"
#include "shell/frmSources.h"
#include "store/DbSchema.h"
#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using Ui::indexed;

namespace {

// A half-life of this many hours or more means no degradation in that tank type.
constexpr double NegligibleHalfLife = 1e11;
// Wide enough for the longest entry form of a single ("1.00E+11", "-0.123456"), narrow enough
// that the dialog fits an 800 by 600 screen without scrolling.
constexpr int FieldWidth = 96;
// Help topics of the dialog and of its database windows.
constexpr int HelpTopicDialog = 31;
constexpr int HelpTopicConfirmation = 34;
constexpr int HelpTopicDbMessage = 36;

QLineEdit* numberField(const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAlignment(Qt::AlignRight);
    field->setFixedWidth(FieldWidth);
    return field;
}

// A field equals a stored value when it reads as the same single; text that is not a number
// never equals one. (Comparing the number, not the raw text, keeps "1.00E+11" of a negligible
// half-life equal to its stored 1E+11.)
bool sameAsStored(const QLineEdit* field, float stored)
{
    double value = 0;
    if (NumberText::CheckEntryText(field->text(), InputFields::EntryRule::Any, &value) !=
        NumberText::EntryCheck::Passed)
        return false;
    return NumberText::EntryForm(static_cast<float>(value)) == NumberText::EntryForm(stored);
}

float read(const QLineEdit* field)
{
    return NumberText::ReadEntry(field->text());
}

// The message of a range rule that the dialog checks after the number's own check (the log Kow
// bounds, a Ready Test result over 100 %); nullptr for a rule without one.
const QString* rangeMessage(InputFields::EntryRule rule, const MessageCatalogue& cat)
{
    switch (rule) {
    case InputFields::EntryRule::LogKow:
        return &cat.MsgLogKowBounds;
    case InputFields::EntryRule::Percent:
        return &cat.MsgOver100;
    default:
        return nullptr;
    }
}

} // namespace

frmChemProp::frmChemProp(AppContext& context, ModelDatabase& db, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db)
{
    setObjectName(QStringLiteral("frmChemProp"));
    setWindowTitle(QStringLiteral("Chemical Properties"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    buildLayout();
    connectActions();
    setFixedSize(sizeHint());
    // Tab runs down the left column, then the biodegradation frame, the buttons last.
    Ui::setTabChain(this, {QStringLiteral("cboChemName"),
                           QStringLiteral("optChemType(1)"),
                           QStringLiteral("optChemType(2)"),
                           QStringLiteral("optChemType(3)"),
                           QStringLiteral("txtMolarMass"),
                           QStringLiteral("txtDataTempC"),
                           QStringLiteral("txtPartCoeff1(0)"),
                           QStringLiteral("txtPartCoeff1(1)"),
                           QStringLiteral("txtPartCoeff1(2)"),
                           QStringLiteral("txtPartCoeff2(0)"),
                           QStringLiteral("txtPartCoeff2(1)"),
                           QStringLiteral("txtPartCoeff3(0)"),
                           QStringLiteral("txtPartCoeff3(1)"),
                           QStringLiteral("optReadyTest(0)"),
                           QStringLiteral("txtReadyTestValue"),
                           QStringLiteral("optReadyTest(1)"),
                           QStringLiteral("txtHalfLife(0)"),
                           QStringLiteral("chkHalfLife(0)"),
                           QStringLiteral("txtHalfLife(1)"),
                           QStringLiteral("chkHalfLife(1)"),
                           QStringLiteral("txtHalfLife(2)"),
                           QStringLiteral("chkHalfLife(2)"),
                           QStringLiteral("txtHalfLife(3)"),
                           QStringLiteral("chkHalfLife(3)"),
                           QStringLiteral("txtHalfLife(4)"),
                           QStringLiteral("chkHalfLife(4)"),
                           QStringLiteral("cmdNew"),
                           QStringLiteral("cmdSave"),
                           QStringLiteral("cmdDelete"),
                           QStringLiteral("cmdOK"),
                           QStringLiteral("cmdCancel"),
                           QStringLiteral("cmdHelp")});
    Ui::addNameCompleter(m_cboChemName);
}

void frmChemProp::buildLayout()
{
    m_inputFields.assign(InputFields::ChemicalColumnCount, nullptr);
    m_title = Ui::makeTitleStrip(QStringLiteral("Chemical Properties"), this);

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(10);
    entry->setColumnStretch(3, 1);
    int row = 0;

    entry->addWidget(new QLabel(QStringLiteral("Chemical Name"), this), row, 0);
    m_cboChemName = new QComboBox(this);
    m_cboChemName->setObjectName(QStringLiteral("cboChemName"));
    m_cboChemName->setEditable(true);
    m_cboChemName->setInsertPolicy(QComboBox::NoInsert);
    m_cboChemName->setCompleter(nullptr); // the typed name stays exactly as typed
    m_cboChemName->setMinimumWidth(260);
    Ui::limitNameField(m_cboChemName, [this] {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        m_context.messages.show(cat.TitleNameTooLong, cat.MsgNameCut, cat.StyleWarning, this);
    });
    entry->addWidget(m_cboChemName, row++, 1, 1, 3);

    entry->addWidget(new QLabel(QStringLiteral("Chemical Type"), this), row, 0);
    auto* typeRow = new QHBoxLayout;
    m_typeGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < ChemicalTypes.size(); ++i) {
        const int type = StoredType(ChemicalTypes[i]);
        auto* option = new QRadioButton(QString::number(type), this);
        option->setObjectName(indexed("optChemType", type));
        m_typeGroup->addButton(option, type);
        m_optChemType[i] = option;
        typeRow->addWidget(option);
    }
    m_lblChemTypeValue = new QLabel(this);
    m_lblChemTypeValue->setObjectName(QStringLiteral("lblChemTypeValue"));
    m_lblChemTypeValue->setFrameShape(QFrame::Panel);
    m_lblChemTypeValue->setFrameShadow(QFrame::Sunken);
    m_lblChemTypeValue->setAlignment(Qt::AlignCenter);
    m_lblChemTypeValue->setFixedWidth(40);
    m_lblChemTypeValue->hide();
    typeRow->addWidget(m_lblChemTypeValue);
    typeRow->addStretch(1);
    entry->addLayout(typeRow, row++, 1, 1, 3);

    entry->addWidget(new QLabel(QStringLiteral("Molar Mass"), this), row, 0);
    m_txtMolarMass = numberField(QStringLiteral("txtMolarMass"), this);
    m_inputFields[InputFields::ChemMolarMass] = m_txtMolarMass;
    entry->addWidget(m_txtMolarMass, row, 1);
    entry->addWidget(new QLabel(QStringLiteral("g/mol"), this), row++, 2);

    entry->addWidget(new QLabel(QStringLiteral("Data Temperature"), this), row, 0);
    m_txtDataTempC = numberField(QStringLiteral("txtDataTempC"), this);
    m_inputFields[InputFields::ChemDataTemperature] = m_txtDataTempC;
    entry->addWidget(m_txtDataTempC, row, 1);
    entry->addWidget(
        new QLabel(modGeneral::UnitSign(m_context.state.General.DegreeSign, u'\u00B0') +
                       QStringLiteral("C"),
                   this),
        row++, 2);

    // The three partitioning frames share one place; only the current type's frame shows.
    const QString cubed = modGeneral::UnitSign(m_context.state.General.CubedSign, u'\u00B3');
    const QString dimensionless = QStringLiteral("Note: Partition Coefficients are dimensionless.");
    m_partFrames = new QStackedWidget(this);
    struct FieldSpec {
        const char* label;
        QString unit;
    };
    // A frame's fields hold the type's partitioning data (InputFields::TypeColumns), in order.
    auto makeFrame = [&](ChemicalType type, const QString& caption,
                         const std::vector<FieldSpec>& specs, QLineEdit** fields, bool note) {
        const int number = StoredType(type);
        const std::vector<InputFields::ChemicalColumn> columns = InputFields::TypeColumns(type);
        auto* frame = new QGroupBox(caption, m_partFrames);
        frame->setObjectName(QStringLiteral("fraPartCoeff%1").arg(number));
        auto* grid = new QGridLayout(frame);
        grid->setColumnStretch(3, 1);
        int r = 0;
        for (const FieldSpec& spec : specs) {
            grid->addWidget(new QLabel(QLatin1String(spec.label), frame), r, 0);
            fields[r] = numberField(QStringLiteral("txtPartCoeff%1(%2)").arg(number).arg(r), frame);
            m_inputFields[columns.at(std::size_t(r))] = fields[r];
            grid->addWidget(fields[r], r, 1);
            grid->addWidget(new QLabel(spec.unit, frame), r, 2);
            ++r;
        }
        if (note)
            grid->addWidget(new QLabel(dimensionless, frame), r++, 0, 1, 4);
        grid->setRowStretch(r, 1);
        m_fraPartCoeff[std::size_t(number - 1)] = frame;
        m_partFrames->addWidget(frame);
    };
    makeFrame(ChemicalType::Properties, QStringLiteral("Partitioning Data for Type 1"),
              {{"Water Solubility", QStringLiteral("g/m") + cubed},
               {"Vapour Pressure", QStringLiteral("Pa")},
               {"logKow", QString()}},
              m_txtPartCoeff1.data(), false);
    makeFrame(
        ChemicalType::RelativeToWater, QStringLiteral("Partition Coefficient Data for Type 2"),
        {{"Air-Water", QString()}, {"Solids-Water", QString()}}, m_txtPartCoeff2.data(), true);
    makeFrame(ChemicalType::RelativeToAir, QStringLiteral("Partition Coefficient Data for Type 3"),
              {{"Water-Air", QString()}, {"Solids-Air", QString()}}, m_txtPartCoeff3.data(), true);

    using Ui::makeButton;
    m_cmdNew = makeButton(QStringLiteral("cmdNew"), QStringLiteral("&New Chemical"), this);
    auto* database = new QGroupBox(QStringLiteral(" Database Operations "), this);
    database->setObjectName(QStringLiteral("fraDatabase"));
    auto* databaseRow = new QHBoxLayout(database);
    m_cmdSave = makeButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), database);
    m_cmdDelete = makeButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), database);
    databaseRow->addWidget(m_cmdSave);
    databaseRow->addWidget(m_cmdDelete);
    m_cmdOK = makeButton(QStringLiteral("cmdOK"), QStringLiteral("O&K"), this, true);
    m_cmdCancel = makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    m_cmdHelp = makeButton(QStringLiteral("cmdHelp"), QStringLiteral("&Help"), this);

    m_cmdSources = makeButton(QStringLiteral("cmdSources"), QStringLiteral("So&urces\u2026"), this);
    m_cmdConditions = makeButton(QStringLiteral("cmdConditions"),
                                 QStringLiteral("&Ionisation and temperature\u2026"), this);

    // The entry's optional inputs and its texts, each in a small dialog of its own.
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(m_cmdConditions);
    entryButtons->addWidget(m_cmdSources);
    entryButtons->addStretch(1);

    auto* tableButtons = new QHBoxLayout;
    tableButtons->addWidget(m_cmdNew, 0, Qt::AlignBottom);
    tableButtons->addWidget(database);
    tableButtons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(entry);
    left->addWidget(m_partFrames);
    left->addStretch(1);
    left->addLayout(entryButtons);
    left->addLayout(tableButtons);

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    body->addLayout(left);
    body->addWidget(buildBiodegradationFrame());

    auto* content = new QVBoxLayout;
    content->setSpacing(10);
    content->addLayout(body);
    Ui::addButtonRow(content, {m_cmdOK, m_cmdCancel, m_cmdHelp});

    Ui::setTitledLayout(this, m_title, content);
}

QGroupBox* frmChemProp::buildBiodegradationFrame()
{
    auto* frame = new QGroupBox(QStringLiteral(" Biodegradation "), this);
    frame->setObjectName(QStringLiteral("fraBiodegradation"));
    auto* grid = new QGridLayout(frame);
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(5, 1);
    int row = 0;

    m_optReadyTest[0] = new QRadioButton(QStringLiteral("'Ready Test' Results"), frame);
    m_optReadyTest[0]->setObjectName(indexed("optReadyTest", 0));
    grid->addWidget(m_optReadyTest[0], row, 0, 1, 2);
    m_txtReadyTestValue = numberField(QStringLiteral("txtReadyTestValue"), frame);
    m_inputFields[InputFields::ChemReadyTestValue] = m_txtReadyTestValue;
    grid->addWidget(m_txtReadyTestValue, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("%"), frame), row++, 3);

    grid->addWidget(new QLabel(QStringLiteral("Half-life estimates based on Ready Test, h"), frame),
                    row++, 1, 1, 5);
    const std::array<const char*, 5> estimateCaptions = {"Primary Clarifier", "Aeration Vessel",
                                                         "Settling Tank", "Aerated Lagoon",
                                                         "Facultative Lagoon"};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(QLatin1String(estimateCaptions[i]), frame), row, 1);
        auto* estimate = Ui::makeValueLabel(indexed("lblReadyTestHL", i), frame, FieldWidth);
        estimate->setFixedWidth(FieldWidth);
        m_lblReadyTestHL[i] = estimate;
        grid->addWidget(estimate, row++, 2);
    }
    grid->setRowMinimumHeight(row++, 10);

    m_optReadyTest[1] =
        new QRadioButton(QStringLiteral("Half-lives (h) at MLSS of 2000 mg/L"), frame);
    m_optReadyTest[1]->setObjectName(indexed("optReadyTest", 1));
    grid->addWidget(m_optReadyTest[1], row++, 0, 1, 6);
    auto* modes = new QButtonGroup(frame);
    modes->addButton(m_optReadyTest[0], 0);
    modes->addButton(m_optReadyTest[1], 1);

    const std::array<const char*, 5> halfLifeCaptions = {"Primary", "Aeration", "Settling",
                                                         "Aerated Lagoon", "Facultative Lagoon"};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(QLatin1String(halfLifeCaptions[i]), frame), row, 1);
        m_txtHalfLife[i] = numberField(indexed("txtHalfLife", i), frame);
        m_inputFields[std::size_t(InputFields::ChemHalfLife + i)] = m_txtHalfLife[i];
        grid->addWidget(m_txtHalfLife[i], row, 2);
        auto* box = new TolvaCheckBox(frame);
        box->setObjectName(indexed("chkHalfLife", i));
        box->setAppearance(1);
        box->setBackColor(palette().color(QPalette::Base));
        box->setForeColor(palette().color(QPalette::ButtonText));
        m_chkHalfLife[i] = box;
        grid->addWidget(box, row, 3, Qt::AlignCenter);
        auto* negligible = new QLabel(QStringLiteral("Negligible"), frame);
        negligible->setObjectName(indexed("lblHLNeg", i));
        m_lblHLNeg[i] = negligible;
        grid->addWidget(negligible, row++, 4);
    }
    grid->setRowStretch(row, 1);
    return frame;
}

void frmChemProp::connectActions()
{
    connect(m_cboChemName, &QComboBox::activated, this, &frmChemProp::pickName);
    connect(m_typeGroup, &QButtonGroup::idToggled, this, [this](int type, bool checked) {
        if (const std::optional<ChemicalType> chosen = ChemicalTypeOf(type); checked && chosen)
            showType(*chosen);
    });
    connect(m_optReadyTest[0], &QRadioButton::toggled, this,
            [this](bool checked) { setReadyTestMode(checked); });
    for (int i = 0; i < 5; ++i) {
        connect(m_txtHalfLife[i], &QLineEdit::textChanged, this, [this, i] { halfLifeChanged(i); });
        connect(m_chkHalfLife[i], &TolvaCheckBox::Click, this, [this, i] { negligibleClicked(i); });
        m_lblHLNeg[i]->installEventFilter(this);
    }
    connect(m_cmdNew, &QPushButton::clicked, this, &frmChemProp::NewChemical);
    connect(m_cmdSources, &QPushButton::clicked, this, &frmChemProp::Sources);
    connect(m_cmdConditions, &QPushButton::clicked, this, &frmChemProp::Conditions);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmChemProp::Save);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmChemProp::Delete);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmChemProp::OK);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmChemProp::Cancel);
    connect(m_cmdHelp, &QPushButton::clicked, this,
            [this] { m_context.help(HelpTopicDialog, this, m_title); });

    // Fields that take part in the arrow-key order.
    std::vector<QWidget*> arrowed = {m_txtMolarMass, m_txtDataTempC, m_txtReadyTestValue, m_cmdSave,
                                     m_cmdDelete};
    for (QLineEdit* field : m_txtPartCoeff1)
        arrowed.push_back(field);
    for (QLineEdit* field : m_txtPartCoeff2)
        arrowed.push_back(field);
    for (QLineEdit* field : m_txtPartCoeff3)
        arrowed.push_back(field);
    for (QLineEdit* field : m_txtHalfLife)
        arrowed.push_back(field);
    for (QWidget* widget : arrowed)
        Ui::setArrowFocus(widget, [this, widget](bool up) { return arrowTarget(widget, up); });
    // Leaving the Ready Test result shows its half-life estimates.
    m_txtReadyTestValue->installEventFilter(this);
    m_cboChemName->lineEdit()->installEventFilter(this);
}

void frmChemProp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Ui::centreOnScreen(this);

    // Opening: on the last accepted chemical when there is one, else on the table.
    m_savedHalfLives.fill(0);
    SimulationState& state = m_context.state;
    if (!state.Dialogs.AcceptedChemical.Name.empty())
        modGeneral::CopyChemicalInputs(state.General.WorkingChemical,
                                       state.Dialogs.AcceptedChemical);
    RefreshChemList();
}

void frmChemProp::EditStoredRow(AppContext& context, ModelDatabase& db, const QString& name,
                                QWidget* parent, const std::function<void(frmChemProp&)>& prepare)
{
    const auto stored = modDBChemOps::LoadChemical(db, name);
    if (!context.messages.reportFailure(stored, parent))
        return;
    SimulationState& state = context.state;
    const ChemicalRecord working = state.General.WorkingChemical;
    const ChemicalRecord accepted = state.Dialogs.AcceptedChemical;
    const TypeArray estimates = state.General.ReadyTestHalfLives;
    // The dialog opens on the working chemical when it has accepted none.
    modGeneral::ResetChemical(state.Dialogs.AcceptedChemical);
    state.General.WorkingChemical = stored.value();
    {
        frmChemProp dialog(context, db, parent);
        dialog.m_cmdOK->hide();
        dialog.m_cmdCancel->setText(tr("&Close"));
        if (prepare)
            prepare(dialog);
        dialog.exec();
    }
    state.General.WorkingChemical = working;
    state.Dialogs.AcceptedChemical = accepted;
    state.General.ReadyTestHalfLives = estimates;
}

void frmChemProp::RefreshChemList()
{
    m_cboChemName->clear();
    const auto stored = modDBChemOps::ChemicalNames(m_db);
    m_context.messages.reportFailure(stored, this);
    const QStringList& names = stored.value();
    m_cboChemName->addItems(names);

    ChemicalRecord& working = m_context.state.General.WorkingChemical;
    if (!working.Name.empty()) {
        m_cboChemName->setEditText(Ui::qs(working.Name));
        showRecord(working);
        return;
    }
    if (!names.isEmpty()) {
        const auto first = modDBChemOps::LoadChemical(m_db, names.front());
        if (m_context.messages.reportFailure(first, this) && !first.value().Name.empty()) {
            working = first.value();
            showRecord(working);
            return;
        }
    }
    clearForNew();
}

void frmChemProp::showRecord(const ChemicalRecord& chem)
{
    for (QRadioButton* option : m_optChemType)
        option->hide();
    m_lblChemTypeValue->show();

    m_cboChemName->setEditText(Ui::qs(chem.Name));
    modGeneral::CopyChemicalTexts(m_texts, chem);
    modGeneral::CopyOptionalInputs(m_optional, chem);

    if (const std::optional<ChemicalType> type = ChemicalTypeOf(chem.Type)) {
        m_lblChemTypeValue->setText(QString::number(chem.Type));
        // The hidden option follows the label, so that both always name the same type.
        m_typeGroup->button(chem.Type)->setChecked(true);
        showType(*type);
    }

    // Every input the chemical's type and biodegradation choice use, in its field; the fields of
    // the other biodegradation choice are emptied (those of another type keep their text).
    using namespace InputFields;
    const ChemicalChoice choice = ChoiceOf(chem);
    for (int c = 0; c < ChemicalColumnCount; ++c) {
        const Field& f = ChemicalFields[std::size_t(c)];
        QLineEdit* field = inputField(c);
        if (!field)
            continue;
        if (AppliesTo(f, choice))
            field->setText(NumberText::EntryForm(ValueIn(chem, f)));
        else if (f.biodegradation != Biodegradation::Either)
            field->clear();
    }
    const bool readyTest = *choice.readyTest;
    m_optReadyTest[readyTest ? 0 : 1]->setChecked(true);
    setReadyTestMode(readyTest);
    if (readyTest)
        showReadyTestEstimates(chem.ReadyTestValue);
    else
        clearReadyTestEstimates();
    noteShownEntry(compareWithTable() == StoredMatch::Same);
}

void frmChemProp::noteShownEntry(bool stored)
{
    m_shownState = Ui::entryState(this, m_cboChemName);
    m_shownName = m_cboChemName->currentText();
    m_shownStored = stored;
    modGeneral::CopyChemicalTexts(m_shownTexts, m_texts);
}

void frmChemProp::readInto(ChemicalRecord& chem) const
{
    chem.Name = Ui::ss(m_cboChemName->currentText());
    modGeneral::CopyChemicalTexts(chem, m_texts);
    modGeneral::CopyOptionalInputs(chem, m_optional);
    // With no type chosen, the type and its partitioning data stay as they are.
    using namespace InputFields;
    const ChemicalChoice choice{CurrentType(), readyTestMode()};
    if (choice.type)
        chem.Type = StoredType(*choice.type);
    chem.UseReadyTest = readyTestMode() ? VbTrue : VbFalse;
    for (int c = 0; c < ChemicalColumnCount; ++c) {
        const Field& f = ChemicalFields[std::size_t(c)];
        if (inputField(c) && AppliesTo(f, choice))
            ValueIn(chem, f) = read(inputField(c));
    }
    if (!readyTestMode())
        chem.ReadyTestValue = -1;
    // The optional inputs that the entry's type and dissociation do not use are not kept.
    const ChemicalChoice optional = ChoiceOf(chem);
    for (const Field& f : ChemicalOptionalFields) {
        if (AppliesTo(f, optional))
            continue;
        if (f.chemicalWhole)
            chem.*f.chemicalWhole = DissociationNeutral;
        else
            OptionalIn(chem, f).reset();
    }
}

bool frmChemProp::TypeOptionsShowing() const
{
    return !m_optChemType[0]->isHidden();
}

std::optional<ChemicalType> frmChemProp::CurrentType() const
{
    if (!TypeOptionsShowing()) {
        bool read = false;
        const int type = m_lblChemTypeValue->text().toInt(&read);
        return read ? ChemicalTypeOf(type) : std::nullopt;
    }
    return ChemicalTypeOf(m_typeGroup->checkedId());
}

void frmChemProp::showType(ChemicalType type)
{
    m_partFrames->setCurrentWidget(m_fraPartCoeff[std::size_t(StoredType(type) - 1)]);
    for (QLineEdit* field : partFields(type))
        Ui::setFieldLook(field, Ui::FieldLook::Normal);
}

bool frmChemProp::readyTestMode() const
{
    return m_optReadyTest[0]->isChecked();
}

void frmChemProp::setReadyTestMode(bool readyTest)
{
    const auto look = [](bool enabled) {
        return enabled ? Ui::FieldLook::Normal : Ui::FieldLook::Disabled;
    };
    m_txtReadyTestValue->setEnabled(readyTest);
    Ui::setFieldLook(m_txtReadyTestValue, look(readyTest));
    for (QLabel* estimate : m_lblReadyTestHL)
        estimate->setEnabled(readyTest);
    for (QLineEdit* field : m_txtHalfLife) {
        field->setEnabled(!readyTest);
        Ui::setFieldLook(field, look(!readyTest));
    }
    for (TolvaCheckBox* box : m_chkHalfLife)
        box->setEnabledState(!readyTest);
}

void frmChemProp::clearForNew()
{
    m_lblChemTypeValue->clear();
    m_lblChemTypeValue->hide();
    for (QRadioButton* option : m_optChemType)
        option->show();
    m_optChemType[0]->setChecked(true);
    showType(ChemicalTypes[0]);
    m_optReadyTest[1]->setChecked(true);
    setReadyTestMode(false);

    m_cboChemName->setEditText(QString());
    modGeneral::CopyChemicalTexts(m_texts, ChemicalRecord{});
    modGeneral::CopyOptionalInputs(m_optional, ChemicalRecord{});
    m_txtMolarMass->clear();
    m_txtDataTempC->clear();
    for (const ChemicalType type : ChemicalTypes)
        for (QLineEdit* field : partFields(type))
            field->clear();
    m_txtReadyTestValue->clear();
    clearReadyTestEstimates();
    for (int i = 0; i < 5; ++i) {
        m_txtHalfLife[i]->clear();
        m_chkHalfLife[i]->setValue(0);
    }
    noteShownEntry(true);
    m_cboChemName->setFocus(Qt::OtherFocusReason);
}

bool frmChemProp::isEmpty() const
{
    std::vector<const QLineEdit*> fields = {m_cboChemName->lineEdit(), m_txtMolarMass,
                                            m_txtDataTempC, m_txtReadyTestValue};
    for (const ChemicalType type : ChemicalTypes)
        for (QLineEdit* field : partFields(type))
            fields.push_back(field);
    for (QLineEdit* field : m_txtHalfLife)
        fields.push_back(field);
    for (const QLineEdit* field : fields)
        if (!field->text().isEmpty())
            return false;
    return true;
}

// How the entry compares with the row whose name equals its name in lower case; nothing when the
// table could not be read (already reported).
std::optional<StoredMatch> frmChemProp::compareWithTable()
{
    const auto found = modDBChemOps::FindChemicalFolded(m_db, m_cboChemName->currentText());
    if (!m_context.messages.reportFailure(found, this))
        return std::nullopt;
    const std::optional<ChemicalRecord>& stored = found.value();
    if (!stored)
        return StoredMatch::NotStored;

    // Each input the entry's type and biodegradation choice use, field against stored value.
    using namespace InputFields;
    const ChemicalChoice choice{CurrentType(), readyTestMode()};
    std::vector<std::pair<const QLineEdit*, float>> pairs;
    for (int c = 0; c < ChemicalColumnCount; ++c) {
        const Field& f = ChemicalFields[std::size_t(c)];
        if (inputField(c) && AppliesTo(f, choice))
            pairs.emplace_back(inputField(c), ValueIn(*stored, f));
    }
    for (const auto& [field, value] : pairs)
        if (!sameAsStored(field, value))
            return StoredMatch::Differs;
    // The optional inputs that the entry's type and dissociation use.
    ChemicalRecord entry = m_optional;
    if (choice.type)
        entry.Type = StoredType(*choice.type);
    const ChemicalChoice optional = ChoiceOf(entry);
    for (const Field& f : ChemicalOptionalFields) {
        if (!AppliesTo(f, optional))
            continue;
        const bool same = f.chemicalWhole ? entry.*f.chemicalWhole == (*stored).*f.chemicalWhole
                                          : OptionalIn(entry, f) == OptionalIn(*stored, f);
        if (!same)
            return StoredMatch::Differs;
    }
    // The descriptive texts of the file's layout: identity, notes and sources.
    for (const TextField* f : DbSchema::textColumnsAt(DbSchema::ChemicalTextColumns, m_db.layout()))
        if (m_texts.*f->chemical != (*stored).*f->chemical)
            return StoredMatch::Differs;
    return StoredMatch::Same;
}

bool frmChemProp::checkName()
{
    const MessageCatalogue& cat = m_context.messages.catalogue();
    QLineEdit* name = m_cboChemName->lineEdit();
    if (name->text().isEmpty()) {
        modErrOps::FailField(name, false, cat.TitleIncompleteField, cat.MsgNotCompleted,
                             m_context.messages);
        return false;
    }
    if (name->text().trimmed().isEmpty()) {
        modErrOps::FailField(name, true, cat.TitleInvalidEntry, cat.MsgInvalidName,
                             m_context.messages);
        return false;
    }
    return modErrOps::TidyNameField(m_cboChemName, m_context.messages);
}

// The entry check of Save and OK: field by field, stopping at the first failure.
bool frmChemProp::checkAllFields()
{
    MessageService& messages = m_context.messages;
    const MessageCatalogue& cat = messages.catalogue();
    // Each field under the entry rule of its input.
    using namespace InputFields;
    const auto fails = [&messages](QLineEdit* field, ChemicalColumn input) {
        return !modErrOps::CheckNumericField(field, ChemicalFields[input].rule, messages);
    };

    if (!checkName())
        return false;
    // Each input the type and biodegradation choice use, in column order: its entry rule, then
    // the range that the dialog checks with a message of its own.
    const ChemicalChoice choice{CurrentType(), readyTestMode()};
    for (int c = 0; c < ChemicalColumnCount; ++c) {
        const Field& f = ChemicalFields[std::size_t(c)];
        QLineEdit* field = inputField(c);
        if (!field || !AppliesTo(f, choice))
            continue;
        if (fails(field, ChemicalColumn(c)))
            return false;
        const QString* outside = rangeMessage(f.rule, cat);
        if (outside && !Follows(f.rule, read(field))) {
            modErrOps::FailField(field, false, cat.TitleOutsideBounds, *outside, messages);
            return false;
        }
    }
    // The estimates follow the checked value, also when the field was never left.
    if (readyTestMode())
        showReadyTestEstimates(read(m_txtReadyTestValue));
    return true;
}

void frmChemProp::pickName(int index)
{
    if (index < 0)
        return;
    // Values the user changed, now or before (an entry shown that is not its stored row), are
    // replaced only when the user agrees; otherwise the name field returns to the name it showed.
    if (!Ui::mayLoadStored(m_context.messages, this, m_cboChemName, index, m_shownStored,
                           m_shownState, m_shownName))
        return;
    const QString name = m_cboChemName->itemText(index);
    const auto picked = modDBChemOps::LoadChemical(m_db, name);
    if (!m_context.messages.reportFailure(picked, this))
        return;
    // A name that several rows hold shows the first of them, and says so.
    int named = 0;
    for (int i = 0; i < m_cboChemName->count(); ++i)
        named += m_cboChemName->itemText(i) == name ? 1 : 0;
    if (named > 1)
        m_context.messages.show(
            windowTitle(),
            ModelDatabase::repeatedNameSentence(DbSchema::ChemicalsTable, name, named),
            StyleCodeWarning, this);
    ChemicalRecord& working = m_context.state.General.WorkingChemical;
    working = picked.value();
    if (!working.Name.empty())
        showRecord(working);
}

void frmChemProp::showReadyTestEstimates(float readyTestValue)
{
    TypeArray& estimates = m_context.state.General.ReadyTestHalfLives;
    estimates = modFendraCalcs::ReadyTestRow(readyTestValue);
    for (int i = 0; i < 5; ++i)
        m_lblReadyTestHL[i]->setText(NumberText::FormatForDisplay(estimates[i]));
}

void frmChemProp::clearReadyTestEstimates()
{
    for (QLabel* estimate : m_lblReadyTestHL)
        estimate->clear();
}

// Leaving the Ready Test field checks it and shows the estimates. An empty field is left for
// the entry check of Save and OK, so that the user can still switch to half-lives or cancel.
void frmChemProp::readyTestLeft()
{
    if (!readyTestMode() || m_txtReadyTestValue->text().isEmpty() || m_checkingReadyTest)
        return;
    m_checkingReadyTest = true;
    MessageService& messages = m_context.messages;
    const InputFields::EntryRule rule =
        InputFields::ChemicalFields[InputFields::ChemReadyTestValue].rule;
    if (modErrOps::CheckNumericField(m_txtReadyTestValue, rule, messages)) {
        const float value = read(m_txtReadyTestValue);
        if (InputFields::Follows(rule, value)) {
            showReadyTestEstimates(value);
        } else {
            const MessageCatalogue& cat = messages.catalogue();
            modErrOps::FailField(m_txtReadyTestValue, false, cat.TitleOutsideBounds,
                                 *rangeMessage(rule, cat), messages);
        }
    }
    m_checkingReadyTest = false;
}

void frmChemProp::halfLifeChanged(int index)
{
    QLineEdit* field = m_txtHalfLife[index];
    double value = 0;
    const bool number = NumberText::CheckEntryText(field->text(), InputFields::EntryRule::Any,
                                                   &value) == NumberText::EntryCheck::Passed;
    if (number && value >= NegligibleHalfLife) {
        m_chkHalfLife[index]->setValue(1);
        const QString negligible = NumberText::FormatForDisplay(NegligibleHalfLife);
        if (field->text() != negligible)
            field->setText(negligible);
        return;
    }
    if (number)
        m_savedHalfLives[index] = static_cast<float>(value);
    m_chkHalfLife[index]->setValue(0);
}

void frmChemProp::negligibleClicked(int index)
{
    QLineEdit* field = m_txtHalfLife[index];
    if (m_chkHalfLife[index]->Value() == 1) {
        const float current = read(field);
        if (current < NegligibleHalfLife)
            m_savedHalfLives[index] = current;
        field->setText(NumberText::FormatForDisplay(NegligibleHalfLife));
        m_txtHalfLife[(index + 1) % 5]->setFocus(Qt::OtherFocusReason);
    } else {
        field->setText(NumberText::EntryForm(m_savedHalfLives[index]));
        field->setFocus(Qt::OtherFocusReason);
    }
}

void frmChemProp::Sources()
{
    using namespace InputFields;
    // The sources of the values that the chosen type and biodegradation choice use; the others
    // are kept as they are.
    const ChemicalChoice uses{CurrentType(), readyTestMode()};
    std::vector<frmSources::Field> fields;
    std::vector<const TextField*> shown;
    for (const TextField& f : ChemicalTextFields) {
        if (!UsesSource(uses, f))
            continue;
        const QString caption = f.sourceOf >= 0
                                    ? QStringLiteral("Source, ") + QLatin1String(f.label)
                                    : QString::fromLatin1(f.label);
        frmSources::Field field{
            caption + QLatin1Char(':'),
            QStringLiteral("txt") +
                QString::fromLatin1(f.column).remove(QLatin1Char('(')).remove(QLatin1Char(')')),
            Ui::qs(m_texts.*f.chemical)};
        field.multiline = &f == &ChemicalTextFields[ChemNotes];
        field.maxLength = &f == &ChemicalTextFields[ChemCAS] ? 12 : MaxTextLength;
        fields.push_back(field);
        shown.push_back(&f);
    }
    const auto check = [&shown](int index, const QString& text) -> QResult<> {
        if (shown[std::size_t(index)] != &ChemicalTextFields[ChemCAS])
            return {};
        if (const Result<> cas = modRecordCheck::CheckCas(Ui::ss(text.trimmed())); !cas)
            return QFailure{Ui::qs(cas.message())};
        return {};
    };
    frmSources dialog(m_context, QStringLiteral("Chemical Sources"),
                      QStringLiteral("What identifies the chemical, and where each of its values "
                                     "came from (for example \"measured, handbook p. 123\", "
                                     "\"estimated\" or \"default\")."),
                      fields, check, this);
    Ui::setTitleGrey(m_title, true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    Ui::setTitleGrey(m_title, false);
    if (!accepted)
        return;
    const std::vector<QString> texts = dialog.texts();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QString text = texts[i];
        if (shown[i] == &ChemicalTextFields[ChemCAS])
            text = text.trimmed();
        m_texts.*shown[i]->chemical = Ui::ss(text);
    }
}

void frmChemProp::Conditions()
{
    using namespace InputFields;
    const bool typeOne = CurrentType() == ChemicalType::Properties;
    const GeneralValues& general = m_context.state.General;
    const QString degrees =
        modGeneral::UnitSign(general.DegreeSign, u'\u00B0') + QStringLiteral("C");
    struct Shown {
        ChemicalOptionalColumn column;
        const char* caption;
        const char* objectName;
        QString unit;
    };
    const Shown shown[] = {
        {ChemPKa, "p&Ka", "txtPKa", QString()},
        {ChemIonLogDrop, "Ion &log drop", "txtIonLogDrop", QStringLiteral("log units")},
        {ChemSludgeKd, "Measured sludge &Kd", "txtSludgeKd", QStringLiteral("L/kg VSS")},
        {ChemHenryEnthalpy, "Henry's law &enthalpy", "txtHenryEnthalpy", QStringLiteral("kJ/mol")},
        {ChemBiodegradationTemperature, "&Biodegradation temperature",
         "txtBiodegradationTemperature", degrees},
    };
    std::vector<frmOptionalInputs::Input> inputs;
    for (const Shown& s : shown) {
        const Field& f = ChemicalOptionalFields[s.column];
        const OptionalSingle value = OptionalIn(m_optional, f);
        frmOptionalInputs::Input in =
            frmOptionalInputs::Input::of(f, value, s.caption, s.objectName, s.unit);
        in.enabled = !f.chemicalType || typeOne;
        in.ionised = f.ionised;
        in.required = f.rule == EntryRule::PKa;
        inputs.push_back(in);
    }
    const int kind =
        std::clamp<int>(m_optional.Dissociation, DissociationNeutral, DissociationBase);
    frmOptionalInputs dialog(
        m_context, QStringLiteral("Ionisation and Temperature"),
        QStringLiteral("Every value may be left empty; an empty one stands for what its field "
                       "shows. The computation takes the plant's water temperature and pH only "
                       "when the chemical or the plant gives one of these values."),
        frmOptionalInputs::Choice{
            QStringLiteral("&Dissociation"),
            QStringLiteral("cboDissociation"),
            {QStringLiteral("Neutral"), QStringLiteral("Acid"), QStringLiteral("Base")},
            kind,
            typeOne},
        inputs,
        QStringLiteral("Types 2 and 3 give their partition coefficients as apparent values at the "
                       "plant's pH: the dissociation, pKa, ion drop and measured Kd are for type 1 "
                       "chemicals only."),
        HelpTopicDialog, this);
    Ui::setTitleGrey(m_title, true);
    const bool accepted = openConditions(dialog) == QDialog::Accepted;
    Ui::setTitleGrey(m_title, false);
    if (!accepted)
        return;
    if (typeOne)
        m_optional.Dissociation = dialog.choice();
    const std::vector<QString> texts = dialog.texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Field& f = ChemicalOptionalFields[shown[i].column];
        OptionalIn(m_optional, f) =
            texts[i].isEmpty() ? OptionalSingle() : OptionalSingle(NumberText::ReadEntry(texts[i]));
    }
}

ChemEntryTexts frmChemProp::EntryTexts() const
{
    ChemEntryTexts texts;
    for (const auto& f : InputFields::ChemicalTextFields)
        texts.Descriptive.push_back(Ui::qs(m_texts.*f.chemical));
    for (const auto& f : InputFields::ChemicalOptionalFields) {
        if (f.chemicalWhole) {
            const std::int32_t kind = m_optional.*f.chemicalWhole;
            texts.Optional.push_back(kind == DissociationNeutral ? QString()
                                                                 : QString::number(kind));
        } else {
            const OptionalSingle v = InputFields::OptionalIn(m_optional, f);
            texts.Optional.push_back(v ? NumberText::EntryForm(*v) : QString());
        }
    }
    texts.Name = m_cboChemName->currentText();
    if (TypeOptionsShowing()) {
        const int checked = m_typeGroup->checkedId();
        texts.Type = checked >= 1 ? QString::number(checked) : QString();
    } else {
        texts.Type = m_lblChemTypeValue->text();
    }
    texts.MolarMass = m_txtMolarMass->text();
    texts.DataTemperature = m_txtDataTempC->text();
    for (QLineEdit* field : partFields(ChemicalTypeOf(texts.Type.toInt())))
        texts.PartCoeffs.push_back(field->text());
    texts.ReadyTestMode = readyTestMode();
    texts.ReadyTestValue = m_txtReadyTestValue->text();
    for (int i = 0; i < 5; ++i) {
        texts.ReadyTestEstimates[i] = m_lblReadyTestHL[i]->text();
        texts.HalfLives[i] = m_txtHalfLife[i]->text();
    }
    return texts;
}

QLineEdit* frmChemProp::inputField(int column) const
{
    return m_inputFields[std::size_t(column)];
}

std::vector<QLineEdit*> frmChemProp::partFields(std::optional<ChemicalType> type) const
{
    std::vector<QLineEdit*> fields;
    if (type)
        for (const InputFields::ChemicalColumn c : InputFields::TypeColumns(*type))
            fields.push_back(inputField(c));
    return fields;
}

DbWindows frmChemProp::dbWindows()
{
    return DbWindows(m_context, openWindow, this, m_title,
                     {HelpTopicDbMessage, HelpTopicConfirmation});
}

void frmChemProp::NewChemical()
{
    if (isEmpty())
        return;
    if (compareWithTable() != StoredMatch::Same) {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        if (m_context.messages.show(cat.TitleNotInDatabase, cat.MsgContinueDelete,
                                    cat.StyleQuestion, this) != AnswerOK)
            return;
    }
    clearForNew();
}

void frmChemProp::Save()
{
    if (!checkAllFields())
        return;
    SimulationState& state = m_context.state;
    readInto(state.General.WorkingChemical);
    const std::optional<StoredMatch> match = compareWithTable();
    if (!match)
        return;
    ChemTableEntry entry(m_context, m_db, EntryTexts());
    DbOutcome outcome;
    switch (*match) {
    case StoredMatch::NotStored:
        outcome = dbWindows().confirm(entry, DbAction::Add);
        break;
    case StoredMatch::Differs:
        outcome = dbWindows().changeOrRename(entry);
        break;
    case StoredMatch::Same: {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        m_context.messages.show(cat.TitleAlreadyInDatabase, cat.MsgSelectionExists, StylePlain,
                                this);
        break;
    }
    }
    if (outcome.done) {
        RefreshChemList();
        showRecord(state.General.WorkingChemical);
    }
}

void frmChemProp::Delete()
{
    const MessageCatalogue& cat = m_context.messages.catalogue();
    if (m_cboChemName->currentText().isEmpty()) {
        m_context.messages.show(cat.TitleNoSelection, cat.MsgNoSelection, cat.StyleWarning, this);
        return;
    }
    SimulationState& state = m_context.state;
    ChemicalRecord& working = state.General.WorkingChemical;
    readInto(working);
    const std::optional<StoredMatch> match = compareWithTable();
    if (!match)
        return;
    ChemTableEntry entry(m_context, m_db, EntryTexts());
    switch (*match) {
    case StoredMatch::NotStored:
        if (m_context.messages.show(cat.TitleNotInDatabase, cat.MsgContinueDelete,
                                    cat.StyleQuestion, this) == AnswerOK) {
            clearForNew();
            working.Name.clear();
        }
        break;
    case StoredMatch::Differs:
        if (dbWindows().confirm(entry, DbAction::ReturnOriginal).refreshList)
            RefreshChemList();
        showRecord(working);
        break;
    case StoredMatch::Same:
        // Whether or not the deletion was confirmed, the dialog moves to the first stored
        // chemical (or is cleared when none is left).
        dbWindows().confirm(entry, DbAction::DeleteFromDatabase);
        working.Name.clear();
        RefreshChemList();
        break;
    }
}

void frmChemProp::OK()
{
    if (!checkAllFields())
        return;
    const bool stored = compareWithTable() == StoredMatch::Same;
    if (!stored) {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        if (m_context.messages.show(cat.TitleNotInDatabase, cat.MsgContinueSimulation,
                                    cat.StyleQuestion, this) != AnswerOK)
            return;
    }
    SimulationState& state = m_context.state;
    state.General.ChemicalStored = stored;
    modGeneral::ResetChemical(state.Dialogs.AcceptedChemical);
    readInto(state.Dialogs.AcceptedChemical);
    modGeneral::ResetChemical(state.Chemical);
    modGeneral::CopyChemicalInputs(state.Chemical, state.Dialogs.AcceptedChemical);
    if (TypeOptionsShowing()) {
        m_lblChemTypeValue->setText(QString::number(m_typeGroup->checkedId()));
        for (QRadioButton* option : m_optChemType)
            option->hide();
        m_lblChemTypeValue->show();
    }
    accept();
}

void frmChemProp::Cancel()
{
    reject();
}

void frmChemProp::reject()
{
    // Descriptive texts typed in this opening and not saved are dropped only when the user agrees.
    bool textsChanged = false;
    for (const InputFields::TextField& f : InputFields::ChemicalTextFields)
        textsChanged = textsChanged || m_texts.*f.chemical != m_shownTexts.*f.chemical;
    if (textsChanged) {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        if (m_context.messages.show(cat.TitleUnsavedTexts, cat.MsgCloseUnsavedTexts,
                                    cat.StyleQuestion, this) != AnswerOK)
            return;
    }
    // The chemical in use stays: the next opening shows the last one accepted, or the table's
    // first one when none was.
    SimulationState& state = m_context.state;
    modGeneral::ResetChemical(state.General.WorkingChemical);
    if (!state.Dialogs.AcceptedChemical.Name.empty())
        modGeneral::CopyChemicalInputs(state.General.WorkingChemical,
                                       state.Dialogs.AcceptedChemical);
    QDialog::reject();
}

QWidget* frmChemProp::arrowTarget(QWidget* from, bool up) const
{
    const std::vector<QLineEdit*> part = partFields(CurrentType());
    QWidget* firstPart = part.empty() ? nullptr : part.front();
    QWidget* lastPart = part.empty() ? nullptr : part.back();

    if (from == m_txtMolarMass)
        return up ? (TypeOptionsShowing() ? static_cast<QWidget*>(m_optChemType[1]) : nullptr)
                  : m_txtDataTempC;
    if (from == m_txtDataTempC)
        return up ? static_cast<QWidget*>(m_txtMolarMass) : firstPart;
    for (std::size_t k = 0; k < part.size(); ++k) {
        if (from != part[k])
            continue;
        if (up)
            return k > 0 ? static_cast<QWidget*>(part[k - 1]) : m_txtDataTempC;
        return k + 1 < part.size() ? static_cast<QWidget*>(part[k + 1]) : m_optReadyTest[0];
    }
    if (from == m_txtReadyTestValue)
        return up ? lastPart : m_cmdSave;
    for (int i = 0; i < 5; ++i) {
        if (from != m_txtHalfLife[i])
            continue;
        if (up)
            return i > 0 ? static_cast<QWidget*>(m_txtHalfLife[i - 1]) : lastPart;
        return i < 4 ? static_cast<QWidget*>(m_txtHalfLife[i + 1]) : m_cmdSave;
    }
    if (from == m_cmdSave) {
        if (up)
            return readyTestMode() ? static_cast<QWidget*>(m_txtReadyTestValue) : m_txtHalfLife[4];
        return m_cmdDelete;
    }
    if (from == m_cmdDelete)
        return up ? static_cast<QWidget*>(m_cmdSave) : m_cmdOK;
    return nullptr;
}

bool frmChemProp::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Enter in the name field is OK, as a click on it: the list does not load the stored
        // chemical of a typed name first. A pick from the list or the completer still loads it.
        if (watched != m_cboChemName->lineEdit())
            break;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QCompleter* completer = m_cboChemName->completer();
        const bool listOpen =
            m_cboChemName->view()->isVisible() || (completer && completer->popup()->isVisible());
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !listOpen) {
            m_cmdOK->click();
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        if (watched != m_txtReadyTestValue || !isVisible())
            break;
        // Only a move of the user's, not a message box or another window taking the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
            reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason ||
            reason == Qt::OtherFocusReason)
            readyTestLeft();
        break;
    }
    case QEvent::MouseButtonPress:
        for (int i = 0; i < 5; ++i) {
            if (watched == m_lblHLNeg[i]) {
                m_chkHalfLife[i]->click();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
