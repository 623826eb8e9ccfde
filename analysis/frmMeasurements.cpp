// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/frmMeasurements.h"

#include "analysis/modAnalysisCsv.h"

#include "FendraVersion.h"
#include "analysis/AnalysisWorker.h"
#include "analysis/MeasurementsChart.h"
#include "analysis/UncertaintyCharts.h"
#include "analysis/modAnalysisCsv.h"
#include "analysis/modPrintMeasurements.h"
#include "chemicals/ChemTableEntry.h"
#include "core/NameRules.h"
#include "core/NumberText.h"
#include "core/ShownText.h"
#include "reports/PrintTarget.h"
#include "shell/AppContext.h"
#include "shell/CheckedSave.h"
#include "shell/DbWindows.h"
#include "shell/FileChoice.h"
#include "shell/UiBuilders.h"
#include "store/modDBChemOps.h"
#include "views/ImageExport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Compares measured removals read from a file with the removals the model computes for the same
// rows, and fits the samples of one chemical and plant pair at a time. openFile reads the file,
// finds its chemicals and plants in the database and starts the validation on a worker thread; fit
// starts its own work the same way. Both share the thread, the cancel flag and the progress bar,
// so neither starts while the other runs. Their callbacks join the thread, keep the result, fill
// the grids and release the buttons. Copying, saving, printing and storing a fitted chemical then
// read the kept results.
constexpr int HelpTopicMeasurements = 53;
constexpr int HelpTopicDbMessage = 36;
constexpr int HelpTopicConfirmation = 34;
// The refusals a message lists before it counts the rest.
constexpr int RefusalsShown = 12;

// An absent value gives an empty text, so a cell without a figure stays blank and does not read as
// zero.
QString num(std::optional<double> value)
{
    return value ? NumberText::FormatForDisplay(*value) : QString();
}

// A cell of the grids: the text shown, and the text Copy gives: a number as the saved CSV file
// writes it (not the three digits shown), a text as it came (not its one-line display form).
struct Cell {
    QString shown;
    QString copied;
};

// Keeps two forms of one number: the rounded one for the screen and the one the CSV writer
// produces for the clipboard, so pasted figures agree with the saved file. An absent value leaves
// both empty.
Cell numberCell(std::optional<double> v)
{
    if (!v)
        return {};
    std::string exact;
    modAnalysisCsv::AppendNumber(exact, *v);
    return {num(v), QString::fromStdString(exact)};
}

Cell textCell(const QString& t)
{
    return {t, t};
}

// Turns a row of the file into the model's sample. Both the validation and the fit build their
// input here, so a row gives the same figures to each.
modMeasurements::Sample sampleOf(const MeasurementsFile::Row& row)
{
    modMeasurements::Sample s;
    s.label =
        (row.sample.isEmpty() ? QStringLiteral("line %1").arg(row.line) : row.sample).toStdString();
    s.removal_pct = row.removal_pct;
    s.influent_gm3 = row.influent_gm3;
    s.effluent_gm3 = row.effluent_gm3;
    s.sludge_mgkgVSS = row.sludge_mgkgVSS;
    s.temperature_C = row.temperature_C;
    return s;
}

// Formats a pooled value with its unit and interval. Only the lower bound is tested, so whoever
// fills a Pooled must set both bounds or neither; with the lower one alone, the text would end in
// an empty upper bound. The unit brings its own leading space, as in " L/kg", and is empty for the
// factor.
QString pooledText(const modMeasurements::Pooled& p, const QString& unit)
{
    QString text = NumberText::FormatForDisplay(p.value) + unit;
    if (p.low)
        text += QStringLiteral(" (95 % interval %1 to %2)").arg(num(p.low), num(p.high));
    else
        text += QStringLiteral(" (one sample: no interval)");
    return text;
}

// Replaces the whole content of a grid. Each item carries two texts: its display text, and under
// Qt::UserRole the text that tabText copies. Rows may be shorter than the headings; the cells left
// out have no item, which tabText reads as empty.
void fillGrid(QTableWidget* grid, const QStringList& headings, const QList<QList<Cell>>& rows)
{
    // clear() drops the headings along with the items, so they are set again on each call. The
    // column count comes first, because Qt labels only columns that exist.
    grid->clear();
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const Cell& cell = rows[r][c];
            // The cell shows a one-line form of the text, and the tooltip below keeps the full
            // text for cells that are reshaped or cut short.
            auto* item = new QTableWidgetItem(ShownText::OneLine(cell.shown));
            if (!cell.shown.isEmpty())
                item->setToolTip(cell.shown);
            // Tabs and line ends would split the copied row.
            QString copied = cell.copied;
            copied.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            item->setData(Qt::UserRole, copied);
            grid->setItem(r, c, item);
        }
    }
    grid->resizeColumnsToContents();
    // No column grows beyond the width of 30 digits, so one long source or note cannot push the
    // other columns out of view. Narrower columns keep the width fitted to their content.
    const int widest = grid->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 30;
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, std::min(grid->columnWidth(c), widest));
}

