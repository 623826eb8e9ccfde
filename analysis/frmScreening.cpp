// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/frmScreening.h"

#include "analysis/AnalysisWorker.h"
#include "analysis/NameChecklist.h"
#include "analysis/ScreeningTable.h"
#include "analysis/modAnalysisCsv.h"
#include "batch/StoredBatch.h"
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

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Computes checked chemicals against checked plants and shows one row per pair, from which a pair
// can be taken into the simulation or the rows saved as CSV. run() gathers the choices on the
// interface thread and starts a worker that fills a Run of its own; finishRun() receives it, joins
// the worker and moves the data into m_shownInput and m_shownResult. The table reads those two
// members through pointers, so they change only while it is detached. useRow(), save() and the
// button states rely on the same two members, which keep the last completed run.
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
// Headings are matched to the table's columns by position, so a column added on one side alone
// stops the build here instead of shifting the captions.
static_assert(std::size(Headings) == ScreeningTable::ColumnCount);

// The view does not take ownership of the model set on it; the checklist belongs to the window,
// which also keeps its own pointer to read the checks.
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

// The order matters: buildWindow() creates the checklists that fillLists() fills, and
// setRunning(false) comes last to put the buttons in their idle state, with Use and Save disabled
// because no result exists yet.
frmScreening::frmScreening(AppContext& context, ModelDatabase& db, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db)
{
    // A replaceable function rather than a direct call, so that save() can be driven without a
    // file dialog. An empty answer means cancelled.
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
    // The flag goes up before the join, so that closing does not wait for the whole run. The join
    // itself is required: destroying a thread that is still joinable ends the program, and the
    // worker was started with this window's progress bar and flag.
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
        // The connections outlive this call, so they capture a copy of the pointer and not the
        // reference parameter.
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

    QStringList headings;
    // Two headings contain "ug/L", the effluent and the receiving water concentration; the
    // replacement leaves "mg/kg VSS" and "g/h" alone. It runs after tr(), so a translation has to
    // keep "ug/L" as it stands for the sign to appear.
    const QString micro = modGeneral::UnitSign(m_context.state.General.MicroSign, u'\u00B5');
    for (const char* h : Headings)
        headings << tr(h).replace(QStringLiteral("ug/L"), micro + QStringLiteral("g/L"));
    m_table = new ScreeningTable(headings, this);
    m_grdResults = new QTableView(this);
    m_grdResults->setObjectName(QStringLiteral("grdResults"));
    m_grdResults->setModel(m_table);
    m_grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
    addCopyAction();
    m_grdResults->verticalHeader()->hide();
    // Rows of one height: the view lays out hundreds of thousands of rows without measuring them.
    m_grdResults->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grdResults->horizontalHeader()->setStretchLastSection(false);
    // Rows stay in table order (chemicals, and for each the plants) until a heading is clicked.
    m_grdResults->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the column the header indicates. The indicator is
    // therefore cleared to -1 first; the other way round the table would open already sorted by a
    // column.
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
    // The table is the view's model directly, with no proxy between them, so a view row is a table
    // row and can go to useRow() as it is.
    connect(m_grdResults, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { useRow(index.row()); });
    // With no current cell the row is -1, which useRow() turns down without a message.
    connect(m_cmdUse, &QPushButton::clicked, this,
            [this] { useRow(m_grdResults->currentIndex().row()); });
    connect(m_cmdSave, &QPushButton::clicked, this, &frmScreening::save);
    connect(m_cmdHelp, &QPushButton::clicked, this,
            [this] { m_context.help(HelpTopicScreening, this); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // The working size, or less on a screen that cannot hold it with the window's frame.
    QSize size(760, 560);
    // The 16 and 48 pixels leave room for the frame and title bar. On a screen with 1024 by 600
    // available, the limit is 1008 by 552, so the window opens at 760 by 552.
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

// Fills both checklists from the database. A failed read is reported once and the window still
// opens; when both reads fail, the message shown is that of the chemicals.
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
    m_table->setFilter(m_txtResultFilter->text());
}

void frmScreening::addCopyAction()
{
    // Copy: the selected rows (every row shown when none is) with the headings, tab-separated,
    // as the other result grids copy.
    auto* copy = new QAction(tr("Copy"), m_grdResults);
    copy->setObjectName(QStringLiteral("actCopy"));
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the grid has the focus, so Ctrl+C in the filter and entry
    // boxes still copies their own text.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] {
        QList<int> rows;
        for (const QModelIndex& index : m_grdResults->selectionModel()->selectedRows())
            rows << index.row();
        // The selection model returns rows in the order of selection, not of the table; sorting
        // makes the copied lines follow the screen.
        std::sort(rows.begin(), rows.end());
        if (rows.isEmpty())
            for (int r = 0; r < m_table->rowCount(); ++r)
                rows << r;
        QStringList lines, cells;
        // The line break inside a heading becomes a space, "Effluent\ng/h" giving "Effluent g/h";
        // left in, it would split the heading line in two when pasted.
        for (int c = 0; c < m_table->columnCount(); ++c)
            cells << m_table->headerData(c, Qt::Horizontal).toString().replace(u'\n', u' ');
        lines << cells.join(u'\t');
        for (int r : rows) {
            cells.clear();
            for (int c = 0; c < m_table->columnCount(); ++c)
                cells << m_table->index(r, c).data().toString();
            lines << cells.join(u'\t');
        }
        QGuiApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
    });
    m_grdResults->addAction(copy);
    m_grdResults->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Switches the window between idle and running. It reads m_shownResult, so new results must be in
// place before it is called with false.
void frmScreening::setRunning(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_lstChemicals, m_lstPlants, m_txtChemFilter,
                                                      m_txtPlantFilter, m_txtInflow, m_txtDilution,
                                                      m_cmdRun, m_cmdUse, m_cmdSave, m_cmdClose})
        w->setEnabled(!on);
    m_cmdCancel->setEnabled(on);
    // The loop above has already set Use and Save, and the two lines below override it: they also
    // need a result. The test looks at the whole result, not at the rows shown, so a filter that
    // hides every row does not disable them.
    const bool results = !m_shownResult.pairs.empty();
    m_cmdUse->setEnabled(!on && results);
    m_cmdSave->setEnabled(!on && results);
}

