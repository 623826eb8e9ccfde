// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/frmUncertainty.h"

#include "analysis/AnalysisWorker.h"
#include "analysis/UncertaintyCharts.h"
#include "analysis/modAnalysisCsv.h"
#include "analysis/modPrintUncertainty.h"
#include "analysis/modUncertainty.h"
#include "core/InputFile.h"
#include "core/NumberText.h"
#include "core/modErrOps.h"
#include "core/modFileWriter.h"
#include "core/modGeneral.h"
#include "model/InputFields.h"
#include "reports/PrintTarget.h"
#include "shell/AppContext.h"
#include "shell/CheckedSave.h"
#include "shell/FieldCheck.h"
#include "shell/FileChoice.h"
#include "shell/GridBuilders.h"
#include "shell/UiBuilders.h"
#include "store/StoredInputs.h"
#include "views/ImageExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Varies the inputs of one chemical and plant, runs the samples on a worker thread and shows,
// charts, saves and prints what they give. The constructor copies the simulation's inputs once;
// edits and loaded files change the spread rows, which keep the order of the defaults, so that a
// run or a saved file takes only the differences. A run moves its outcome into the shown result
// and input together, and the views, saves and pages read those. One thread and one cancel flag
// serve both a run and the writing of a large samples file, so the controls are locked while
// either works.
constexpr int HelpTopicUncertainty = 46;
// The largest seed the entry field takes: every whole number up to it is exact as a double.
constexpr double MaxSeed = 9007199254740992.0;

// In the order of the spreads table's columns: showRow and applyEdit address them through the Col
// constants, so a heading moved here without its constant would stand over the wrong values.
const char* const SpreadHeadings[] = {"Input", "Value", "Distribution", "p1", "p2"};
// In the order in which showResults fills the cells: the title, eight statistics and the failed
// count. The table is made with ten columns to match.
const char* const SummaryHeadings[] = {"Result",    "Deterministic", "Mean",   "Std. Dev.",
                                       "5th Pct.",  "25th Pct.",     "Median", "75th Pct.",
                                       "95th Pct.", "Failed"};
// The order of the choices in the distribution list. applyEdit also searches this array, so a
// distribution left out here could neither be offered nor taken.
const Analysis::Distribution Distributions[] = {
    Analysis::Distribution::Fixed, Analysis::Distribution::Normal,
    Analysis::Distribution::LogNormal, Analysis::Distribution::Uniform};

QString distributionName(Analysis::Distribution d)
{
    // The one text for a distribution in the table, in the editor's list and in applyEdit, which
    // finds the distribution again by comparing this text. The names must therefore differ from
    // one another.
    return QString::fromLatin1(modSpreads::DistributionName(d));
}

// A limit as a single would write it, so that it reads as typed ("0.025", not the double
// nearest a single).
double rounded(double value)
{
    // Goes through the entry text of the single and back: the single nearest 0.025 is about
    // 0.02500000037 as a double, while its text "0.025" reads back as the double one would get by
    // typing it.
    return NumberText::EntryForm(static_cast<float>(value)).toDouble();
}

// The text of a spread parameter: the shortest that reads back to it.
QString parameterText(double value)
{
    // The number is written by the same function family as the results files, not by the display
    // format of the summary, because a rounded text would change the spread once it was edited and
    // read back.
    std::string text;
    modAnalysisCsv::AppendDouble(text, value);
    return QString::fromStdString(text);
}

// A spread of another distribution for an input: its default spread when that is of this
// distribution, otherwise a starting point that the entry rules take.
Analysis::Spread suggestedSpread(const modSpreads::VariedInput& defaults, Analysis::Distribution d)
{
    using Analysis::Distribution;
    // Going back to the input's own distribution gives its default parameters again, not a general
    // starting point, so the row then counts as unchanged in changedSpreads.
    if (defaults.spread.distribution == d)
        return defaults.spread;
    // Decides whether the starting points below are steps added to the value or factors of it.
    const bool logKow = modSpreads::AbsoluteSd(defaults.field);
    switch (d) {
    case Distribution::Normal:
        return {d, logKow ? 0.3 : 0.2, 0};
    case Distribution::LogNormal:
        return {d, 2, 0};
    case Distribution::Uniform: {
        double low = 0, high = 0;
        // The interval that the field's entry rule allows. Both limits are clamped to it below, so
        // a suggestion does not start outside what the field itself could hold.
        modSpreads::RuleInterval(defaults.field.rule, low, high);
        const double v = defaults.stored;
        // A stored 100 gives 50 to 200; a field with an absolute deviation and a stored 2 gives 1
        // to 3. A stored 0 would give 0 to 0 by doubling, an interval without width, so its upper
        // limit is 1 instead.
        const double from = logKow ? v - 1 : v / 2, to = logKow ? v + 1 : (v == 0 ? 1 : v * 2);
        return {d, rounded(std::clamp(from, low, high)), rounded(std::clamp(to, low, high))};
    }
    case Distribution::Fixed:
        break;
    }
    // A fixed input has no parameters; zeros keep two fixed spreads equal when changedSpreads
    // compares them.
    return {Distribution::Fixed, 0, 0};
}

// The sentence of a spreads-file refusal without its line number.
QString withoutLine(const std::string& problem)
{
    QString text = QString::fromStdString(problem);
    if (text.startsWith(QLatin1String("Line "))) {
        const qsizetype colon = text.indexOf(QLatin1String(": "));
        if (colon > 0)
            text = text.mid(colon + 2);
    }
    // An empty text has no first character to change, hence the test.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Edits the spreads table in place: a list of the distributions, and for p1 and p2 an entry
// field checked by the number grammar of every entry field before the window checks the spread.
class SpreadDelegate : public QStyledItemDelegate {
public:
    // The window is passed on as the parent because a table does not take ownership of its
    // delegate; the window then deletes it.
    SpreadDelegate(frmUncertainty* window, MessageService& messages)
        : QStyledItemDelegate(window), m_window(window), m_messages(messages)
    {
    }

    // Only cells that showRow marks as editable get here: the distribution, and p1 or p2 where the
    // distribution uses them. So whatever is not the distribution column is a number.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        if (index.column() == frmUncertainty::ColDistribution) {
            auto* box = new QComboBox(parent);
            box->setObjectName(QStringLiteral("cboDistribution"));
            for (const Analysis::Distribution d : Distributions)
                box->addItem(distributionName(d));
            return box;
        }
        auto* field = new QLineEdit(parent);
        field->setObjectName(QStringLiteral("txtSpreadParameter"));
        return field;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The list is not editable, so setting its text selects the entry of that name. This works
        // because the cell's text and the entries both come from distributionName.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(index.data().toString());
        else if (auto* field = qobject_cast<QLineEdit*>(editor))
            field->setText(index.data().toString());
    }

    // Leaves the model alone on purpose. The text goes to applyEdit, which changes the window's
    // row and writes the cells anew, so a refused entry cannot stay in the table as if it were in
    // force.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            m_window->applyEdit(index.row(), index.column(), box->currentText());
            return;
        }
        auto* field = qobject_cast<QLineEdit*>(editor);
        // An editor closed without a change must not count as an edit: no check is made, no
        // message appears and the stored value stays as it is.
        if (field == nullptr || field->text() == index.data().toString())
            return;
        // Reports an entry that is not a number at the field itself. The rules for the spread as a
        // whole, such as how p1 and p2 go together, are left to applyEdit.
        if (!modErrOps::CheckNumericField(field, InputFields::EntryRule::Any, m_messages))
            return;
        m_window->applyEdit(index.row(), index.column(), field->text());
    }