// Sets up what the two result grids have in common: read-only, without row numbers, and one text
// line to a row. Long texts lose their middle, so both their start and their end stay readable.
QTableWidget* makeGrid(const QString& name, QWidget* parent)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    grid->setTextElideMode(Qt::ElideMiddle);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

// Builds the clipboard text from the grid itself: a line of headings, then a line per row, with
// tabs between cells and a line end after each line. It takes the Qt::UserRole text, from which
// fillGrid has already removed tabs and line ends, so each row keeps one field per column.
QString tabText(const QTableWidget* grid)
{
    QString text;
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << grid->horizontalHeaderItem(c)->text();
    text += cells.join(u'\t') + u'\n';
    for (int r = 0; r < grid->rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            cells << (item ? item->data(Qt::UserRole).toString() : QString());
        }
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

} // namespace

// Fills the replaceable hooks for files, names, the printer and dialogs before the window is
// built. The button handlers look the hooks up when clicked, so a hook replaced after construction
// takes effect.
frmMeasurements::frmMeasurements(AppContext& context, ModelDatabase& db, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db)
{
    askMeasurementsPath = [this](QWidget* p) {
        const QString path = QFileDialog::getOpenFileName(p, tr("Open Measurements File"),
                                                          FileChoice::startFolder(m_context),
                                                          tr("CSV files (*.csv);;All files (*)"));
        // A cancelled dialog leaves the remembered folder as it was.
        if (!path.isEmpty())
            FileChoice::rememberFolder(m_context, path);
        return path;
    };
    // The save dialog shared by the CSV and PDF hooks. It is a local object, so both hooks hold a
    // copy of it, which outlives the constructor.
    const auto save = [this](QWidget* p, const QString& caption, const QString& stem,
                             const QString& suffix) {
        const QDir folder(FileChoice::startFolder(m_context));
        QString path = QFileDialog::getSaveFileName(
            p, caption, folder.filePath(FileChoice::proposedName(stem.toStdString(), suffix)),
            suffix == QLatin1String("pdf") ? tr("PDF files (*.pdf)") : tr("CSV files (*.csv)"));
        if (path.isEmpty())
            return path;
        // A name typed without an extension gets the one proposed: "results" becomes
        // "results.csv". A name that already has one is kept, so "results.txt" stays as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + suffix;
        FileChoice::rememberFolder(m_context, path);
        return path;
    };
    askCsvPath = [this, save](QWidget* p) {
        // The proposed name follows the page in view: for "plantA.csv" it is "plantA fit" on the
        // fit page and "plantA validation" on the other.
        return save(p, tr("Save as CSV"),
                    QFileInfo(m_path).completeBaseName() +
                        (onFitPage() ? QStringLiteral(" fit") : QStringLiteral(" validation")),
                    QStringLiteral("csv"));
    };
    askPdfPath = [this, save](QWidget* p) {
        return save(p, tr("Print to PDF File"),
                    QFileInfo(m_path).completeBaseName() + QStringLiteral(" validation"),
                    QStringLiteral("pdf"));
    };
    askChemicalName = [](QWidget* p, const QString& proposed) {
        QInputDialog ask(p);
        ask.setWindowTitle(tr("Store as Chemical"));
        ask.setLabelText(tr("Name of the new chemical:"));
        ask.setTextValue(proposed);
        // Wide enough for its title and a long name: at its own size the title is cut short.
        // The dialog's layout sets its size from the field, so the field is made wider.
        if (auto* field = ask.findChild<QLineEdit*>())
            field->setMinimumWidth(ask.fontMetrics().averageCharWidth() * 50);
        // Cancel and an empty name both come back as an empty text, and storeAsChemical stops on
        // either.
        return ask.exec() == QDialog::Accepted ? ask.textValue() : QString();
    };
    findPrinter = [] { return QPrinterInfo::defaultPrinter().printerName(); };
    openWindow = [](QDialog& dialog) { return dialog.exec(); };
    buildWindow();
}

// The work reads m_inputs and the records in m_stored and reports to this window. The flag asks it
// to stop and the join waits until it has, because the members are destroyed as soon as this body
// ends. Without the join the thread would read freed memory.
frmMeasurements::~frmMeasurements()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

