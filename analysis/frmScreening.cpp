// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/frmScreening.h"

#include "analysis/AnalysisWorker.h"
#include "analysis/NameChecklist.h"
#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "core/AssessmentText.h"
#include "core/NumberText.h"
#include "core/modErrOps.h"
#include "core/modFileWriter.h"
#include "core/modGeneral.h"
#include "shell/AppContext.h"
#include "shell/CheckedSave.h"
#include "shell/DilutionBox.h"
#include "shell/FieldCheck.h"
#include "shell/FileChoice.h"
#include "shell/GridBuilders.h"
#include "shell/UiBuilders.h"
#include "store/ModelDatabase.h"
#include "store/StoredInputs.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int HelpTopicScreening = 45;

// The columns of the results table: the batch file's columns with the window's captions, the
// unit on a second line so that every heading reads whole in a narrow column. "u" stands for
// the micro sign.
const char* const Headings[] = {"Chemical",
                                "Plant",
                                "Status",
                                "Biodegradation\n%",
                                "Volatilization\n%",
                                "Sludge Removal\n%",
                                "Effluent\n%",
                                "Total Removed\n%",
                                "Effluent\ng/h",
                                "Effluent\nug/L",
                                "Sludge Solids\nmg/kg VSS",
                                "Wasted Sludge\nmg/kg VSS",
                                "Receiving Water\nug/L"};
constexpr int FirstValueColumn = 3;
constexpr int FirstFigureColumn = FirstValueColumn + Analysis::ResultCount;
constexpr int ColumnCount = FirstFigureColumn + Analysis::FigureCount;
static_assert(std::size(Headings) == ColumnCount);

// A cell that sorts by its number; empty cells (failed pairs) sort below every number.
class NumberItem : public QTableWidgetItem {
public:
    NumberItem(const QString& text, double value, bool hasValue)
        : QTableWidgetItem(text), m_value(value), m_hasValue(hasValue)
    {
        setTextAlignment(Grids::ValueAlign);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        const auto* o = dynamic_cast<const NumberItem*>(&other);
        if (!o)
            return QTableWidgetItem::operator<(other);
        if (m_hasValue != o->m_hasValue)
            return !m_hasValue;
        return m_value < o->m_value;
    }

private:
    double m_value;
    bool m_hasValue;
};

constexpr int PairRole = Qt::UserRole + 1;

QListView* makeCheckList(const QString& name, NameChecklist* names, QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setObjectName(name);
    list->setMinimumHeight(120);
    // Rows of one height: the view lays out a hundred thousand names without measuring them.
    list->setUniformItemSizes(true);
    list->setModel(names);
    return list;
}

} // namespace

frmScreening::frmScreening(AppContext& context, ModelDatabase& db, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db)
{
    askSavePath = [this](QWidget* p, const QString& title) {
        const QString proposed =
            QDir(FileChoice::startFolder(m_context)).filePath(QStringLiteral("screening.csv"));
        return QFileDialog::getSaveFileName(p, title, proposed, tr("CSV (*.csv)"));
    };
    buildWindow();
    fillLists();
    setRunning(false);
}

frmScreening::~frmScreening()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