private:
    frmUncertainty* m_window;
    MessageService& m_messages;
};

// Asks for a file in the folder the program's file dialogs share. A file to write is proposed
// under the simulation's name and gets the suffix when it has none.
QString chooseFile(AppContext& context, QWidget* parent, const QString& caption,
                   const QString& suffix, bool save)
{
    const QString filter = suffix == QLatin1String("pdf") ? QStringLiteral("PDF files (*.pdf)")
                                                          : QStringLiteral("CSV files (*.csv)");
    const QDir folder(FileChoice::startFolder(context));
    QString path = save ? QFileDialog::getSaveFileName(
                              parent, caption,
                              folder.filePath(FileChoice::proposedName(
                                  context.state.General.SimID + " uncertainty", suffix)),
                              filter)
                        : QFileDialog::getOpenFileName(parent, caption, folder.path(), filter);
    // Cancelled: the shared folder stays what it was, since rememberFolder below is reached only
    // with a path.
    if (path.isEmpty())
        return path;
    // "run" becomes "run.csv", while "run.txt" keeps the suffix typed. A file to open is never
    // renamed, as it must already exist under its name.
    if (save && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    FileChoice::rememberFolder(context, path);
    return path;
}

// A chart of the window drawn afresh at size, laid out for that size.
template <typename Chart>
void paintFresh(QPainter& painter, const QSize& size, const Analysis::UncertaintyResult& run,
                int result)
{
    // A chart of its own, so that the one on the screen keeps its size and layout while a picture
    // of another size is made. It lives only for this call, and the result it is given is the one
    // the window holds.
    Chart chart;
    chart.setBackgroundBrush(Qt::white);
    chart.setResult(run, result);
    UncertaintyCharts::paintChart(chart, size, painter, QRectF(QPointF(0, 0), QSizeF(size)));
}

QString summaryNumber(double value)
{
    // A statistic that could not be worked out is not a number; a dash keeps it apart from a real
    // zero.
    return std::isnan(value) ? QStringLiteral("-")
                             : NumberText::FormatForDisplay(static_cast<float>(value));
}

} // namespace

// The order matters here: the inputs are prepared before the rows are derived from them, the table
// takes its row count from the rows, and setRunning comes last because it touches widgets that
// buildWindow makes and reads whether there are results.
frmUncertainty::frmUncertainty(AppContext& context, const QString& databasePath, QWidget* parent)
    : QDialog(parent), m_context(context), m_databasePath(databasePath)
{
    // Makes one question for a path. The returned function outlives this constructor, so it holds
    // its own copy of the caption; the suffix is kept as a pointer, which is sound only for string
    // literals such as those passed below.
    const auto asker = [this](const QString& caption, const char* suffix, bool save) {
        return [this, caption, suffix, save](QWidget* p) {
            return chooseFile(m_context, p, caption, QString::fromLatin1(suffix), save);
        };
    };
    askSpreadsLoadPath = asker(tr("Load Spreads"), "csv", false);
    askSpreadsSavePath = asker(tr("Save Spreads"), "csv", true);
    askResultsPath = asker(tr("Save Uncertainty Results"), "csv", true);
    askResultFiles = [this](QWidget* p, const std::array<QString, 3>& names,
                            std::uint64_t samplesBytes) -> std::optional<ResultFiles> {
        // The number of samples comes from the results shown at the time of the question, not from
        // the entry field, which may have been changed since.
        frmResultFiles dialog(names, samplesBytes, m_shown.sampleResults.size(), p);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosen();
    };
    askPdfPath = asker(tr("Save Uncertainty as PDF"), "pdf", true);
    findPrinter = [] { return QPrinterInfo::defaultPrinter().printerName(); };

    // The simulation's inputs as the computation took them, checked and prepared as stored rows
    // are; a Ready Test result becomes the half-lives it stands for, so that they can vary.
    const SimulationState& s = m_context.state;
    const QResult<> prepared =
        StoredInputs::PrepareSimulation(s.Chemical, s.Plant, m_chemical, m_plant);
    // Kept instead of shown at once: the window still opens, and run refuses with this text. It is
    // empty when the inputs were accepted.
    m_refused = prepared.message();
    m_inflow = s.Totals.InflowChemConc_gm3;
    modUncertainty::SamplingBase(m_chemical, m_plant);
    m_defaults = modSpreads::SpreadableInputs(m_chemical, m_plant);
    // From here on both lists have the same length and order. applyEdit and changedSpreads pair
    // them by index, so a row may be changed in place but not moved, added or removed.
    m_rows = m_defaults;

    buildWindow();
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row)
        showRow(row);
    m_grdSpreads->resizeColumnsToContents();
    // Fitting to the contents alone would leave these columns too narrow whenever the longest
    // distribution name is not in use yet; the extra 40 pixels leave room for the editor around
    // the text.
    for (const int column : {int(ColDistribution), int(ColP1), int(ColP2)})
        m_grdSpreads->setColumnWidth(
            column, std::max(m_grdSpreads->columnWidth(column),
                             fontMetrics().horizontalAdvance(QStringLiteral("lognormal")) + 40));
    // Without a finished run this fills the summary with blank cells and hands the charts an empty
    // result.
    showResults();
    setRunning(false);
}

// The worker uses members of this window, and destroying a thread that is still joinable ends the
// program. So it is asked to stop and then waited for; the wait lasts until the work next looks at
// the flag.
frmUncertainty::~frmUncertainty()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