// Builds the widgets, connects the buttons and leaves the window in its idle state. The order in
// which the two pages are added matters: onFitPage and fit know the fit page by its index, 1.
void frmMeasurements::buildWindow()
{
    setObjectName(QStringLiteral("frmMeasurements"));
    setWindowTitle(tr("Measurements"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    m_title = Ui::makeTitleStrip(tr("Measured Removals against the Model"), this);
    outer->addWidget(m_title);

    auto* fileRow = new QHBoxLayout;
    m_cmdOpen =
        Ui::makeButton(QStringLiteral("cmdOpen"), tr("Open &Measurements File\u2026"), this);
    m_lblFile = new QLabel(tr("No file is open."), this);
    m_lblFile->setObjectName(QStringLiteral("lblFile"));
    // Paths are shown as plain text, so a file name with markup characters is not taken for rich
    // text. The Ignored width lets a long path be cut off instead of widening the window; openFile
    // puts the full path in the tooltip.
    m_lblFile->setTextFormat(Qt::PlainText);
    m_lblFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fileRow->addWidget(m_cmdOpen);
    fileRow->addWidget(m_lblFile, 1);
    outer->addLayout(fileRow);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMeasurements"));

    // Validation: the rows against the model, the summary beside the chart.
    auto* validationPage = new QWidget(this);
    auto* validationLayout = new QVBoxLayout(validationPage);
    validationLayout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, validationPage);
    split->setObjectName(QStringLiteral("splitValidation"));
    m_grdRows = makeGrid(QStringLiteral("grdRows"), split);
    split->addWidget(m_grdRows);
    auto* lower = new QWidget(split);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    // The summary scrolls: a file of many chemicals has a paragraph for each.
    m_txtSummary = new QPlainTextEdit(lower);
    m_txtSummary->setObjectName(QStringLiteral("txtSummary"));
    m_txtSummary->setReadOnly(true);
    m_txtSummary->setMinimumWidth(160);
    auto* chartColumn = new QVBoxLayout;
    m_chart = new MeasurementsChart(lower);
    m_chart->setObjectName(QStringLiteral("chartMeasurements"));
    chartColumn->addWidget(m_chart, 1);
    lowerLayout->addWidget(m_txtSummary, 2);
    lowerLayout->addLayout(chartColumn, 3);
    split->addWidget(lower);
    // The chart needs the height more than the rows do: with less, its axes have no room for
    // their labels and show "..." (a window at 800 x 600); the rows scroll.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    validationLayout->addWidget(split);
    m_tabs->addTab(validationPage, tr("&Validation"));

    // The picture's size, name and heading are functions, not values, because they depend on the
    // file open and the chart's size at the time of the export, neither of which is known while
    // the window is built.
    ImageExport::Source picture;
    picture.painting = [this] {
        return ImageExport::Painting([this](QPainter& painter, const QSize& size) {
            UncertaintyCharts::paintChart(*m_chart, size, painter, QRectF(QPointF(0, 0), size));
        });
    };
    picture.screenSize = [this] { return m_chart->size(); };
    picture.title = [this] { return tr("Predicted against measured removal"); };
    picture.fileName = [this] {
        return QFileInfo(m_path).completeBaseName() + QStringLiteral(" validation");
    };
    picture.heading = [this] {
        return tr("Predicted against measured removal: %1").arg(QFileInfo(m_path).fileName());
    };
    ImageExport::addImageActions(m_chart, {m_chart}, m_context, picture);
    chartColumn->addLayout(ImageExport::imageButtons(m_chart, lower));

    // Fit: a pair of the file, its samples fitted and the pooled values.
    auto* fitPage = new QWidget(this);
    auto* fitLayout = new QVBoxLayout(fitPage);
    fitLayout->setContentsMargins(0, 0, 0, 0);
    auto* pairRow = new QHBoxLayout;
    auto* pairCaption = new QLabel(tr("Chemical and pla&nt:"), fitPage);
    m_cboPair = new QComboBox(fitPage);
    m_cboPair->setObjectName(QStringLiteral("cboPair"));
    // The box takes its width from 16 characters and not from its longest entry, so long chemical
    // and plant names do not force the window wider.
    m_cboPair->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cboPair->setMinimumContentsLength(16);
    pairCaption->setBuddy(m_cboPair);
    m_cmdFit = Ui::makeButton(QStringLiteral("cmdFit"), tr("&Fit"), fitPage);
    m_cmdStore =
        Ui::makeButton(QStringLiteral("cmdStore"), tr("S&tore as Chemical\u2026"), fitPage);
    pairRow->addWidget(pairCaption);
    pairRow->addWidget(m_cboPair, 1);
    pairRow->addWidget(m_cmdFit);
    pairRow->addWidget(m_cmdStore);
    fitLayout->addLayout(pairRow);
    m_grdFit = makeGrid(QStringLiteral("grdFit"), fitPage);
    fitLayout->addWidget(m_grdFit, 1);
    m_lblPooled = new QLabel(fitPage);
    m_lblPooled->setObjectName(QStringLiteral("lblPooled"));
    m_lblPooled->setTextFormat(Qt::PlainText);
    m_lblPooled->setWordWrap(true);
    m_lblPooled->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fitLayout->addWidget(m_lblPooled);
    m_tabs->addTab(fitPage, tr("F&it"));
    outer->addWidget(m_tabs, 1);

    auto* progressRow = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgWork"));
    m_cmdCancel = Ui::makeButton(QStringLiteral("cmdCancel"), tr("Cancel"), this);
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_cmdCancel);
    outer->addLayout(progressRow);

    const Ui::OutputButtons buttons = Ui::makeOutputButtons(this);
    m_cmdCopy = buttons.copy;
    m_cmdSaveCsv = buttons.saveCsv;
    m_cmdPrint = buttons.print;
    m_cmdHelp = buttons.help;
    m_cmdClose = buttons.close;
    outer->addLayout(buttons.row);

    connect(m_cmdOpen, &QPushButton::clicked, this, [this] {
        if (askMeasurementsPath) {
            const QString path = askMeasurementsPath(this);
            if (!path.isEmpty())
                openFile(path);
        }
    });
    connect(m_cmdFit, &QPushButton::clicked, this, [this] { fit(); });
    connect(m_cmdStore, &QPushButton::clicked, this, [this] { storeAsChemical(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { copyTable(); });
    connect(m_cmdSaveCsv, &QPushButton::clicked, this, [this] { saveCsv(); });
    connect(m_cmdPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(m_cmdHelp, &QPushButton::clicked, this,
            [this] { m_context.help(HelpTopicMeasurements, this); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Called last because it reads the pair box and sets buttons from both pages, which must exist
    // by now. With no file open it leaves only Open, Help and Close usable in the window's button
    // rows.
    setRunning(false);

    // The working size, or less on a screen that cannot hold it with the window's frame.
    QSize size(1000, 720);
    // 16 and 48 pixels are left for the frame and title bar: with 800 x 600 available the window
    // becomes 784 x 552, while a large screen gives it the full 1000 x 720.
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

void frmMeasurements::warn(const QString& title, const QString& text)
{
    m_context.messages.show(title, text, StyleCodeWarning, this);
}

// Copy, Save and the proposed file name follow the page in view through this test. It relies on
// the fit page being the second tab added.
bool frmMeasurements::onFitPage() const
{
    return m_tabs->currentIndex() == 1;
}

// Sets every button from the state held at the time, so it must be called after m_validation,
// m_fit and the pair box have their new content. Both callbacks therefore show their result first
// and call this afterwards. Storing needs a fit that was pooled; one with only single samples does
// not enable it.
void frmMeasurements::setRunning(bool on)
{
    m_progress->setVisible(on);
    m_cmdCancel->setVisible(on);
    m_cmdOpen->setEnabled(!on);
    m_cmdFit->setEnabled(!on && m_cboPair->count() > 0);
    m_cmdStore->setEnabled(!on && m_fit && m_fit->pooled);
    for (QPushButton* b : {m_cmdCopy, m_cmdSaveCsv, m_cmdPrint})
        b->setEnabled(!on && !m_validation.predictions.empty());
}

// Returns true once the validation has started, not when it is finished; workEnded tells that. A
// file that cannot be read or is refused leaves the file opened before, with its results,
// untouched, because the members are replaced only after the last check.
bool frmMeasurements::openFile(const QString& path)
{
    if (running())
        return false;
    const QString title = tr("Open Measurements File");
    QResult<MeasurementsFile::Table> read = MeasurementsFile::Read(path);
    if (!read) {
        warn(title, read.message());
        return false;
    }
    MeasurementsFile::Stored stored;
    // The database is consulted only for a file that was read without refusals. The refusals
    // listed below are therefore either those of the file's text or those of the database lookup,
    // not a mix of both.
    if (read->refusals.isEmpty()) {
        stored = MeasurementsFile::LoadStored(m_db, *read);
        if (!stored.status.ok()) {
            warn(title, stored.status.message());
            return false;
        }
    }
    const QList<TableTransfer::Refusal>& refusals =
        read->refusals.isEmpty() ? stored.refusals : read->refusals;
    if (!refusals.isEmpty()) {
        QStringList lines;
        // A long list is cut so that the message stays readable: 15 refusals show 12 lines and
        // "and 3 more.", while exactly 12 are listed in full.
        for (int i = 0; i < refusals.size() && i < RefusalsShown; ++i)
            lines << ShownText::OneLine(TableTransfer::RefusalText(refusals[i]));
        if (refusals.size() > RefusalsShown)
            lines << tr("and %1 more.").arg(refusals.size() - RefusalsShown);
        warn(title, tr("The measurements file %1 is refused:\n%2\n%3")
                        .arg(QDir::toNativeSeparators(path), lines.join(u'\n'),
                             MeasurementsFile::RefusalSummary(refusals)));
        return false;
    }
    m_path = path;
    m_table = std::move(*read);
    m_stored = std::move(stored);
    // Each input points into the chemicals and plants of m_stored, so m_stored must get its new
    // content first and must not change while the work runs. Rows naming the same chemical share
    // one record. The inputs follow the row order, which showValidation relies on to match
    // predictions to rows.
    m_inputs.clear();
    for (qsizetype r = 0; r < m_table.rows.size(); ++r) {
        const auto [c, p] = m_stored.ofRow[std::size_t(r)];
        m_inputs.push_back({&m_stored.chemicals[c], &m_stored.plants[p],
                            m_table.rows[r].chemical.toStdString(), sampleOf(m_table.rows[r])});
    }
    // The results of the file before go now. If the new run is cancelled, the empty validation is
    // what tells showValidation to say so.
    m_validation = {};
    m_fit.reset();
    m_fitPair = -1;
    // The pairs of the file, in the order of their first rows.
    m_cboPair->clear();
    m_pairFirstRows.clear();
    QStringList seen;
    for (qsizetype r = 0; r < m_table.rows.size(); ++r) {
        // The line end between the two keys keeps different pairs apart: without it "ab" with "c"
        // and "a" with "bc" would give the same key.
        const QString key = NameRules::Key(m_table.rows[r].chemical) + u'\n' +
                            NameRules::Key(m_table.rows[r].plant);
        if (seen.contains(key))
            continue;
        seen << key;
        // Grows in step with the pair box, so an index in the box is also an index here. pairRows
        // depends on that.
        m_pairFirstRows.push_back(r);
        m_cboPair->addItem(NameRules::Shown(m_table.rows[r].chemical) + QStringLiteral(" at ") +
                           NameRules::Shown(m_table.rows[r].plant));
    }
    m_lblFile->setText(QDir::toNativeSeparators(path));
    m_lblFile->setToolTip(QDir::toNativeSeparators(path));
    showFit();

    // Must be cleared before the thread starts: a flag left set by an earlier Cancel would stop
    // the new run at once.
    m_cancel = false;
    m_progress->setRange(0, int(m_inputs.size()));
    m_progress->setValue(0);
    setRunning(true);
    m_worker = AnalysisWorker::start(
        this, m_progress, m_cancel,
        [this](const Analysis::RunControl& control) {
            // Runs on the worker thread and reads m_inputs without a lock. That holds only because
            // openFile, which rewrites the inputs, refuses to run while work is under way.
            return modMeasurements::Validate(m_inputs, &control);
        },
        [this](modMeasurements::Validation result) {
            // The thread is joined before the buttons are released, since from then on the user
            // can start another run, which assigns m_worker anew.
            if (m_worker.joinable())
                m_worker.join();
            // A cancelled run is dropped whole, so a partly computed table is not shown, saved or
            // printed as if it were complete.
            if (!result.cancelled)
                m_validation = std::move(result);
            showValidation();
            setRunning(false);
            Q_EMIT workEnded();
        });
    return true;
}

// Finds the rows of the pair chosen in the box, in file order. Names are compared by their key,
// the same way openFile built the list, so spellings that share a key fall under one entry. The
// result is empty when nothing is chosen.
std::vector<qsizetype> frmMeasurements::pairRows() const
{
    std::vector<qsizetype> rows;
    const int chosen = m_cboPair->currentIndex();
    if (chosen < 0 || chosen >= int(m_pairFirstRows.size()))
        return rows;
    const MeasurementsFile::Row& first = m_table.rows[m_pairFirstRows[std::size_t(chosen)]];
    for (qsizetype r = 0; r < m_table.rows.size(); ++r) {
        if (NameRules::Key(m_table.rows[r].chemical) == NameRules::Key(first.chemical) &&
            NameRules::Key(m_table.rows[r].plant) == NameRules::Key(first.plant))
            rows.push_back(r);
    }
    return rows;
}

// Starts a fit of the chosen pair's samples on the worker thread and turns to the fit page. False
// means that nothing was started, because work is running or no pair is chosen.
bool frmMeasurements::fit()
{
    if (running())
        return false;
    const std::vector<qsizetype> rows = pairRows();
    if (rows.empty())
        return false;
    std::vector<modMeasurements::Sample> samples;
    for (qsizetype r : rows)
        samples.push_back(sampleOf(m_table.rows[r]));
    // The rows share one chemical and one plant by their keys, so the first row's records serve
    // for all of them.
    const auto [c, p] = m_stored.ofRow[std::size_t(rows.front())];
    const ChemicalRecord* chemical = &m_stored.chemicals[c];
    const PlantRecord* plant = &m_stored.plants[p];
    m_fitPair = rows.front();
    m_cancel = false;
    m_progress->setRange(0, int(samples.size()));
    m_progress->setValue(0);
    m_tabs->setCurrentIndex(1);
    setRunning(true);
    m_worker = AnalysisWorker::start(
        this, m_progress, m_cancel,
        [chemical, plant, samples](const Analysis::RunControl& control) {
            return modMeasurements::Fit(*chemical, *plant, samples, &control);
        },
        [this](modMeasurements::FitResult result) {
            if (m_worker.joinable())
                m_worker.join();
            if (!result.cancelled)
                m_fit = std::move(result);
            showFit();
            setRunning(false);
            Q_EMIT workEnded();
        });
    return true;
}

// Only raises the flag. The window stays in its running state until the work has noticed it and
// the callback has run, so the buttons do not come back at once.
void frmMeasurements::cancel()
{
    m_cancel = true;
}

// Fills the grid, the chart and the summary from m_table and m_validation. After a cancelled run
// the measured columns are still shown, with the predicted ones blank.
void frmMeasurements::showValidation()
{
    const QStringList headings = {tr("Line"),
                                  tr("Chemical"),
                                  tr("Plant"),
                                  tr("Sample"),
                                  tr("Measured (%)"),
                                  tr("Predicted (%)"),
                                  tr("Difference (pp)"),
                                  tr("Measured effluent (g/m\u00B3)"),
                                  tr("Predicted effluent (g/m\u00B3)"),
                                  tr("Effluent ratio"),
                                  tr("Source")};
    QList<QList<Cell>> rows;
    QList<QPointF> points;
    for (qsizetype r = 0; r < m_table.rows.size(); ++r) {
        const MeasurementsFile::Row& row = m_table.rows[r];
        // Prediction r belongs to row r. With fewer predictions than rows, as after a cancelled
        // run, the pointer is null and the row counts as not computed.
        const modMeasurements::Prediction* p = std::size_t(r) < m_validation.predictions.size()
                                                   ? &m_validation.predictions[std::size_t(r)]
                                                   : nullptr;
        const bool computed = p && p->computed;
        rows.append(
            {textCell(QString::number(row.line)), textCell(row.chemical), textCell(row.plant),
             textCell(row.sample), numberCell(row.removal_pct),
             computed ? numberCell(p->predicted_pct) : Cell{},
             computed ? numberCell(p->difference_pp) : Cell{}, numberCell(row.effluent_gm3),
             computed ? numberCell(p->effluent_gm3) : Cell{},
             computed ? numberCell(p->effluentRatio) : Cell{},
             textCell(p && !p->computed ? QString::fromStdString(p->problem) : row.source)});
        if (computed)
            points.append(QPointF(row.removal_pct, p->predicted_pct));
    }
    fillGrid(m_grdRows, headings, rows);
    m_chart->setPoints(points);
    QStringList summary;
    if (!m_validation.predictions.empty()) {
        summary << tr("All rows:");
        for (const std::string& line : modMeasurements::SummaryLines(m_validation.overall))
            summary << QStringLiteral("  ") + QString::fromStdString(line);
        for (const auto& [name, s] : m_validation.perChemical) {
            summary << QString() << NameRules::Shown(QString::fromStdString(name)) + u':';
            for (const std::string& line : modMeasurements::SummaryLines(s))
                summary << QStringLiteral("  ") + QString::fromStdString(line);
        }
    } else if (!m_table.rows.isEmpty()) {
        summary << tr("Cancelled: the rows were not computed.");
    }
    m_txtSummary->setPlainText(summary.join(u'\n'));
}

// Shows the fit kept in m_fit, or the headings alone with no pooled text when there is none, which
// is how openFile empties the page. A sample that could not be fitted keeps its measured figures
// and its note, with the fitted columns blank.
void frmMeasurements::showFit()
{
    const QStringList headings = {tr("Sample"),
                                  tr("Measured (%)"),
                                  tr("Fitted (%)"),
                                  tr("Factor F"),
                                  tr("Aeration half-life (h)"),
                                  tr("Kd (L/kg)"),
                                  tr("Temperature (\u00B0C)"),
                                  tr("Note")};
    QList<QList<Cell>> rows;
    QString pooled;
    if (m_fit) {
        for (const modMeasurements::SampleFit& s : m_fit->samples)
            rows.append({textCell(QString::fromStdString(s.label)), numberCell(s.measured_pct),
                         s.fitted ? numberCell(s.fitted_pct) : Cell{},
                         s.fitted ? numberCell(s.factor) : Cell{},
                         s.fitted ? numberCell(s.aerationHalfLife_h) : Cell{}, numberCell(s.kd),
                         numberCell(s.temperature_C), textCell(QString::fromStdString(s.note))});
        if (m_fit->pooled) {
            QStringList lines;
            lines << tr("Pooled factor F on the half-lives: %1")
                         .arg(pooledText(m_fit->factor, QString()))
                  << tr("Pooled aeration half-life: %1 h").arg(num(m_fit->aerationHalfLife_h));
            // Kd is pooled separately from the factor and may be missing, in which case its line
            // is left out.
            if (m_fit->kd)
                lines << tr("Pooled sludge Kd: %1").arg(pooledText(*m_fit->kd, tr(" L/kg")));
            lines << tr("Root-mean-square of the removal residuals at the pooled values: %1 pp")
                         .arg(QString::number(m_fit->rms_pp, 'f', 2));
            pooled = lines.join(u'\n');
        } else {
            pooled = tr("Nothing pooled: %1.").arg(QString::fromStdString(m_fit->note));
        }
    }
    fillGrid(m_grdFit, headings, rows);
    m_lblPooled->setText(pooled);
}

void frmMeasurements::copyTable() const
{
    QApplication::clipboard()->setText(tabText(onFitPage() ? m_grdFit : m_grdRows));
}

// Saves the page in view and returns true only when the file was written. The fit page needs a
// fit, though not a pooled one; the validation page needs computed predictions. A cancelled dialog
// returns false without a message.
bool frmMeasurements::saveCsv()
{
    if (!askCsvPath || (onFitPage() ? !m_fit : m_validation.predictions.empty()))
        return false;
    std::string csv;
    if (onFitPage()) {
        csv = modMeasurements::FitCsv(*m_fit);
    } else {
        // The file's own header and cells go out as text just as they were read, and the
        // validation is handed over beside them, so the user's columns are not rebuilt from the
        // parsed numbers.
        std::vector<std::string> header;
        for (const QString& h : m_table.header)
            header.push_back(h.toStdString());
        std::vector<std::vector<std::string>> cells;
        for (const MeasurementsFile::Row& row : m_table.rows) {
            std::vector<std::string> line;
            for (const QString& c : row.cells)
                line.push_back(c.toStdString());
            cells.push_back(std::move(line));
        }
        csv = modMeasurements::ValidationCsv(header, cells, m_validation);
    }
    const QString path = askCsvPath(this);
    if (path.isEmpty())
        return false;
    const QString what =
        onFitPage() ? QStringLiteral("fit file") : QStringLiteral("validation file");
    // The database and the measurements file are passed along as the files this window works from,
    // so the save knows which paths are in use.
    const QResult<> saved = CheckedSave::Save(
        this, {{path, what, CheckedSave::Bytes(what, QByteArray::fromStdString(csv))}},
        {m_db.path(), {{m_path, QStringLiteral("measurements file")}}}, tr("Written to %1"));
    if (!saved) {
        warn(tr("Save as CSV"), saved.message());
        return false;
    }
    return true;
}

// Collects everything the page shows into a report, then asks for a printer or a PDF file. It
// prints the validation whichever page is in view, and adds the fit when there is one. True means
// that a page was produced; cancelling returns false without a message.
bool frmMeasurements::print()
{
    if (m_validation.predictions.empty())
        return false;
    modPrintMeasurements::Report report;
    report.file = QFileInfo(m_path).fileName();
    // The version text of the running state comes first; the built-in version stands in when that
    // is empty, so the page does not go out without one.
    report.versionText = Ui::qs(m_context.state.General.VersionText);
    if (report.versionText.isEmpty())
        report.versionText = QStringLiteral("Fendra " FENDRA_VERSION);
    for (const std::string& line : modMeasurements::SummaryLines(m_validation.overall))
        report.summary << QString::fromStdString(line);
    for (const auto& [name, s] : m_validation.perChemical) {
        QStringList lines;
        for (const std::string& line : modMeasurements::SummaryLines(s))
            lines << QString::fromStdString(line);
        report.perChemical.append({NameRules::Shown(QString::fromStdString(name)), lines});
    }
    report.points = m_chart->points();
    if (m_fit && m_fitPair >= 0) {
        const MeasurementsFile::Row& row = m_table.rows[m_fitPair];
        report.fitTitle =
            tr("Fit of %1 at %2").arg(NameRules::Shown(row.chemical), NameRules::Shown(row.plant));
        for (const modMeasurements::SampleFit& s : m_fit->samples)
            report.fit << (QString::fromStdString(s.label) + QStringLiteral(": measured ") +
                           num(s.measured_pct) + QStringLiteral(" %, ") +
                           (s.fitted ? QStringLiteral("F = %1, fitted %2 %")
                                           .arg(num(s.factor), num(s.fitted_pct))
                                     : QString::fromStdString(s.note)));
        report.fit << m_lblPooled->text().split(u'\n');
    }
    const modPrintReport::Stamp stamp = modPrintReport::CurrentStamp();
    const std::optional<QString> printer =
        PrintTarget::ChoosePrinterOrPdf(m_cmdPrint, findPrinter ? findPrinter() : QString());
    // No value means that the choice was cancelled. An empty printer name is still a choice and
    // goes on to Produce.
    if (!printer)
        return false;
    PrintTarget::Target target;
    target.printerName = *printer;
    target.askPdfPath = [this] { return askPdfPath ? askPdfPath(this) : QString(); };
    target.databasePath = m_db.path();
    target.inputs.append({m_path, QStringLiteral("measurements file")});
    target.writtenSentence = tr("Validation page written to %1");
    const QResult<PrintTarget::Produced> produced = PrintTarget::Produce(
        this, target,
        {QStringLiteral("Fendra - Validation"), report.title, [&](QPagedPaintDevice& device) {
             // The report and the stamp are captured by reference, so this painting may run only
             // during the Produce call and must not be kept for later.
             return modPrintMeasurements::PrintToDevice(device, report, stamp);
         }});
    if (!produced) {
        warn(tr("Print"), produced.message());
        return false;
    }
    return *produced != PrintTarget::Produced::Nothing;
}

// Stores the pooled fit as a new chemical built on the stored one, after the user has named and
// confirmed it. Each early return leaves the database unchanged, and the result is true only when
// the confirmation reports the record as added.
bool frmMeasurements::storeAsChemical()
{
    if (!m_fit || !m_fit->pooled || m_fitPair < 0 || !askChemicalName)
        return false;
    const MeasurementsFile::Row& row = m_table.rows[m_fitPair];
    const QString title = tr("Store as Chemical");
    // The name is tidied before it is tested, so one that tidies to nothing counts as cancelled.
    const QString name =
        NameRules::Tidy(askChemicalName(this, row.chemical + QStringLiteral(" (fitted)")));
    if (name.isEmpty())
        return false;
    if (const QResult<> allowed = NameRules::Check(name); !allowed) {
        warn(title, allowed.message());
        return false;
    }
    // The record is read from the database again, not taken from m_stored, so the new chemical
    // starts from what is stored now, and a chemical that can no longer be loaded ends here with a
    // message.
    const QResult<ChemicalRecord> stored = modDBChemOps::LoadChemical(m_db, row.chemical);
    if (!stored) {
        warn(title, stored.message());
        return false;
    }
    std::vector<std::string> sources;
    std::size_t fitted = 0;
    const std::vector<qsizetype> rows = pairRows();
    for (std::size_t i = 0; i < m_fit->samples.size() && i < rows.size(); ++i) {
        if (m_fit->samples[i].fitted) {
            ++fitted;
            sources.push_back(m_table.rows[rows[i]].source.toStdString());
        }
    }
    // The source text records where the values come from: how many samples were fitted, the plant,
    // the samples' own sources, the program version and today's date.
    const std::string source =
        modMeasurements::FittedSource(fitted, row.plant.toStdString(), sources, FENDRA_VERSION,
                                      QDate::currentDate().toString(Qt::ISODate).toStdString());
    // The confirmation shows the fitted values and their sources before anything is stored,
    // and stores through the chemical table's own checks of the name. It works on the fitted
    // record of its own, so the simulation's chemical stays as it is whatever the answer.
    ChemicalRecord record = modMeasurements::StoredFit(*stored, *m_fit, name.toStdString(), source);
    ChemTableEntry entry(m_context, m_db, EntryTextsOf(record), &record);
    // Three answers are told apart: no value ends the action, an empty text means that the name is
    // free, and any other text is the stored name it collides with, which the message quotes.
    const std::optional<QString> already = entry.storedName(name, this);
    if (!already)
        return false;
    if (!already->isEmpty()) {
        warn(title, tr("A chemical named \"%1\" is stored already; choose a new name.")
                        .arg(NameRules::Shown(*already)));
        return false;
    }
    const DbWindows windows(m_context, openWindow, this, m_title,
                            {HelpTopicDbMessage, HelpTopicConfirmation});
    return windows.confirm(entry, DbAction::Add).done;
}