void frmScreening::buildWindow()
{
    setObjectName(QStringLiteral("frmScreening"));
    setWindowTitle(tr("Screening"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Ui::makeTitleStrip(tr("Screening of Chemicals in Treatment Plants"), this));

    // The two lists, each with its filter and All / None.
    auto makeListGroup = [this](const QString& caption, const QString& prefix, QListView*& list,
                                NameChecklist*& names, QLineEdit*& filter) {
        auto* group = new QGroupBox(caption, this);
        auto* layout = new QGridLayout(group);
        filter = new QLineEdit(group);
        filter->setObjectName(QStringLiteral("txt%1Filter").arg(prefix));
        filter->setPlaceholderText(tr("Filter"));
        filter->setClearButtonEnabled(true);
        names = new NameChecklist(this);
        list = makeCheckList(QStringLiteral("lst%1").arg(prefix == QLatin1String("Chem")
                                                             ? QStringLiteral("Chemicals")
                                                             : QStringLiteral("Plants")),
                             names, group);
        auto* all = Ui::makeButton(QStringLiteral("cmd%1All").arg(prefix), tr("All"), group);
        auto* none = Ui::makeButton(QStringLiteral("cmd%1None").arg(prefix), tr("None"), group);
        layout->addWidget(filter, 0, 0, 1, 2);
        layout->addWidget(list, 1, 0, 1, 2);
        layout->addWidget(all, 2, 0);
        layout->addWidget(none, 2, 1);
        NameChecklist* n = names;
        connect(all, &QPushButton::clicked, this, [n] { n->setShownChecked(true); });
        connect(none, &QPushButton::clicked, this, [n] { n->setShownChecked(false); });
        connect(filter, &QLineEdit::textChanged, this,
                [n](const QString& text) { n->setFilter(text); });
        return group;
    };
    auto* lists = new QHBoxLayout;
    lists->addWidget(makeListGroup(tr("Chemicals"), QStringLiteral("Chem"), m_lstChemicals,
                                   m_chemicals, m_txtChemFilter));
    lists->addWidget(makeListGroup(tr("Treatment Plants"), QStringLiteral("Plant"), m_lstPlants,
                                   m_plants, m_txtPlantFilter));
    outer->addLayout(lists, 1);

    // Inflow, Run, progress and Cancel.
    auto* runRow = new QHBoxLayout;
    auto* inflowLabel = new QLabel(tr("&Inflow concentration"), this);
    m_txtInflow = new QLineEdit(QStringLiteral("1"), this);
    m_txtInflow->setObjectName(QStringLiteral("txtInflow"));
    m_txtInflow->setMaximumWidth(110);
    inflowLabel->setBuddy(m_txtInflow);
    auto* unit =
        new QLabel(QStringLiteral("g/m") + Ui::qs(m_context.state.General.CubedSign), this);
    unit->setObjectName(QStringLiteral("lblInflowUnit"));
    m_cmdRun = Ui::makeButton(QStringLiteral("cmdRun"), tr("R&un"), this, true);
    m_cmdCancel = Ui::makeButton(QStringLiteral("cmdCancel"), tr("&Cancel"), this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgRun"));
    auto* dilutionLabel = new QLabel(tr("Di&lution"), this);
    // The simulation's dilution to start with, as the main window shows it.
    m_txtDilution = new DilutionBox(QStringLiteral("txtDilution"), m_context.state.Dilution, this);
    dilutionLabel->setBuddy(m_txtDilution);
    runRow->addWidget(inflowLabel);
    runRow->addWidget(m_txtInflow);
    runRow->addWidget(unit);
    runRow->addSpacing(8);
    runRow->addWidget(dilutionLabel);
    runRow->addWidget(m_txtDilution);
    runRow->addSpacing(12);
    runRow->addWidget(m_cmdRun);
    runRow->addWidget(m_progress, 1);
    runRow->addWidget(m_cmdCancel);
    outer->addLayout(runRow);

    // Results with their filter.
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(tr("Show &names containing"), this);
    m_txtResultFilter = new QLineEdit(this);
    m_txtResultFilter->setObjectName(QStringLiteral("txtResultFilter"));
    m_txtResultFilter->setClearButtonEnabled(true);
    filterLabel->setBuddy(m_txtResultFilter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_txtResultFilter, 1);
    outer->addLayout(filterRow);

    m_grdResults = new QTableWidget(0, ColumnCount, this);
    m_grdResults->setObjectName(QStringLiteral("grdResults"));
    QStringList headings;
    const QString micro = modGeneral::UnitSign(m_context.state.General.MicroSign, u'\u00B5');
    for (const char* h : Headings)
        headings << tr(h).replace(QStringLiteral("ug/L"), micro + QStringLiteral("g/L"));
    m_grdResults->setHorizontalHeaderLabels(headings);
    m_grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grids::addCopyActions(m_grdResults);
    m_grdResults->verticalHeader()->hide();
    m_grdResults->horizontalHeader()->setStretchLastSection(false);
    // Rows stay in table order (chemicals, and for each the plants) until a heading is clicked.
    m_grdResults->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grdResults->setSortingEnabled(true);
    m_grdResults->setMinimumHeight(140);
    // Before any run the columns take their headings' widths.
    m_grdResults->resizeColumnsToContents();
    outer->addWidget(m_grdResults, 2);

    auto* buttons = new QHBoxLayout;
    m_cmdUse = Ui::makeButton(QStringLiteral("cmdUse"), tr("Use in &Simulation"), this);
    m_cmdSave = Ui::makeButton(QStringLiteral("cmdSave"), tr("Sa&ve\u2026"), this);
    m_cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), tr("&Help"), this);
    m_cmdClose = Ui::makeButton(QStringLiteral("cmdClose"), tr("Cl&ose"), this);
    buttons->addWidget(m_cmdUse);
    buttons->addWidget(m_cmdSave);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdHelp);
    buttons->addWidget(m_cmdClose);
    outer->addLayout(buttons);

    connect(m_cmdRun, &QPushButton::clicked, this, [this] { run(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmScreening::cancel);
    connect(m_txtResultFilter, &QLineEdit::textChanged, this, &frmScreening::applyResultFilter);
    connect(m_grdResults, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { useRow(row); });
    connect(m_cmdUse, &QPushButton::clicked, this, [this] { useRow(m_grdResults->currentRow()); });
    connect(m_cmdSave, &QPushButton::clicked, this, &frmScreening::save);
    connect(m_cmdHelp, &QPushButton::clicked, this,
            [this] { m_context.help(HelpTopicScreening, this); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // The working size, or less on a screen that cannot hold it with the window's frame.
    QSize size(760, 560);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

void frmScreening::fillLists()
{
    const auto storedChemicals = modDBChemOps::ChemicalNames(m_db);
    const auto storedPlants = modDBTreatOps::SystemNames(m_db);
    const QStringList& chemicals = storedChemicals.value();
    const QStringList& plants = storedPlants.value();
    if (!storedChemicals.ok() || !storedPlants.ok())
        m_context.messages.show(QString::fromLatin1(TitleDatabaseError),
                                storedChemicals.ok() ? storedPlants.message()
                                                     : storedChemicals.message(),
                                StyleCodeWarning, this);
    m_chemicals->setNames(chemicals);
    m_plants->setNames(plants);
}

void frmScreening::applyResultFilter()
{
    const QString text = m_txtResultFilter->text();
    for (int row = 0; row < m_grdResults->rowCount(); ++row) {
        const bool shown = m_grdResults->item(row, 0)->text().contains(text, Qt::CaseInsensitive) ||
                           m_grdResults->item(row, 1)->text().contains(text, Qt::CaseInsensitive);
        m_grdResults->setRowHidden(row, !shown);
    }
}

void frmScreening::setRunning(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_lstChemicals, m_lstPlants, m_txtChemFilter,
                                                      m_txtPlantFilter, m_txtInflow, m_txtDilution,
                                                      m_cmdRun, m_cmdUse, m_cmdSave, m_cmdClose})
        w->setEnabled(!on);
    m_cmdCancel->setEnabled(on);
    const bool results = !m_shownResult.pairs.empty();
    m_cmdUse->setEnabled(!on && results);
    m_cmdSave->setEnabled(!on && results);
}

bool frmScreening::run()
{
    if (running())
        return false;
    if (!modErrOps::CheckNumericField(m_txtInflow, InputFields::EntryRule::Positive,
                                      m_context.messages))
        return false;

    QStringList chemicals, plants;
    for (int i = 0; i < m_chemicals->nameCount(); ++i)
        if (m_chemicals->isChecked(i))
            chemicals << m_chemicals->name(i);
    for (int i = 0; i < m_plants->nameCount(); ++i)
        if (m_plants->isChecked(i))
            plants << m_plants->name(i);
    if (chemicals.isEmpty() || plants.isEmpty()) {
        m_context.messages.show(tr("Screening"),
                                tr("Check at least one chemical and one treatment plant."),
                                StyleCodeWarning, this);
        return false;
    }

    // Every checked row through the one loader of stored rows, as the command line's batch reads
    // them: a row whose stored values fail the entry rules fails its pairs with its sentence.
    Analysis::BatchInput input;
    input.inflowConc_gm3 = NumberText::ReadEntry(m_txtInflow->text());
    input.dilution = static_cast<float>(m_txtDilution->value());
    StoredInputs::Chosen chosen = StoredInputs::Load(m_db, chemicals, plants);
    input.chemicals = std::move(chosen.chemicals);
    input.plants = std::move(chosen.plants);

    m_runInput = std::move(input);
    m_cancel = false;
    m_progress->setRange(
        0, static_cast<int>(std::min<std::size_t>(
               m_runInput.chemicals.size() * m_runInput.plants.size(), 1'000'000'000)));
    m_progress->setValue(0);
    setRunning(true);
    m_worker = AnalysisWorker::start(
        this, m_progress, m_cancel,
        [this](const Analysis::RunControl& control) {
            return modBatch::RunBatch(m_runInput, control);
        },
        [this](Analysis::BatchResult result) { finishRun(std::move(result)); });
    return true;
}

void frmScreening::cancel()
{
    m_cancel = true;
}

void frmScreening::finishRun(Analysis::BatchResult result)
{
    if (m_worker.joinable())
        m_worker.join();
    // A cancelled run leaves the earlier results shown.
    const bool cancelled = result.cancelled;
    if (!cancelled) {
        m_shownInput = std::move(m_runInput);
        m_shownResult = std::move(result);
        showResults();
    }
    m_runInput = {};
    // A finished run leaves the bar full; a cancelled one empties it.
    m_progress->setValue(cancelled ? 0 : m_progress->maximum());
    setRunning(false);
    Q_EMIT runEnded();
}

void frmScreening::showResults()
{
    m_grdResults->setSortingEnabled(false);
    m_grdResults->clearContents();
    const std::size_t plants = m_shownInput.plants.size();
    m_grdResults->setRowCount(static_cast<int>(m_shownResult.pairs.size()));
    for (std::size_t k = 0; k < m_shownResult.pairs.size(); ++k) {
        const Analysis::PairResult& pair = m_shownResult.pairs[k];
        const int row = static_cast<int>(k);
        auto* chemical =
            new QTableWidgetItem(Ui::qs(m_shownInput.chemicals[k / plants].record.Name));
        chemical->setData(PairRole, static_cast<qulonglong>(k));
        m_grdResults->setItem(row, 0, chemical);
        m_grdResults->setItem(
            row, 1, new QTableWidgetItem(Ui::qs(m_shownInput.plants[k % plants].record.Name)));
        auto* status =
            new QTableWidgetItem(pair.finished ? QStringLiteral("ok") : Ui::qs(pair.failure));
        status->setToolTip(status->text());
        m_grdResults->setItem(row, 2, status);
        for (int r = 0; r < Analysis::ResultCount; ++r) {
            const double v = pair.values[static_cast<std::size_t>(r)];
            m_grdResults->setItem(
                row, FirstValueColumn + r,
                new NumberItem(pair.finished ? Grids::number(v) : QString(), v, pair.finished));
        }
        for (int f = 0; f < Analysis::FigureCount; ++f) {
            const double v = pair.figures[static_cast<std::size_t>(f)];
            // A plant that wastes no VSS has no sludge figure; it sorts with the empty cells.
            const bool defined = pair.finished && !std::isnan(v);
            const QString text = defined         ? Grids::number(v)
                                 : pair.finished ? tr("none wasted")
                                                 : QString();
            m_grdResults->setItem(row, FirstFigureColumn + f, new NumberItem(text, v, defined));
        }
    }
    m_grdResults->setSortingEnabled(true);
    m_grdResults->resizeColumnsToContents();
    m_grdResults->setColumnWidth(2, std::min(m_grdResults->columnWidth(2), 220));
    applyResultFilter();
}

bool frmScreening::useRow(int row)
{
    if (running() || row < 0 || row >= m_grdResults->rowCount())
        return false;
    const std::size_t k = m_grdResults->item(row, 0)->data(PairRole).toULongLong();
    const std::size_t plants = m_shownInput.plants.size();
    const QString chemName = Ui::qs(m_shownInput.chemicals[k / plants].record.Name);
    const QString plantName = Ui::qs(m_shownInput.plants[k % plants].record.Name);

    // The records as the two dialogs take them from the table when picked and confirmed with OK;
    // read again through the loader, so that what is taken is what is stored now and passes the
    // entry rules.
    using StoredInputs::Refusal;
    ChemicalRecord storedChemical;
    PlantRecord storedPlant;
    StoredInputs::Loaded<ChemicalRecord> chemical =
        StoredInputs::LoadChemical(m_db, chemName, &storedChemical);
    StoredInputs::Loaded<PlantRecord> plant;
    if (chemical.refusal != Refusal::Database)
        plant = StoredInputs::LoadPlant(m_db, plantName, &storedPlant);
    const auto warn = [this](const QString& title, const QString& text) {
        m_context.messages.show(title, text, StyleCodeWarning, this);
        return false;
    };
    if (chemical.refusal == Refusal::Database)
        return warn(QString::fromLatin1(TitleDatabaseError), chemical.status.message());
    if (plant.refusal == Refusal::Database)
        return warn(QString::fromLatin1(TitleDatabaseError), plant.status.message());
    if (chemical.refusal == Refusal::NotStored || plant.refusal == Refusal::NotStored)
        return warn(QString::fromLatin1(TitleDatabaseError),
                    tr("%1 or %2 is no longer stored.").arg(chemName, plantName));
    // A row whose stored values fail the entry rules is named with the field that fails.
    if (!chemical.prepared.ready())
        return warn(tr("Use in Simulation"),
                    StoredInputs::RefusedSentence("chemical", chemName, chemical.prepared.problem));
    if (!plant.prepared.ready())
        return warn(
            tr("Use in Simulation"),
            StoredInputs::RefusedSentence("treatment plant", plantName, plant.prepared.problem));
    SimulationState& s = m_context.state;
    s.General.WorkingChemical = storedChemical;
    s.Dialogs.AcceptedChemical = chemical.prepared.record;
    s.Chemical = chemical.prepared.record;
    s.General.PlantTableCopy = storedPlant;
    s.Dialogs.AcceptedPlant = plant.prepared.record;
    s.Plant = plant.prepared.record;
    // Both come straight from their stored rows.
    s.General.ChemicalStored = true;
    s.General.PlantStored = true;
    // The row's figures were computed at the run's inflow and dilution; the simulation takes
    // them, and an ID that names the new pair in place of the one the simulation had.
    s.Totals.InflowChemConc_gm3 = m_shownInput.inflowConc_gm3;
    s.Dilution = m_shownInput.dilution;
    s.General.SimID = Ui::ss(tr("%1 in %2").arg(chemName, plantName));
    s.Dialogs.RememberedSimID = s.General.SimID;

    m_pairTaken = true;
    accept();
    return true;
}

std::vector<std::size_t> frmScreening::shownPairs() const
{
    std::vector<std::size_t> pairs;
    for (int row = 0; row < m_grdResults->rowCount(); ++row)
        if (!m_grdResults->isRowHidden(row))
            pairs.push_back(m_grdResults->item(row, 0)->data(PairRole).toULongLong());
    return pairs;
}

QString frmScreening::saveTitle() const
{
    return tr("Save Screening Results: the %1 of %2 rows as shown (filter and sort of the table)")
        .arg(shownPairs().size())
        .arg(m_shownResult.pairs.size());
}

void frmScreening::save()
{
    if (running() || m_shownResult.pairs.empty() || !askSavePath)
        return;
    const std::vector<std::size_t> pairs = shownPairs();
    const QString path = askSavePath(this, saveTitle());
    if (path.isEmpty())
        return;
    const auto write = [&](const QString& to) {
        const std::string csv = modAnalysisCsv::BatchRowsCsv(m_shownInput, m_shownResult, pairs);
        return CheckedSave::Bytes(QStringLiteral("batch file"), QByteArray::fromStdString(csv))(to);
    };
    const QResult<> saved = CheckedSave::Save(
        this, {{path, QStringLiteral("batch file"), write}}, {m_db.path(), {}},
        tr("Screening results (%1 rows as shown) written to %2").arg(pairs.size()));
    if (!saved) {
        m_context.messages.show(tr("Save Screening Results"), saved.message(), StyleCodeWarning,
                                this);
        return;
    }
    FileChoice::rememberFolder(m_context, path);
}