void frmUncertainty::buildWindow()
{
    setObjectName(QStringLiteral("frmUncertainty"));
    setWindowTitle(tr("Uncertainty"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Ui::makeTitleStrip(
        tr("Uncertainty of %1 in %2")
            .arg(Ui::qs(m_context.state.Chemical.Name), Ui::qs(m_context.state.Plant.Name)),
        this));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabUncertainty"));
    // finishRun turns to the results by the tab's index, 1, so the order of these two tabs must
    // stay.
    m_tabs->addTab(buildInputsTab(), tr("&Inputs and Spreads"));
    m_tabs->addTab(buildResultsTab(), tr("Resul&ts"));
    outer->addWidget(m_tabs, 1);

    auto* runRow = new QHBoxLayout;
    m_cmdRun = Ui::makeButton(QStringLiteral("cmdRun"), tr("R&un"), this, true);
    m_cmdCancel = Ui::makeButton(QStringLiteral("cmdCancel"), tr("&Cancel"), this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgRun"));
    runRow->addWidget(m_cmdRun);
    runRow->addWidget(m_progress, 1);
    runRow->addWidget(m_cmdCancel);
    outer->addLayout(runRow);
    m_lblRun = new QLabel(this);
    m_lblRun->setObjectName(QStringLiteral("lblRun"));
    m_lblRun->setWordWrap(true);
    outer->addWidget(m_lblRun);

    auto* buttons = new QHBoxLayout;
    m_cmdSave = Ui::makeButton(QStringLiteral("cmdSave"), tr("&Save\u2026"), this);
    m_cmdPrint = Ui::makeButton(QStringLiteral("cmdPrint"), tr("&Print\u2026"), this);
    m_cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), tr("&Help"), this);
    m_cmdClose = Ui::makeButton(QStringLiteral("cmdClose"), tr("Cl&ose"), this);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdPrint);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdHelp);
    buttons->addWidget(m_cmdClose);
    outer->addLayout(buttons);

    connect(m_cmdRun, &QPushButton::clicked, this, [this] { run(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmUncertainty::cancel);
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { saveResults(); });
    connect(m_cmdPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(m_cmdHelp, &QPushButton::clicked, this,
            [this] { m_context.help(HelpTopicUncertainty, this); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // The working size, or less on a screen that cannot hold it with the window's frame.
    QSize size(1000, 760);
    // Width and height are limited separately. With 1024 by 768 available, 1008 by 720 is left
    // after the allowance for the frame, so the window becomes 1000 by 720.
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

QWidget* frmUncertainty::buildInputsTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    // Five columns, one for each spread heading. The cells are filled later by showRow, one call
    // per row.
    m_grdSpreads = new QTableWidget(static_cast<int>(m_rows.size()), 5, page);
    m_grdSpreads->setObjectName(QStringLiteral("grdSpreads"));
    QStringList headings;
    for (const char* h : SpreadHeadings)
        headings << tr(h);
    m_grdSpreads->setHorizontalHeaderLabels(headings);
    m_grdSpreads->verticalHeader()->hide();
    m_grdSpreads->setItemDelegate(new SpreadDelegate(this, m_context.messages));
    // A single click only selects, so rows can be marked for copying without opening an editor.
    m_grdSpreads->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    m_grdSpreads->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grids::addCopyActions(m_grdSpreads);
    m_grdSpreads->verticalHeader()->setDefaultSectionSize(m_grdSpreads->fontMetrics().height() + 8);
    m_grdSpreads->setMinimumHeight(100);
    layout->addWidget(m_grdSpreads, 1);

    auto* spreadButtons = new QHBoxLayout;
    m_cmdDefaults = Ui::makeButton(QStringLiteral("cmdDefaults"), tr("&Defaults"), page);
    m_cmdLoadSpreads = Ui::makeButton(QStringLiteral("cmdLoadSpreads"), tr("&Load\u2026"), page);
    m_cmdSaveSpreads = Ui::makeButton(QStringLiteral("cmdSaveSpreads"), tr("Sa&ve\u2026"), page);
    spreadButtons->addWidget(m_cmdDefaults);
    spreadButtons->addWidget(m_cmdLoadSpreads);
    spreadButtons->addWidget(m_cmdSaveSpreads);
    spreadButtons->addStretch(1);
    layout->addLayout(spreadButtons);

    auto* sampling = new QHBoxLayout;
    auto* samplesLabel = new QLabel(tr("Sa&mples"), page);
    // The text is only a starting value; run checks whatever stands here when it is pressed.
    m_txtSamples = new QLineEdit(QString::number(Analysis::DefaultSamples), page);
    m_txtSamples->setObjectName(QStringLiteral("txtSamples"));
    m_txtSamples->setMaximumWidth(100);
    samplesLabel->setBuddy(m_txtSamples);
    auto* seedLabel = new QLabel(tr("S&eed"), page);
    m_txtSeed = new QLineEdit(QStringLiteral("1"), page);
    m_txtSeed->setObjectName(QStringLiteral("txtSeed"));
    m_txtSeed->setMaximumWidth(100);
    seedLabel->setBuddy(m_txtSeed);
    m_chkLatinHypercube = new QCheckBox(tr("Latin h&ypercube sampling"), page);
    m_chkLatinHypercube->setObjectName(QStringLiteral("chkLatinHypercube"));
    sampling->addWidget(samplesLabel);
    sampling->addWidget(m_txtSamples);
    sampling->addSpacing(12);
    sampling->addWidget(seedLabel);
    sampling->addWidget(m_txtSeed);
    sampling->addSpacing(12);
    sampling->addWidget(m_chkLatinHypercube);
    // The statistics may leave out the samples whose drawn plant fails a plausibility check.
    m_chkPlausibleOnly = new QCheckBox(tr("&Keep only plausible plants"), page);
    m_chkPlausibleOnly->setObjectName(QStringLiteral("chkPlausibleOnly"));
    sampling->addSpacing(12);
    sampling->addWidget(m_chkPlausibleOnly);
    sampling->addStretch(1);
    layout->addLayout(sampling);

    connect(m_cmdDefaults, &QPushButton::clicked, this, &frmUncertainty::restoreDefaults);
    connect(m_cmdLoadSpreads, &QPushButton::clicked, this, [this] { loadSpreads(); });
    connect(m_cmdSaveSpreads, &QPushButton::clicked, this, [this] { saveSpreads(); });
    return page;
}

// Builds the summary, the chooser and the charts. The chooser's index is the number of the result,
// and so is the summary's row, so selecting in either leads to the same charts.
QWidget* frmUncertainty::buildResultsTab()
{
    // The results scroll as one page where the window is too small to show them whole.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrResults"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    // Below this size the scroll area shows scroll bars instead of squeezing the tables and charts
    // further.
    page->setMinimumSize(560, 560);
    auto* layout = new QVBoxLayout(page);

    m_grdSummary = new QTableWidget(Analysis::ResultCount, 10, page);
    m_grdSummary->setObjectName(QStringLiteral("grdSummary"));
    QStringList headings;
    for (const char* h : SummaryHeadings)
        headings << tr(h);
    m_grdSummary->setHorizontalHeaderLabels(headings);
    m_grdSummary->verticalHeader()->hide();
    m_grdSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdSummary->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grids::addCopyActions(m_grdSummary);
    m_grdSummary->verticalHeader()->setDefaultSectionSize(m_grdSummary->fontMetrics().height() + 6);
    // High enough for the heading and all result rows, so the table needs no vertical scrolling of
    // its own inside a page that already scrolls.
    m_grdSummary->setFixedHeight(m_grdSummary->horizontalHeader()->sizeHint().height() +
                                 Analysis::ResultCount *
                                     m_grdSummary->verticalHeader()->defaultSectionSize() +
                                 2 * m_grdSummary->frameWidth() + 18);
    layout->addWidget(m_grdSummary);
    m_lblPlausibility = new QLabel(page);
    m_lblPlausibility->setObjectName(QStringLiteral("lblPlausibility"));
    m_lblPlausibility->setTextFormat(Qt::PlainText);
    m_lblPlausibility->setWordWrap(true);
    m_lblPlausibility->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_lblPlausibility);

    auto* chooser = new QHBoxLayout;
    auto* resultLabel = new QLabel(tr("&Result shown in the charts"), page);
    m_cboResult = new QComboBox(page);
    m_cboResult->setObjectName(QStringLiteral("cboResult"));
    // Added in result order, because the current index is used as the result number without any
    // translation.
    for (int r = 0; r < Analysis::ResultCount; ++r)
        m_cboResult->addItem(UncertaintyCharts::resultTitle(r));
    // Set before the signal is connected further down: showChosenResult uses both charts, and they
    // do not exist yet.
    m_cboResult->setCurrentIndex(Analysis::ResultTotalRemoved);
    resultLabel->setBuddy(m_cboResult);
    chooser->addWidget(resultLabel);
    chooser->addWidget(m_cboResult);
    chooser->addStretch(1);
    layout->addLayout(chooser);

    auto* charts = new QSplitter(Qt::Horizontal, page);
    charts->setObjectName(QStringLiteral("splCharts"));
    m_chartHistogram = new UncertaintyHistogram(charts);
    m_chartHistogram->setObjectName(QStringLiteral("chartHistogram"));
    m_chartTornado = new TornadoChart(charts);
    m_chartTornado->setObjectName(QStringLiteral("chartTornado"));
    for (QWidget* chart :
         {static_cast<QWidget*>(m_chartHistogram), static_cast<QWidget*>(m_chartTornado)})
        chart->setMinimumSize(260, 320);
    charts->setChildrenCollapsible(false);
    // Each chart copies (Ctrl+C while it has the focus) and saves as a picture, drawn afresh at
    // the size asked for.
    const auto offerPictures = [this](QChartView* chart, bool histogram) {
        ImageExport::Source source;
        // Two stages: the outer function notes which result is chosen when a picture is asked for,
        // and the inner one draws that result at whatever size it is given, even if the chooser
        // has moved on by then.
        source.painting = [this, histogram]() -> ImageExport::Painting {
            const int r = m_cboResult->currentIndex();
            return [this, histogram, r](QPainter& painter, const QSize& size) {
                histogram ? paintFresh<UncertaintyHistogram>(painter, size, m_shown, r)
                          : paintFresh<TornadoChart>(painter, size, m_shown, r);
            };
        };
        source.screenSize = [chart] { return chart->size(); };
        const QString kind = histogram ? tr("Distribution") : tr("Sensitivity");
        source.title = [this, kind] {
            return kind + QStringLiteral(" of ") +
                   UncertaintyCharts::resultTitle(m_cboResult->currentIndex());
        };
        source.fileName = [this, kind] {
            return (Ui::qs(m_context.state.General.SimID) + QLatin1Char(' ') + kind +
                    QLatin1Char(' ') +
                    QString::fromLatin1(Analysis::ResultNames[static_cast<std::size_t>(
                        m_cboResult->currentIndex())]))
                .trimmed();
        };
        ImageExport::addImageActions(chart, {chart}, m_context, source);
        // Two charts in one window: each keeps its keys to itself.
        for (QAction* action : chart->actions())
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Lets a chart take the focus by a click or the Tab key; without it the keys, now bound to
        // the focus, could not be reached.
        chart->setFocusPolicy(Qt::StrongFocus);
    };
    offerPictures(m_chartHistogram, true);
    offerPictures(m_chartTornado, false);
    layout->addWidget(charts, 1);

    connect(m_cboResult, &QComboBox::currentIndexChanged, this, &frmUncertainty::showChosenResult);
    // Selecting a row works through the chooser, whose signal redraws the charts, so the two
    // cannot disagree. The row is -1 when the table has no current cell.
    connect(m_grdSummary, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            m_cboResult->setCurrentIndex(row);
    });
    // Done once the page has its layout, because a scroll area does not show a layout that is
    // added to its widget afterwards.
    scroll->setWidget(page);
    return scroll;
}

// Writes one row of the table from m_rows, which holds the truth; the cells are only its picture.
// It is also how a refused edit is undone on the screen.
void frmUncertainty::showRow(int row)
{
    const modSpreads::VariedInput& in = m_rows[static_cast<std::size_t>(row)];
    const Analysis::Distribution d = in.spread.distribution;
    // Puts a new item in the cell, and the table deletes the one before it. An old tip or editable
    // flag therefore cannot linger when the distribution changes, but a tip has to be set after
    // the call.
    const auto put = [this, row](int column, const QString& text, bool editable) {
        auto* item = new QTableWidgetItem(text);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        if (column == ColValue || column == ColP1 || column == ColP2)
            item->setTextAlignment(Grids::ValueAlign);
        m_grdSpreads->setItem(row, column, item);
    };
    // Named as the dialogs name it, with its unit; the tip gives the column name that the
    // spreads and results files use.
    put(ColField, Ui::qs(InputFields::ShownName(in.field)), false);
    m_grdSpreads->item(row, ColField)
        ->setToolTip(tr("Database field: %1").arg(Ui::qs(in.field.name)));
    put(ColValue, NumberText::EntryForm(in.stored), false);
    put(ColDistribution, distributionName(d), true);
    // Left fixed, the solids that the tank's balance determines are worked out in each sample.
    if (d == Analysis::Distribution::Fixed && modSpreads::IsBalanced(in.field, m_plant))
        m_grdSpreads->item(row, ColDistribution)
            ->setToolTip(tr("Worked out in each sample from the tank's solids balance, so that "
                            "the drawn plant sends out the share of the solids it receives that "
                            "the plant entered does; another distribution draws it instead."));
    // Fixed uses neither parameter, normal and lognormal use p1, uniform uses both. An unused cell
    // is blank and locked, which matches the columns that applyEdit accepts.
    const bool hasP1 = d != Analysis::Distribution::Fixed;
    const bool hasP2 = d == Analysis::Distribution::Uniform;
    put(ColP1, hasP1 ? parameterText(in.spread.p1) : QString(), hasP1);
    put(ColP2, hasP2 ? parameterText(in.spread.p2) : QString(), hasP2);
}

void frmUncertainty::warn(const QString& title, const QString& text)
{
    m_context.messages.show(title, text, StyleCodeWarning, this);
}

// Works on a copy of the row, checks it and only then puts it back, so a refusal leaves the spread
// as it was. True means that the row now holds a valid spread, even if the edit changed nothing.
bool frmUncertainty::applyEdit(int row, int column, const QString& text)
{
    if (running() || m_editing || row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    // A warning shown below can bring events with it, and a second edit arriving then would start
    // on a half-handled row. It is turned away until this one is done.
    m_editing = true;
    modSpreads::VariedInput candidate = m_rows[static_cast<std::size_t>(row)];
    Analysis::Spread& spread = candidate.spread;
    bool taken = true;
    if (column == ColDistribution) {
        for (const Analysis::Distribution d : Distributions)
            if (distributionName(d) == text && d != spread.distribution)
                spread = suggestedSpread(m_defaults[static_cast<std::size_t>(row)], d);
    } else if ((column == ColP1 && spread.distribution != Analysis::Distribution::Fixed) ||
               (column == ColP2 && spread.distribution == Analysis::Distribution::Uniform)) {
        double value = 0;
        // Checked here as well as in the delegate, because this method can be called with any
        // text. After a failure the value still goes into the copy, but the copy is then dropped.
        if (NumberText::CheckEntryText(text, InputFields::EntryRule::Any, &value) !=
            NumberText::EntryCheck::Passed) {
            const MessageCatalogue& cat = m_context.messages.catalogue();
            warn(cat.TitleNonNumeric, cat.MsgNonNumeric);
            taken = false;
        }
        (column == ColP1 ? spread.p1 : spread.p2) = value;
    } else {
        taken = false;
    }
    if (taken) {
        // The spread passes exactly the rules a spreads file is read by.
        std::vector<Analysis::SpreadOverride> parsed;
        // The candidate is written as a spreads file of one row and read again. Only the verdict
        // is used, not the parsed values; this way the table cannot hold a spread that a saved
        // file could not bring back.
        const Result<> read = modSpreads::ParseSpreads(
            modSpreads::SpreadsCsv({{candidate.field.name, spread}}), parsed);
        if (!read.ok()) {
            // Named as the table shows it, with the tank counted as the plant dialog counts it.
            warn(tr("Spread Not Taken"),
                 QStringLiteral("%1: %2").arg(Ui::qs(InputFields::ShownName(candidate.field)),
                                              withoutLine(read.message())));
            taken = false;
        }
    }
    if (taken)
        m_rows[static_cast<std::size_t>(row)] = candidate;
    // Runs for refused edits too, which puts the former text back in the cells, and after a new
    // distribution it opens or locks p1 and p2.
    showRow(row);
    m_editing = false;
    return taken;
}

// Resets the spreads only; the samples, the seed and the two check boxes keep what was entered.
void frmUncertainty::restoreDefaults()
{
    if (running())
        return;
    m_rows = m_defaults;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row)
        showRow(row);
}

// Reads, checks and matches the whole file before m_rows is touched, so a file that cannot be read
// or is refused leaves the table unchanged. Names that match no input are reported but do not make
// the load fail.
bool frmUncertainty::loadSpreads()
{
    if (running() || !askSpreadsLoadPath)
        return false;
    const QString path = askSpreadsLoadPath(this);
    if (path.isEmpty())
        return false;
    // As fendra-cli reads it: a regular file only, a piece at a time, up to the most a command
    // reads.
    const QResult<QByteArray> readFile = InputFile::Read(path, tr("spreads file"));
    if (!readFile) {
        warn(tr("Load Spreads"), readFile.message());
        return false;
    }
    const QByteArray& bytes = *readFile;
    std::vector<Analysis::SpreadOverride> overrides;
    const Result<> read = modSpreads::ParseSpreads(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), overrides);
    if (!read.ok()) {
        warn(tr("Load Spreads"),
             tr("The spreads file %1 is refused. %2").arg(path, Ui::qs(read.message())));
        return false;
    }
    // The file's spreads replace the defaults of their fields; the others keep their defaults.
    std::vector<modSpreads::VariedInput> rows = m_defaults;
    QStringList ignored;
    for (const Analysis::SpreadOverride& o : overrides) {
        bool found = false;
        for (modSpreads::VariedInput& row : rows) {
            // Matched by the database field name, the one shown in the row's tip, and not by the
            // name in the Input column.
            if (row.field.name == o.field) {
                row.spread = o.spread;
                found = true;
            }
        }
        if (!found)
            ignored << Ui::qs(o.field);
    }
    m_rows = std::move(rows);
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row)
        showRow(row);
    if (!ignored.isEmpty())
        m_context.messages.show(tr("Load Spreads"),
                                tr("These fields are not inputs of this chemical and plant and "
                                   "were left out: %1.")
                                    .arg(ignored.join(QStringLiteral(", "))),
                                StyleCodeInformation, this);
    return true;
}

