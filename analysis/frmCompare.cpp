// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/frmCompare.h"

#include "analysis/modPrintCompare.h"
#include "core/AssessmentText.h"
#include "core/NumberText.h"
#include "core/modErrOps.h"
#include "core/modFileWriter.h"
#include "documents/modSimDocument.h"
#include "reports/PrintTarget.h"
#include "shell/AppContext.h"
#include "shell/CheckedSave.h"
#include "shell/FileChoice.h"
#include "shell/UiBuilders.h"
#include "store/StoredInputs.h"
#include "views/CompareChart.h"
#include "views/ImageExport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using modCompareTable::Difference;
using modCompareTable::Section;

constexpr int HelpTopicCompare = 47;
const QColor DifferingBackground(255, 236, 160);
const QColor SectionBackground(226, 232, 240);

QString chooseSave(AppContext& context, QWidget* parent, const QString& caption,
                   const QString& stem, const QString& suffix)
{
    const QString filter = suffix == QLatin1String("pdf") ? QStringLiteral("PDF files (*.pdf)")
                                                          : QStringLiteral("CSV files (*.csv)");
    const QDir folder(FileChoice::startFolder(context));
    QString path = QFileDialog::getSaveFileName(
        parent, caption, folder.filePath(FileChoice::proposedName(stem.toStdString(), suffix)),
        filter);
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    FileChoice::rememberFolder(context, path);
    return path;
}

} // namespace

frmCompare::frmCompare(AppContext& context, const QString& databasePath, bool withCurrent,
                       QWidget* parent, const modSimDocument::Sources& currentSources)
    : QDialog(parent), m_context(context), m_databasePath(databasePath), m_withCurrent(withCurrent),
      m_currentSources(currentSources)
{
    askDocumentPaths = [this](QWidget* p) {
        QStringList paths = QFileDialog::getOpenFileNames(
            p, tr("Add Simulation Documents"), FileChoice::startFolder(m_context),
            tr("Simulation documents (*.%1)").arg(QLatin1String(modSimDocument::Suffix)));
        if (!paths.isEmpty())
            FileChoice::rememberFolder(m_context, paths.front());
        return paths;
    };
    askCsvPath = [this](QWidget* p) {
        return chooseSave(m_context, p, tr("Save Comparison as CSV"), proposedStem(),
                          QStringLiteral("csv"));
    };
    askPdfPath = [this](QWidget* p) {
        return chooseSave(m_context, p, tr("Save Comparison as PDF"), proposedStem(),
                          QStringLiteral("pdf"));
    };
    findPrinter = [] { return QPrinterInfo::defaultPrinter().printerName(); };

    buildWindow();
    if (m_withCurrent)
        addCurrent();
    else
        rebuild();
}