// True means that a run was started, not that it succeeded: the outcome arrives later in
// finishRun(). False means nothing was started, because a run is going, the inflow is not a
// positive number or one of the lists has nothing checked.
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

    // Every checked row through the batch over the database, as the command line's batch reads
    // them: a row whose stored values fail the entry rules fails its pairs with its sentence.
    // The run reads the database through a connection of its own, off the interface thread.
    StoredBatch::Request request;
    request.chemicals = chemicals;
    request.plants = plants;
    request.inflowConc_gm3 = NumberText::ReadEntry(m_txtInflow->text());
    request.dilution = static_cast<float>(m_txtDilution->value());
    request.rows = false;
    // The path is read here, so the worker gets a plain string and does not touch m_db, which
    // stays with the interface thread.
    const QString path = m_db.path();

    // Cleared before the worker starts; otherwise a flag left from the previous Cancel would stop
    // the new run at once.
    m_cancel = false;
    // The progress bar counts in int, so the number of pairs is multiplied as size_t and capped.
    // 100,000 chemicals in 30,000 plants make 3,000,000,000 pairs, above the int limit of
    // 2,147,483,647, and the range becomes 1,000,000,000.
    m_progress->setRange(
        0, static_cast<int>(std::min<std::size_t>(
               std::size_t(chemicals.size()) * std::size_t(plants.size()), 1'000'000'000)));
    m_progress->setValue(0);
    setRunning(true);
    m_worker = AnalysisWorker::start(
        this, m_progress, m_cancel,
        [request = std::move(request), path](const Analysis::RunControl& control) {
            // Everything the worker produces goes into this local Run, returned by value, so the
            // shown results are not touched while it computes. When the database cannot be opened,
            // the Run goes back with its failed status and no pairs.
            Run run;
            run.input.inflowConc_gm3 = request.inflowConc_gm3;
            run.input.dilution = request.dilution;
            ModelDatabase db;
            run.status = db.openReadOnly(path);
            if (!run.status)
                return run;
            const StoredBatch::Outcome outcome =
                StoredBatch::Run(db, request, control, [&run](StoredBatch::Block& block) {
                    for (Analysis::BatchChemical& c : block.chemicals)
                        run.input.chemicals.push_back(std::move(c));
                    run.result.pairs.insert(run.result.pairs.end(),
                                            std::make_move_iterator(block.pairs.begin()),
                                            std::make_move_iterator(block.pairs.end()));
                    return true;
                });
            // The plants are the same for every block, so they are taken once from the outcome at
            // the end.
            run.input.plants = outcome.plants;
            run.result.failures = outcome.failures;
            run.result.cancelled = outcome.cancelled;
            run.status = outcome.status;
            return run;
        },
        [this](Run run) { finishRun(std::move(run)); });
    return true;
}

// Raises the flag and returns without waiting. The buttons stay in their running state until
// finishRun() has joined the worker.
void frmScreening::cancel()
{
    m_cancel = true;
}

void frmScreening::finishRun(Run run)
{
    // Assigning a new thread to one that is still joinable ends the program, so the join has to
    // happen before run() can start another. This method also changes widgets, so it must be
    // called on the interface thread and not by the worker, which could not join itself.
    if (m_worker.joinable())
        m_worker.join();
    // A cancelled run, or one the database broke off, leaves the earlier results shown.
    const bool cancelled = run.result.cancelled || !run.status;
    if (!cancelled) {
        // The table holds pointers to the two members assigned next. It is detached first so that
        // it cannot read an input of the new run beside a result of the old one; showResults()
        // attaches it again.
        m_table->setRun(nullptr, nullptr);
        m_shownInput = std::move(run.input);
        m_shownResult = std::move(run.result);
        showResults();
    }
    // A finished run leaves the bar full; a cancelled one empties it.
    m_progress->setValue(cancelled ? 0 : m_progress->maximum());
    // Comes after the results are stored, since it decides from them whether Use and Save are
    // enabled. After a cancelled run with earlier results, both come back for those.
    setRunning(false);
    if (!run.status)
        m_context.messages.show(QString::fromLatin1(TitleDatabaseError), run.status.message(),
                                StyleCodeWarning, this);
    // Emitted last, when the worker is joined, the table filled and the buttons set, so a receiver
    // finds the window idle and may start another run.
    Q_EMIT runEnded();
}

// Attaches the table to the new run. The sort indicator is cleared so that the rows start in table
// order, and the filter text still in the box is applied again, so it stays in force from one run
// to the next.
void frmScreening::showResults()
{
    m_grdResults->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->setRun(&m_shownInput, &m_shownResult);
    applyResultFilter();
    m_grdResults->resizeColumnsToContents();
    // Column 2 is Status, whose text may be long; the cap of 220 pixels keeps it from pushing the
    // figures out of view.
    m_grdResults->setColumnWidth(2, std::min(m_grdResults->columnWidth(2), 220));
}

// Takes the pair of a table row into the simulation and closes the window. It takes both records
// or none: the simulation state is written only after every check has passed, so a false return
// leaves it as it was.
bool frmScreening::useRow(int row)
{
    if (running() || row < 0 || row >= m_table->rowCount())
        return false;
    // The row is turned into the pair's position in the result, which filter and sort do not
    // change. With 3 plants, pair 7 is chemical 7 / 3 = 2 and plant 7 % 3 = 1, both counted from
    // 0. The divisor cannot be zero here, since a row exists only where there is a pair.
    const std::size_t k = m_table->pairOf(row);
    const std::size_t plants = m_shownInput.plants.size();
    const QString chemName = Ui::qs(m_shownInput.chemicals[k / plants].record.Name);
    const QString plantName = Ui::qs(m_shownInput.plants[k % plants].record.Name);

    // The records as the two dialogs take them from the table when picked and confirmed with OK;
    // read again through the loader, so that what is taken is what is stored now and passes the
    // entry rules.
    using StoredInputs::Refusal;
    // Two versions of each record are kept apart: the one filled in here as stored, and the
    // prepared one inside the loaded value. The state below takes both, in different fields.
    ChemicalRecord storedChemical;
    PlantRecord storedPlant;
    StoredInputs::Loaded<ChemicalRecord> chemical =
        StoredInputs::LoadChemical(m_db, chemName, &storedChemical);
    StoredInputs::Loaded<PlantRecord> plant;
    // After a database failure on the chemical, the plant is not read; the first check below
    // returns before the plant's value is looked at.
    if (chemical.refusal != Refusal::Database)
        plant = StoredInputs::LoadPlant(m_db, plantName, &storedPlant);
    // Returns false so that each refusal below can show its message and leave in one statement.
    const auto warn = [this](const QString& title, const QString& text) {
        m_context.messages.show(title, text, StyleCodeWarning, this);
        return false;
    };
    // Database failures are tested first, then missing rows, then the entry rules, so the message
    // names the most basic cause.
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
    // From here on nothing can refuse. The working chemical and the plant table copy get the
    // records as stored, while the accepted and current ones get the prepared records.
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
    // Both names go into one arg() call, which replaces the two places in a single pass; with
    // chained calls a "%2" inside a chemical's name would be replaced as well.
    s.General.SimID = Ui::ss(tr("%1 in %2").arg(chemName, plantName));
    s.Dialogs.RememberedSimID = s.General.SimID;

    // Set before accept(), which sends its signals at once, so whoever reacts to the closing
    // already finds the flag.
    m_pairTaken = true;
    accept();
    return true;
}

// Positions in m_shownResult.pairs, not row numbers, which is why save() can pass them on together
// with the full input and result.
std::vector<std::size_t> frmScreening::shownPairs() const
{
    return m_table->shownPairs();
}

// Says how much of the result the file will hold: with 3 chemicals in 4 plants and a filter that
// leaves 5 rows, "the 5 of 12 rows as shown".
QString frmScreening::saveTitle() const
{
    return tr("Save Screening Results: the %1 of %2 rows as shown (filter and sort of the table)")
        .arg(shownPairs().size())
        .arg(m_shownResult.pairs.size());
}

void frmScreening::save()
{
    // An empty askSavePath is turned away here, because calling an empty std::function throws.
    if (running() || m_shownResult.pairs.empty() || !askSavePath)
        return;
    // Taken once, so the rows written and the count in the closing message come from the same
    // list.
    const std::vector<std::size_t> pairs = shownPairs();
    const QString path = askSavePath(this, saveTitle());
    if (path.isEmpty())
        return;
    // Builds the CSV text when it is called and writes it to the path it is given, not to the
    // chosen path directly. It captures this method's locals by reference, so it must not be kept
    // after save() returns.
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
    // Reached only after a successful save, so a folder where writing failed is not remembered.
    FileChoice::rememberFolder(m_context, path);
}