// Finds the rows to pass on by comparing each with the default at the same index. The comparison
// is exact, so a p1 changed from 0.2 to 0.21 is listed, and one set back to the same number is
// not. With nothing changed the list is empty.
std::vector<Analysis::SpreadOverride> frmUncertainty::changedSpreads() const
{
    // Only the rows changed from their defaults: a line for one input takes it out of the
    // factor it otherwise shares with others.
    std::vector<Analysis::SpreadOverride> spreads;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const Analysis::Spread& a = m_rows[row].spread;
        const Analysis::Spread& b = m_defaults[row].spread;
        if (a.distribution != b.distribution || a.p1 != b.p1 || a.p2 != b.p2)
            spreads.push_back({m_rows[row].field.name, a});
    }
    return spreads;
}

// Writes only the rows that changedSpreads lists. As loadSpreads begins from the defaults, such a
// file brings back the whole table for the same chemical and plant.
bool frmUncertainty::saveSpreads()
{
    if (running() || !askSpreadsSavePath)
        return false;
    const QString path = askSpreadsSavePath(this);
    if (path.isEmpty())
        return false;
    const QResult<> saved = CheckedSave::Save(
        this,
        {{path, QStringLiteral("spreads file"),
          CheckedSave::Bytes(QStringLiteral("spreads file"),
                             QByteArray::fromStdString(modSpreads::SpreadsCsv(changedSpreads())))}},
        {m_databasePath, {}}, tr("Spreads written to %1"));
    if (!saved) {
        warn(tr("Save Spreads"), saved.message());
        return false;
    }
    return true;
}