void frmCompare::buildWindow()
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(tr("Compare Simulations"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Ui::makeTitleStrip(tr("Compare Simulations"), this));

    // The simulations, a column each in this order, with the buttons that choose them.
    auto* choice = new QHBoxLayout;
    m_lstSimulations = new QListWidget(this);
    m_lstSimulations->setObjectName(QStringLiteral("lstSimulations"));
    // Six simulations at most: four lines show, the rest scroll, so the chart keeps its room.
    m_lstSimulations->setMaximumHeight(fontMetrics().height() * 4 + 8);
    choice->addWidget(m_lstSimulations, 1);
    auto* choiceButtons = new QGridLayout;
    m_cmdAddCurrent = Ui::makeButton(QStringLiteral("cmdAddCurrent"), tr("Add C&urrent"), this);
    m_cmdAddDocuments =
        Ui::makeButton(QStringLiteral("cmdAddDocuments"), tr("&Add Documents\u2026"), this);
    m_cmdRemove = Ui::makeButton(QStringLiteral("cmdRemove"), tr("Re&move"), this);
    m_cmdMoveUp = Ui::makeButton(QStringLiteral("cmdMoveUp"), tr("Move &Left"), this);
    // Two by two, so the list and its buttons take little of the window's height.
    choiceButtons->addWidget(m_cmdAddCurrent, 0, 0);
    choiceButtons->addWidget(m_cmdAddDocuments, 0, 1);
    choiceButtons->addWidget(m_cmdRemove, 1, 0);
    choiceButtons->addWidget(m_cmdMoveUp, 1, 1);
    choiceButtons->setRowStretch(2, 1);
    choice->addLayout(choiceButtons);
    outer->addLayout(choice);

    auto* options = new QHBoxLayout;
    auto* dilutionLabel = new QLabel(tr("D&ilution factor:"), this);
    m_txtDilution = new QLineEdit(this);
    m_txtDilution->setObjectName(QStringLiteral("txtDilution"));
    m_txtDilution->setText(AssessmentText::DilutionText(float(modAssessment::DefaultDilution)));
    m_txtDilution->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    m_txtDilution->setToolTip(
        tr("The effluent's dilution in the receiving water (at least 1; 10 is the usual "
           "screening value)"));
    dilutionLabel->setBuddy(m_txtDilution);
    auto* differenceLabel = new QLabel(tr("&Difference to the first column:"), this);
    m_cboDifference = new QComboBox(this);
    m_cboDifference->setObjectName(QStringLiteral("cboDifference"));
    m_cboDifference->addItems({tr("none"), tr("absolute"), tr("relative (%)")});
    differenceLabel->setBuddy(m_cboDifference);
    options->addWidget(dilutionLabel);
    options->addWidget(m_txtDilution);
    options->addSpacing(16);
    options->addWidget(differenceLabel);
    options->addWidget(m_cboDifference);
    options->addStretch(1);
    outer->addLayout(options);

    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setWordWrap(true);
    outer->addWidget(m_lblStatus);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabCompare"));
    auto* tablePage = new QWidget(this);
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    m_grdCompare = new QTableWidget(tablePage);
    m_grdCompare->setObjectName(QStringLiteral("grdCompare"));
    m_grdCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdCompare->verticalHeader()->hide();
    m_grdCompare->setWordWrap(false);
    m_grdCompare->setTextElideMode(Qt::ElideMiddle);
    m_grdCompare->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tableLayout->addWidget(m_grdCompare);
    m_tabs->addTab(tablePage, tr("&Table"));

    auto* chartPage = new QWidget(this);
    chartPage->setObjectName(QStringLiteral("chartPage"));
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    m_chart = new CompareChart(chartPage);
    m_chart->setObjectName(QStringLiteral("chartCompare"));
    chartLayout->addWidget(m_chart);
    m_tabs->addTab(chartPage, tr("Cha&rt"));
    outer->addWidget(m_tabs, 1);

    // The table's Copy and the chart's Copy Image share Ctrl+C: each answers on its own page.
    auto* copyAction = new QAction(tr("Copy"), tablePage);
    copyAction->setObjectName(QStringLiteral("actCopyTable"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tablePage->addAction(copyAction);
    m_grdCompare->addAction(copyAction);
    m_grdCompare->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copyAction, &QAction::triggered, this, [this] { copyTable(); });

    ImageExport::Source picture;
    picture.painting = [this] {
        return ImageExport::Painting([this](QPainter& painter, const QSize& size) {
            m_chart->paintPicture(painter, size, QString());
        });
    };
    picture.screenSize = [this] { return m_chart->size(); };
    picture.title = [this] {
        return tr("Comparison of %1").arg(m_table.labels.join(QStringLiteral(", ")));
    };
    picture.fileName = [this] { return proposedStem() + QStringLiteral(" removal"); };
    picture.heading = [this] {
        return tr("Removal of the chemical: %1").arg(m_table.labels.join(QStringLiteral(", ")));
    };
    ImageExport::addImageActions(chartPage, {m_chart}, m_context, picture);
    // The picture's actions as buttons under the chart too, where they are seen.
    chartLayout->addLayout(ImageExport::imageButtons(chartPage, chartPage));

    const Ui::OutputButtons buttons = Ui::makeOutputButtons(this);
    m_cmdCopy = buttons.copy;
    m_cmdSaveCsv = buttons.saveCsv;
    m_cmdPrint = buttons.print;
    m_cmdHelp = buttons.help;
    m_cmdClose = buttons.close;
    outer->addLayout(buttons.row);

    connect(m_cmdAddCurrent, &QPushButton::clicked, this, [this] { addCurrent(); });
    connect(m_cmdAddDocuments, &QPushButton::clicked, this, [this] {
        if (askDocumentPaths)
            addDocuments(askDocumentPaths(this));
    });
    connect(m_cmdRemove, &QPushButton::clicked, this,
            [this] { removeSimulation(m_lstSimulations->currentRow()); });
    connect(m_cmdMoveUp, &QPushButton::clicked, this,
            [this] { moveUp(m_lstSimulations->currentRow()); });
    connect(m_lstSimulations, &QListWidget::currentRowChanged, this, [this] { showList(); });
    connect(m_txtDilution, &QLineEdit::editingFinished, this, [this] { rebuild(); });
    connect(m_cboDifference, &QComboBox::currentIndexChanged, this, [this] { showTable(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { copyTable(); });
    connect(m_cmdSaveCsv, &QPushButton::clicked, this, [this] { saveCsv(); });
    connect(m_cmdPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(m_cmdHelp, &QPushButton::clicked, this,
            [this] { m_context.help(HelpTopicCompare, this); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // The working size, or less on a screen that cannot hold it with the window's frame.
    QSize size(1000, 720);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

Difference frmCompare::difference() const
{
    switch (m_cboDifference->currentIndex()) {
    case 1:
        return Difference::Absolute;
    case 2:
        return Difference::Relative;
    default:
        return Difference::None;
    }
}

void frmCompare::warn(const QString& title, const QString& text)
{
    m_context.messages.show(title, text, StyleCodeWarning, this);
}

bool frmCompare::addCurrent()
{
    if (!m_withCurrent || m_paths.contains(QString()) ||
        int(m_simulations.size()) >= modCompareTable::MostSimulations)
        return false;
    // The current simulation's chemical and plant pass the entry rules as stored rows must; a
    // document's pass them as it is read.
    ChemicalRecord chemical;
    PlantRecord plant;
    const QResult<> checked = StoredInputs::PrepareSimulation(
        m_context.state.Chemical, m_context.state.Plant, chemical, plant);
    if (!checked) {
        warn(tr("Compare Simulations"), checked.message());
        return false;
    }
    m_simulations.insert(
        m_simulations.begin(),
        modCompareTable::FromState(m_context.state, tr("Current simulation"), m_currentSources));
    m_paths.prepend(QString());
    rebuild();
    return true;
}

int frmCompare::addDocuments(const QStringList& paths)
{
    int added = 0;
    QStringList problems;
    for (const QString& path : paths) {
        if (int(m_simulations.size()) >= modCompareTable::MostSimulations) {
            problems << tr("At most %1 simulations are compared; %2 was not added.")
                            .arg(modCompareTable::MostSimulations)
                            .arg(QDir::toNativeSeparators(path));
            continue;
        }
        const QString canonical = QFileInfo(path).absoluteFilePath();
        if (m_paths.contains(canonical))
            continue; // already a column
        const QResult<modCompareTable::Simulation> c = modCompareTable::FromFile(path);
        if (!c) {
            problems << c.message();
            continue;
        }
        m_simulations.push_back(*c);
        m_paths << canonical;
        ++added;
    }
    if (added > 0)
        rebuild();
    if (!problems.isEmpty())
        warn(tr("Compare Simulations"), problems.join(QStringLiteral("\r\n")));
    return added;
}

void frmCompare::removeSimulation(int index)
{
    if (index < 0 || index >= int(m_simulations.size()))
        return;
    m_simulations.erase(m_simulations.begin() + index);
    m_paths.removeAt(index);
    rebuild();
    m_lstSimulations->setCurrentRow(std::min(index, m_lstSimulations->count() - 1));
}

void frmCompare::moveUp(int index)
{
    if (index < 1 || index >= int(m_simulations.size()))
        return;
    std::swap(m_simulations[std::size_t(index)], m_simulations[std::size_t(index - 1)]);
    m_paths.swapItemsAt(index, index - 1);
    rebuild();
    m_lstSimulations->setCurrentRow(index - 1);
}

bool frmCompare::readDilution(double& dilution)
{
    QString problem;
    const std::optional<float> value = AssessmentText::ReadDilution(m_txtDilution->text(), problem);
    if (!value) {
        m_lblStatus->setText(
            problem + QLatin1Char(' ') +
            tr("The table uses %1.").arg(AssessmentText::DilutionText(float(m_table.dilution))));
        dilution = m_table.dilution;
        return false;
    }
    dilution = *value;
    return true;
}

void frmCompare::rebuild()
{
    double dilution = modAssessment::DefaultDilution;
    const bool dilutionRead = readDilution(dilution);
    m_table = int(m_simulations.size()) >= modCompareTable::LeastSimulations
                  ? modCompareTable::Build(m_simulations, dilution)
                  : modCompareTable::Table{};
    m_table.dilution = dilution;
    if (dilutionRead) {
        const int missing = modCompareTable::LeastSimulations - int(m_simulations.size());
        m_lblStatus->setText(
            missing > 0 ? tr("Add %1 more simulation(s) to compare: the current one or simulation "
                             "documents.")
                              .arg(missing)
                        : tr("%1 input(s) differ, highlighted at the top of the table.")
                              .arg(m_table.differing));
    }
    std::vector<CompareChart::Shares> shares;
    for (const modCompareTable::Simulation& s : m_simulations) {
        const modSimDocument::Results r = modSimDocument::ResultsOf(s.plant, s.totals);
        shares.push_back({double(r.total.Biodegradation_pct), double(r.total.Volatilization_pct),
                          double(r.total.SludgeRemoval_pct), double(r.Effluent_pct)});
    }
    if (m_table.rows.empty())
        shares.clear();
    m_chart->setGroups(m_table.rows.empty() ? QStringList() : m_table.labels, shares);
    showList();
    showTable();
}

void frmCompare::showList()
{
    const int current = m_lstSimulations->currentRow();
    const QSignalBlocker block(m_lstSimulations);
    m_lstSimulations->clear();
    const QStringList labels = modCompareTable::DistinctLabels([this] {
        QStringList l;
        for (const modCompareTable::Simulation& s : m_simulations)
            l << s.label;
        return l;
    }());
    for (int i = 0; i < int(m_simulations.size()); ++i) {
        const modCompareTable::Simulation& s = m_simulations[std::size_t(i)];
        const QString where = m_paths[i].isEmpty() ? tr("the simulation computed now")
                                                   : QDir::toNativeSeparators(m_paths[i]);
        auto* item = new QListWidgetItem(tr("%1: %2 in %3 (%4)")
                                             .arg(labels[i], Ui::qs(s.document.chemical.Name),
                                                  Ui::qs(s.document.plant.Name), where),
                                         m_lstSimulations);
        item->setToolTip(where);
    }
    m_lstSimulations->setCurrentRow(std::min(current, m_lstSimulations->count() - 1));
    const int row = m_lstSimulations->currentRow();
    const bool full = int(m_simulations.size()) >= modCompareTable::MostSimulations;
    m_cmdAddCurrent->setEnabled(m_withCurrent && !m_paths.contains(QString()) && !full);
    m_cmdAddDocuments->setEnabled(!full);
    m_cmdRemove->setEnabled(row >= 0);
    m_cmdMoveUp->setEnabled(row >= 1);
    const bool shown = !m_table.rows.empty();
    for (QPushButton* b : {m_cmdCopy, m_cmdSaveCsv, m_cmdPrint})
        b->setEnabled(shown);
}

void frmCompare::showTable()
{
    const Difference kind = difference();
    const std::vector<QStringList> texts = modCompareTable::TextRows(m_table, kind);
    m_grdCompare->clear();
    m_grdCompare->clearSpans();
    if (m_table.rows.empty()) {
        m_grdCompare->setRowCount(0);
        m_grdCompare->setColumnCount(0);
        return;
    }
    const QStringList& heading = texts.front();
    m_grdCompare->setColumnCount(int(heading.size()));
    QStringList headings = heading;
    headings[0] = tr("Field");
    headings[1] = tr("Unit");
    m_grdCompare->setHorizontalHeaderLabels(headings);
    const bool withDifference = kind != Difference::None;
    // Each simulation's column with the path of its document in the tooltip.
    for (int s = 0, column = 2; s < int(m_simulations.size()); ++s) {
        if (QTableWidgetItem* h = m_grdCompare->horizontalHeaderItem(column))
            h->setToolTip(m_paths[s].isEmpty() ? tr("The current simulation")
                                               : QDir::toNativeSeparators(m_paths[s]));
        column += (withDifference && s > 0) ? 2 : 1;
    }

    // A title row before each section.
    int sections = 0;
    for (std::size_t i = 0; i < m_table.rows.size(); ++i)
        if (i == 0 || m_table.rows[i].section != m_table.rows[i - 1].section)
            ++sections;
    m_grdCompare->setRowCount(int(m_table.rows.size()) + sections);
    QFont bold = m_grdCompare->font();
    bold.setBold(true);
    QFont italic = m_grdCompare->font();
    italic.setItalic(true);
    int gridRow = 0;
    for (std::size_t i = 0; i < m_table.rows.size(); ++i) {
        const modCompareTable::Row& row = m_table.rows[i];
        if (i == 0 || row.section != m_table.rows[i - 1].section) {
            auto* title = new QTableWidgetItem(modCompareTable::SectionTitle(row.section));
            title->setFont(bold);
            title->setBackground(SectionBackground);
            m_grdCompare->setItem(gridRow, 0, title);
            m_grdCompare->setSpan(gridRow, 0, 1, int(heading.size()));
            ++gridRow;
        }
        const QStringList& line = texts[i + 1];
        const bool differs = row.section == Section::DifferingInput;
        for (int c = 0; c < int(line.size()); ++c) {
            auto* item = new QTableWidgetItem(line[c]);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (differs) {
                item->setBackground(DifferingBackground);
                if (c == 0)
                    item->setFont(bold);
            }
            // The difference columns follow the second and later simulations' columns.
            if (withDifference && c >= 3 && (c - 3) % 2 == 1) {
                item->setFont(italic);
                item->setForeground(QColor(80, 80, 80));
            }
            if (!line[c].isEmpty())
                item->setToolTip(line[c]);
            m_grdCompare->setItem(gridRow, c, item);
        }
        ++gridRow;
    }
    m_grdCompare->resizeColumnsToContents();
    // Long names and comments are shortened in the middle, whole in their tooltips; a column
    // has room for a name and the words that say it differs from its stored entry.
    const int widest = fontMetrics().horizontalAdvance(QLatin1Char('0')) * 44;
    for (int c = 2; c < m_grdCompare->columnCount(); ++c)
        m_grdCompare->setColumnWidth(c, std::min(m_grdCompare->columnWidth(c), widest));
}

QString frmCompare::proposedStem() const
{
    QStringList names;
    for (const modCompareTable::Simulation& s : m_simulations)
        names << s.label;
    return names.size() > 3 ? tr("comparison of %1 simulations").arg(names.size())
                            : tr("comparison ") + names.join(QStringLiteral(" - "));
}

void frmCompare::copyTable() const
{
    if (m_table.rows.empty())
        return;
    QApplication::clipboard()->setText(modCompareTable::ToTabText(m_table, difference()));
}

bool frmCompare::saveCsv()
{
    if (m_table.rows.empty() || !askCsvPath)
        return false;
    const QString title = tr("Save Comparison as CSV");
    const QString path = askCsvPath(this);
    if (path.isEmpty())
        return false;
    QList<modFileWriter::Target> inputs;
    for (const QString& p : m_paths) {
        if (!p.isEmpty())
            inputs.append({p, QStringLiteral("simulation document")});
    }
    const QResult<> saved =
        CheckedSave::Save(this,
                          {{path, QStringLiteral("comparison file"),
                            CheckedSave::Bytes(QStringLiteral("comparison file"),
                                               modCompareTable::ToCsv(m_table, difference()))}},
                          {m_databasePath, inputs}, tr("Comparison written to %1"));
    if (!saved) {
        warn(title, saved.message());
        return false;
    }
    return true;
}

bool frmCompare::print()
{
    if (m_table.rows.empty())
        return false;
    const QString title = tr("Print Comparison");
    modPrintCompare::Report report;
    report.table = &m_table;
    report.versionText = Ui::qs(m_context.state.General.VersionText);
    const modPrintReport::Stamp stamp = modPrintReport::CurrentStamp();

    // With a printer installed the page goes to it or, when chosen, to a PDF file; without one
    // the PDF file is offered straight away, as for the report.
    const std::optional<QString> printer =
        PrintTarget::ChoosePrinterOrPdf(m_cmdPrint, findPrinter ? findPrinter() : QString());
    if (!printer)
        return false;
    PrintTarget::Target target;
    target.printerName = *printer;
    target.askPdfPath = [this] { return askPdfPath ? askPdfPath(this) : QString(); };
    target.databasePath = m_databasePath;
    for (const QString& p : m_paths) {
        if (!p.isEmpty())
            target.inputs.append({p, QStringLiteral("simulation document")});
    }
    target.writtenSentence = tr("Comparison page written to %1");
    const QResult<PrintTarget::Produced> produced = PrintTarget::Produce(
        this, target,
        {QStringLiteral("Fendra - Comparison"),
         QStringLiteral("Comparison of %1").arg(m_table.labels.join(QStringLiteral(", "))),
         [&](QPagedPaintDevice& device) {
             return modPrintCompare::PrintToDevice(device, report, stamp);
         }});
    if (!produced) {
        warn(title, produced.message());
        return false;
    }
    return *produced != PrintTarget::Produced::Nothing;
}