// Checks the entries, takes a snapshot of the inputs and starts the worker. True means only that
// the run has started; its outcome arrives in finishRun, which emits runEnded.
bool frmUncertainty::run()
{
    if (running())
        return false;
    // The inputs were refused when the window was opened, and they are not read again while it is
    // open, so each attempt ends here.
    if (!m_refused.isEmpty()) {
        warn(tr("Uncertainty"), m_refused);
        return false;
    }
    MessageService& messages = m_context.messages;
    if (!modErrOps::CheckNumericField(m_txtSamples, InputFields::EntryRule::Positive, messages) ||
        !modErrOps::CheckNumericField(m_txtSeed, InputFields::EntryRule::NonNegative, messages))
        return false;
    double samples = 0, seed = 0;
    // The checks above have already told the user of any bad entry, so these calls only fetch the
    // numbers and their verdicts need no look.
    NumberText::CheckEntryText(m_txtSamples->text(), InputFields::EntryRule::Positive, &samples);
    NumberText::CheckEntryText(m_txtSeed->text(), InputFields::EntryRule::NonNegative, &seed);
    // The entry rule lets 2.5 through, but its floor is 2, so it is refused here. Being positive
    // and whole, the number is at least 1. The upper limit is tested while it is still a double,
    // because converting one too large for the integer type is undefined.
    if (samples != std::floor(samples) || samples > double(Analysis::MaxSamples)) {
        modErrOps::FailField(
            m_txtSamples, false, tr("Samples"),
            tr("The number of samples is a whole number from 1 to %1.").arg(Analysis::MaxSamples),
            messages);
        return false;
    }
    // As with the samples, the fraction and the limit are tested before the conversion to an
    // integer. Unlike them, 0 is a valid seed.
    if (seed != std::floor(seed) || seed > MaxSeed) {
        modErrOps::FailField(m_txtSeed, false, tr("Seed"),
                             tr("The seed is a whole number from 0 to 9007199254740992."),
                             messages);
        return false;
    }

    Analysis::UncertaintyInput input;
    input.chemical = m_chemical;
    input.plant = m_plant;
    input.inflowConc_gm3 = m_inflow;
    input.samples = static_cast<std::size_t>(samples);
    input.seed = static_cast<std::uint64_t>(seed);
    input.latinHypercube = m_chkLatinHypercube->isChecked();
    input.plausibleOnly = m_chkPlausibleOnly->isChecked();
    input.overrides = changedSpreads();
    // The worker reads this member directly and without a lock, so nothing may change it until
    // finishRun has joined the thread.
    m_runInput = std::move(input);

    // Must come before the start: a flag left set by an earlier cancel would stop the new run at
    // once.
    m_cancel = false;
    m_progress->setRange(0, static_cast<int>(m_runInput.samples));
    m_progress->setValue(0);
    m_lblRun->setText(tr("Running %1 samples\u2026").arg(m_runInput.samples));
    setRunning(true);
    // The first function works on the worker's side and touches only the input and the control.
    // The second changes widgets and takes over the result, so that part belongs to the interface
    // thread.
    m_worker = AnalysisWorker::start(
        this, m_progress, m_cancel,
        [this](const Analysis::RunControl& control) {
            return modUncertainty::RunUncertainty(m_runInput, control);
        },
        [this](Analysis::UncertaintyResult result) { finishRun(std::move(result)); });
    return true;
}

// Only raises the flag; it does not wait. The buttons and the text change when the worker has
// noticed it and finishRun or finishSave is called. It serves a run and the writing of a samples
// file alike.
void frmUncertainty::cancel()
{
    m_cancel = true;
}

void frmUncertainty::finishRun(Analysis::UncertaintyResult result)
{
    // The work is over, so this wait is short. It is needed because assigning a new thread to a
    // member that is still joinable would end the program.
    if (m_worker.joinable())
        m_worker.join();
    const bool shown = result.finished;
    // Only a finished run replaces what is shown. After a cancel or a failure the former results
    // stay and can still be saved and printed.
    if (shown) {
        m_shown = std::move(result);
        // Moved together with the result, so that the printed pages name the samples, seed and
        // sampling of this run even after the entry fields have been changed.
        m_shownInput = std::move(m_runInput);
        showResults();
        m_tabs->setCurrentIndex(1);
        m_lblRun->setText(
            tr("%1 samples, %2 failed.").arg(m_shownInput.samples).arg(m_shown.summary[0].failed));
    } else if (result.cancelled) {
        m_lblRun->setText(m_shown.finished
                              ? tr("Cancelled; the results shown are those of the run before.")
                              : tr("Cancelled."));
    } else {
        m_lblRun->clear();
        warn(tr("Computation Not Finished"),
             tr("The computation of the inputs as entered could not finish: %1")
                 .arg(Ui::qs(result.failure)));
    }
    m_runInput = {};
    // A finished run leaves the bar full; a cancelled one empties it.
    m_progress->setValue(shown ? m_progress->maximum() : 0);
    // Comes after m_shown has been replaced, because Save and Print are enabled according to it.
    setRunning(false);
    // Last, so that whoever listens finds the thread joined, the results in place and the controls
    // usable.
    Q_EMIT runEnded();
}

// Locks whatever would change the spreads or start a second task. The chooser and the charts stay
// usable, because they only read m_shown, which is not written to while the worker runs.
void frmUncertainty::setRunning(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_grdSpreads, m_cmdDefaults, m_cmdLoadSpreads, m_cmdSaveSpreads, m_txtSamples,
             m_txtSeed, m_chkLatinHypercube, m_chkPlausibleOnly, m_cmdRun, m_cmdClose})
        w->setEnabled(!on);
    m_cmdCancel->setEnabled(on);
    // Save and Print need a finished run as well as an idle window, so before the first run they
    // stay disabled.
    const bool results = m_shown.finished;
    m_cmdSave->setEnabled(!on && results);
    m_cmdPrint->setEnabled(!on && results);
}

// Fills the table and then the charts from m_shown. Before the first finished run the titles
// appear with blank cells beside them.
void frmUncertainty::showResults()
{
    for (int r = 0; r < Analysis::ResultCount; ++r) {
        const Analysis::ResultSummary& s = m_shown.summary[static_cast<std::size_t>(r)];
        const double values[] = {s.deterministic, s.mean, s.sd, s.p5, s.p25, s.p50, s.p75, s.p95};
        m_grdSummary->setItem(r, 0, new QTableWidgetItem(UncertaintyCharts::resultTitle(r)));
        // Nine cells after the title: indices 0 to 7 take the statistics and index 8 the failed
        // count, each one column further right, so the failed count lands in column 9.
        for (int c = 0; c < 9; ++c) {
            const QString text = !m_shown.finished ? QString()
                                 : c < 8           ? summaryNumber(values[c])
                                                   : QString::number(s.failed);
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Grids::ValueAlign);
            m_grdSummary->setItem(r, c + 1, item);
        }
    }
    m_grdSummary->resizeColumnsToContents();
    const std::string plausibility = modUncertainty::PlausibilityText(m_shown);
    m_lblPlausibility->setText(plausibility.empty() ? QString()
                                                    : Ui::qs(plausibility) + QLatin1Char('.'));
    showChosenResult();
}

// The common end of the paths that change the charts: a new result, the chooser, and a summary row
// selected through the chooser.
void frmUncertainty::showChosenResult()
{
    const int r = m_cboResult->currentIndex();
    m_chartHistogram->setResult(m_shown, r);
    m_chartTornado->setResult(m_shown, r, Analysis::TornadoInputs);
}

// Asks for the summary's path and then for which of the three files are wanted. Small output is
// written before this returns. With a large samples file, true means only that the writing has
// begun, and finishSave reports how it ended.
bool frmUncertainty::saveResults()
{
    if (running() || !m_shown.finished || !askResultsPath)
        return false;
    const QString summary = askResultsPath(this);
    if (summary.isEmpty())
        return false;
    // The sensitivity and samples files stand beside the summary, named after it.
    const QFileInfo info(summary);
    // Only the last suffix is removed: "run.a.csv" gives "run.a_sensitivity.csv" and
    // "run.a_samples.csv" in the same folder.
    const QString stem = info.dir().filePath(info.completeBaseName());
    const std::array<QString, 3> paths = {summary, stem + QStringLiteral("_sensitivity.csv"),
                                          stem + QStringLiteral("_samples.csv")};
    const std::uint64_t samplesBytes = modAnalysisCsv::EstimatedSamplesCsvBytes(m_shown);
    std::array<QString, 3> names;
    for (std::size_t i = 0; i < paths.size(); ++i)
        names[i] = QFileInfo(paths[i]).fileName();
    const std::optional<ResultFiles> chosen =
        askResultFiles ? askResultFiles(this, names, samplesBytes) : ResultFiles{};
    // Covers a cancelled question as well as one answered with no file chosen; in both cases
    // nothing is written.
    if (!chosen || !chosen->any())
        return false;

    // In the same order as paths, since the loops below use one index for both, and the samples
    // file must stay last: the worker's part takes it as index 2 and the small files as 0 and 1.
    const struct {
        bool wanted;
        QString what;
        std::string (*csv)(const Analysis::UncertaintyResult&);
    } files[] = {
        {chosen->summary, QStringLiteral("summary file"), modAnalysisCsv::SummaryCsv},
        {chosen->sensitivity, QStringLiteral("sensitivity file"), modAnalysisCsv::SensitivityCsv},
        {chosen->samples, QStringLiteral("samples file"), modAnalysisCsv::SamplesCsv}};
    // A large samples file is written beside the window, row block by row block; the others
    // (and a small samples file) at once.
    const bool beside = chosen->samples && samplesBytes >= writeBesideFrom;
    QList<CheckedSave::File> saving;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto& f = files[i];
        // The entry is captured by copy, as the function is stored in the list. The text itself is
        // made only when the function is called, so a file that is not wanted costs nothing.
        if (f.wanted)
            saving.append({paths[i], f.what, [this, f](const QString& to) {
                               return CheckedSave::Bytes(
                                   f.what, QByteArray::fromStdString(f.csv(m_shown)))(to);
                           }});
    }
    const CheckedSave::Place place{m_databasePath, {}};
    if (!beside) {
        const QResult<> saved =
            CheckedSave::Save(this, saving, place, tr("Uncertainty results written to %1"));
        if (!saved) {
            warn(tr("Save Uncertainty Results"), saved.message());
            return false;
        }
        return true;
    }
    // This path does not go through CheckedSave::Save, so the places are checked here, while a
    // refusal can still be shown before any file is written or the controls are locked.
    if (const QResult<> checked = CheckedSave::Check(saving, place); !checked) {
        warn(tr("Save Uncertainty Results"), checked.message());
        return false;
    }
    // The small files first, then the samples file, each through the checked writer: a cancel
    // or a failure leaves an old samples file as it was.
    struct SmallFile {
        QString path, what;
        QByteArray bytes;
    };
    std::vector<SmallFile> small;
    // The bytes are made now, on the interface thread; the worker gets its own copy and has only
    // to write them.
    for (std::size_t i = 0; i < 2; ++i) {
        if (files[i].wanted)
            small.push_back(
                {paths[i], files[i].what, QByteArray::fromStdString(files[i].csv(m_shown))});
    }
    const QString samplesPath = paths[2];
    m_cancel = false;
    // Kept because the label is about to show the writing; finishSave puts the run's sentence back
    // unless the writing was cancelled.
    m_runText = m_lblRun->text();
    const std::size_t rows = m_shown.sampleResults.size();
    m_progress->setRange(0, static_cast<int>(rows));
    m_progress->setValue(0);
    m_lblRun->setText(
        tr("Writing the samples file, about %1\u2026").arg(frmResultFiles::sizeText(samplesBytes)));
    setRunning(true);
    // saveResults returns while the worker is busy, so its local values are captured by copy.
    // m_shown is read through the window, which is sound because no run can replace it while the
    // controls are locked.
    m_worker = AnalysisWorker::start(
        this, m_progress, m_cancel,
        [this, small, samplesPath, rows](const Analysis::RunControl& control) {
            SaveOutcome outcome;
            for (const SmallFile& f : small) {
                const QResult<> written = CheckedSave::Bytes(f.what, f.bytes)(f.path);
                if (!written) {
                    outcome.failure = written.message();
                    // The first failure ends the job, and the samples file is not begun. The
                    // outcome still lists the files written so far, so that the user can be told
                    // of them.
                    return outcome;
                }
                outcome.written << QDir::toNativeSeparators(f.path);
            }
            constexpr std::size_t Block = 4096;
            // Returning false from the function tells the writer to give up. That happens for a
            // cancel and for a write that came out short, and the test of the flag further down
            // tells the two apart.
            const QResult<> written = modFileWriter::WriteFile(samplesPath, [&](QIODevice& out) {
                std::string text = modAnalysisCsv::SamplesHeader(m_shown.inputNames);
                // With 10000 rows the blocks begin at 0, 4096 and 8192. The last one asks for rows
                // up to 12288, so the callee has to stop at the last sample, while the progress is
                // capped at 10000.
                for (std::size_t first = 0; first < rows; first += Block) {
                    if (control.cancel->load())
                        return false;
                    modAnalysisCsv::AppendSampleRows(text, m_shown, first, first + Block);
                    if (out.write(text.data(), qint64(text.size())) != qint64(text.size()))
                        return false;
                    // Empties the text for the next block, so the memory needed is about that of
                    // one block and not of the whole file.
                    text.clear();
                    control.progress(std::min(first + Block, rows), rows);
                }
                // With samples, the text is empty by now and nothing is added. Without any, the
                // loop did not run and the header is still waiting here to be written.
                return out.write(text.data(), qint64(text.size())) == qint64(text.size());
            });
            // A cancel that came once the last block was out leaves the file written.
            if (written)
                outcome.written << QDir::toNativeSeparators(samplesPath);
            else if (control.cancel->load())
                outcome.cancelled = true;
            else
                outcome.failure =
                    tr("The samples file %1 was not written: %2")
                        .arg(QDir::toNativeSeparators(samplesPath), written.message());
            return outcome;
        },
        [this](SaveOutcome outcome) { finishSave(std::move(outcome)); });
    return true;
}

// Ends the writing begun by saveResults, in one of three ways: cancelled, failed or complete. The
// results shown are not touched, so the save can be tried again.
void frmUncertainty::finishSave(SaveOutcome outcome)
{
    if (m_worker.joinable())
        m_worker.join();
    m_progress->setValue(outcome.failure.isEmpty() && !outcome.cancelled ? m_progress->maximum()
                                                                         : 0);
    // The controls are released before any message is shown; the worker has been joined by then,
    // so a new task can start.
    setRunning(false);
    const QString before = outcome.written.join(QStringLiteral(", "));
    if (outcome.cancelled) {
        // The small files were written before the samples file, so a cancel does not undo them and
        // the sentence names them. It stays in the label in place of the run's text.
        m_lblRun->setText(
            before.isEmpty()
                ? tr("Cancelled; the samples file was not written.")
                : tr("Cancelled; the samples file was not written, only %1.").arg(before));
    } else if (!outcome.failure.isEmpty()) {
        m_lblRun->setText(m_runText);
        QString text = outcome.failure;
        // Tells which files are already new on the disk, since a failure in one does not take back
        // those before it.
        if (!before.isEmpty())
            text += QStringLiteral("\r\nWritten before it: %1").arg(before);
        warn(tr("Save Uncertainty Results"), text);
    } else {
        m_lblRun->setText(m_runText);
        FileChoice::announce(this, tr("Uncertainty results written to %1").arg(before));
    }
    Q_EMIT saveEnded();
}

// Describes the run that is shown, not the present entries. False means that nothing was produced,
// whether because the user cancelled or because of a failure, and only a failure brings a warning.
bool frmUncertainty::print()
{
    if (running() || !m_shown.finished)
        return false;
    const SimulationState& s = m_context.state;
    modPrintUncertainty::Report report;
    // A pointer, not a copy: m_shown must stay unchanged until the pages are done, which holds as
    // long as the printing ends before this method returns.
    report.result = &m_shown;
    report.chemical = Ui::qs(s.Chemical.Name);
    report.plant = Ui::qs(s.Plant.Name);
    // These come from the input kept with the results, because the fields on the first tab may
    // have been changed since that run.
    report.inflowConc_gm3 = m_shownInput.inflowConc_gm3;
    report.samples = m_shownInput.samples;
    report.seed = m_shownInput.seed;
    report.latinHypercube = m_shownInput.latinHypercube;
    report.versionText = Ui::qs(s.General.VersionText);
    report.cubed = modGeneral::UnitSign(s.General.CubedSign, u'\u00B3');
    // Taken once and passed to the printing, so the pages share one stamp.
    const modPrintReport::Stamp stamp = modPrintReport::CurrentStamp();

    // With a printer installed the pages go to it or, when chosen, to a PDF file; without one
    // the PDF file is offered straight away, as for the report.
    const std::optional<QString> printer =
        PrintTarget::ChoosePrinterOrPdf(m_cmdPrint, findPrinter ? findPrinter() : QString());
    // No value means that the choice itself was cancelled, which is not the same as an empty
    // printer name.
    if (!printer)
        return false;
    PrintTarget::Target target;
    target.printerName = *printer;
    target.askPdfPath = [this] { return askPdfPath ? askPdfPath(this) : QString(); };
    target.databasePath = m_databasePath;
    target.writtenSentence = tr("Uncertainty pages written to %1");
    const QResult<PrintTarget::Produced> produced = PrintTarget::Produce(
        this, target,
        {QStringLiteral("Fendra - Uncertainty"),
         QStringLiteral("Uncertainty of %1 in %2").arg(report.chemical, report.plant),
         [&](QPagedPaintDevice& device) {
             // The report and the stamp are captured by reference, so the pages have to be drawn
             // within the call of Produce and not later.
             return modPrintUncertainty::PrintToDevice(device, report, stamp);
         }});
    if (!produced) {
        warn(tr("Print Uncertainty"), produced.message());
        return false;
    }
    return *produced != PrintTarget::Produced::Nothing;
}
