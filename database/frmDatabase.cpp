// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/frmDatabase.h"

#include "core/InputFile.h"
#include "core/NameRules.h"
#include "core/modErrOps.h"
#include "core/modFileWriter.h"
#include "shell/AppContext.h"
#include "shell/CheckedSave.h"
#include "shell/FileChoice.h"
#include "shell/UiBuilders.h"
#include "store/DbSchema.h"
#include "store/DbTableModel.h"
#include "store/ModelDatabase.h"
#include "store/TableListing.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The help topic of the dialog that lists an import's refused rows.
constexpr int HelpTopicImportRefused = 51;

using Table = TableTransfer::Table;

constexpr int HelpTopicDatabase = 48;
// The most names a confirmation lists; the others are counted.
constexpr int ListedNames = 15;

QString plural(Table table, qsizetype n)
{
    if (table == Table::Chemicals)
        return n == 1 ? QStringLiteral("chemical") : QStringLiteral("chemicals");
    return n == 1 ? QStringLiteral("treatment plant") : QStringLiteral("treatment plants");
}

} // namespace

frmDatabase::frmDatabase(AppContext& context, ModelDatabase& db, QWidget* parent)
    : QDialog(parent), m_context(context), m_db(db)
{
    askImportPath = [this](QWidget* p, Table table) {
        return QFileDialog::getOpenFileName(
            p, table == Table::Chemicals ? tr("Import Chemicals") : tr("Import Treatment Plants"),
            FileChoice::startFolder(m_context), tr("CSV (*.csv);;All files (*)"));
    };
    askExportPath = [](QWidget* p, Table table, const QString& proposed) {
        return QFileDialog::getSaveFileName(p,
                                            table == Table::Chemicals
                                                ? tr("Export Every Stored Chemical")
                                                : tr("Export Every Stored Treatment Plant"),
                                            proposed, tr("CSV (*.csv)"));
    };
    showRefusals = [this](QWidget* parent, const QString& summary,
                          const QList<TableTransfer::Refusal>& refusals) {
        refusalsDialog(parent, summary, refusals,
                       [this](QWidget* over) { m_context.help(HelpTopicImportRefused, over); });
    };
    m_pages[0].table = Table::Chemicals;
    m_pages[1].table = Table::Plants;
    buildWindow();
    load(Table::Chemicals);
    load(Table::Plants);
    updateButtons();
}

QWidget* frmDatabase::buildPage(Page& p)
{
    const bool chemicals = p.table == Table::Chemicals;
    const QString prefix = chemicals ? QStringLiteral("Chem") : QStringLiteral("Plant");
    auto* widget = new QWidget(this);
    auto* layout = new QVBoxLayout(widget);
    auto* filterRow = new QHBoxLayout;
    auto* label = new QLabel(tr("Show &names containing"), widget);
    p.filter = new QLineEdit(widget);
    p.filter->setObjectName(QStringLiteral("txt%1Filter").arg(prefix));
    p.filter->setClearButtonEnabled(true);
    label->setBuddy(p.filter);
    p.count = new QLabel(widget);
    p.count->setObjectName(QStringLiteral("lbl%1Count").arg(prefix));
    filterRow->addWidget(label);
    filterRow->addWidget(p.filter, 1);
    filterRow->addWidget(p.count);
    layout->addLayout(filterRow);

    p.model = new DbTableModel(this);
    p.view = new QTableView(widget);
    p.view->setObjectName(chemicals ? QStringLiteral("grdChemicals") : QStringLiteral("grdPlants"));
    p.view->setModel(p.model);
    p.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    p.view->setWordWrap(false);
    // Rows of one height: the view lays out a hundred thousand rows without measuring them.
    p.view->verticalHeader()->hide();
    p.view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    p.view->verticalHeader()->setDefaultSectionSize(p.view->fontMetrics().height() + 6);
    // Rows stay in table order until a heading is clicked.
    p.view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    p.view->setSortingEnabled(true);
    p.view->horizontalHeader()->setHighlightSections(false);
    layout->addWidget(p.view, 1);

    Page* page = &p;
    connect(p.filter, &QLineEdit::textChanged, this, [this, page](const QString& text) {
        page->model->setFilter(text);
        showCount(*page);
        updateButtons();
    });
    connect(p.view, &QTableView::doubleClicked, this, [this] { openSelected(); });
    connect(p.view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateButtons(); });
    // Ctrl+C copies the selection, as Copy does.
    auto* copy = new QAction(tr("Copy"), p.view);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    p.view->addAction(copy);
    connect(copy, &QAction::triggered, this, &frmDatabase::copySelection);
    return widget;
}

void frmDatabase::buildWindow()
{
    setObjectName(QStringLiteral("frmDatabase"));
    setWindowTitle(tr("Database"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(
        Ui::makeTitleStrip(tr("Chemicals and Treatment Plants in the Model Database"), this));

    m_sstTables = new QTabWidget(this);
    m_sstTables->setObjectName(QStringLiteral("sstTables"));
    m_sstTables->addTab(buildPage(m_pages[0]), tr("Chemicals"));
    m_sstTables->addTab(buildPage(m_pages[1]), tr("Plants"));

    m_cmdProperties =
        Ui::makeButton(QStringLiteral("cmdProperties"), tr("&Properties\u2026"), this);
    m_cmdDelete = Ui::makeButton(QStringLiteral("cmdDelete"), tr("&Delete\u2026"), this);
    m_cmdCopy = Ui::makeButton(QStringLiteral("cmdCopy"), tr("&Copy"), this);
    m_cmdImport = Ui::makeButton(QStringLiteral("cmdImport"), tr("&Import\u2026"), this);
    m_chkReplace = new QCheckBox(tr("&Replace stored\nrows of the\nsame name"), this);
    m_chkReplace->setObjectName(QStringLiteral("chkReplace"));
    m_chkReplace->setToolTip(tr("Rows of the file whose names are stored already replace the "
                                "stored rows (never the plant \"Original System\"); otherwise "
                                "they are refused."));
    m_cmdExport = Ui::makeButton(QStringLiteral("cmdExport"), tr("E&xport\u2026"), this);
    m_cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), tr("&Help"), this);
    m_cmdClose = Ui::makeButton(QStringLiteral("cmdClose"), tr("Cl&ose"), this);
    auto* buttons = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_cmdProperties, m_cmdDelete, m_cmdCopy})
        buttons->addWidget(w);
    buttons->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{m_cmdImport, m_chkReplace, m_cmdExport})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdHelp);
    buttons->addWidget(m_cmdClose);

    auto* body = new QHBoxLayout;
    body->addWidget(m_sstTables, 1);
    body->addLayout(buttons);
    outer->addLayout(body, 1);
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setTextFormat(Qt::PlainText);
    m_lblStatus->setWordWrap(true);
    m_lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outer->addWidget(m_lblStatus);

    connect(m_sstTables, &QTabWidget::currentChanged, this, [this] { updateButtons(); });
    connect(m_cmdProperties, &QPushButton::clicked, this, &frmDatabase::openSelected);
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(m_cmdCopy, &QPushButton::clicked, this, &frmDatabase::copySelection);
    connect(m_cmdImport, &QPushButton::clicked, this, [this] { importFile(); });
    connect(m_cmdExport, &QPushButton::clicked, this, [this] { exportFile(); });
    connect(m_cmdHelp, &QPushButton::clicked, this,
            [this] { m_context.help(HelpTopicDatabase, this); });
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // The working size, or less on a screen that cannot hold it with the window's frame.
    QSize size(900, 600);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

void frmDatabase::load(Table table)
{
    Page& p = page(table);
    auto read = TableListing::Read(m_db, table);
    if (!read.ok())
        m_context.messages.reportFailure(read, this);
    const bool first = p.model->columnCount() == 0;
    p.model->setListing(std::move(read.value()));
    if (first && p.model->columnCount() > 0) {
        // The name and other texts wide, each number column as wide as its heading.
        QHeaderView* header = p.view->horizontalHeader();
        const QFontMetrics metrics = header->fontMetrics();
        for (int c = 0; c < p.model->columnCount(); ++c) {
            const QString heading =
                p.model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const bool text = p.model->listing().columns[c].kind == TableListing::Kind::Text;
            const int least = c == 0 ? 220 : text ? 180 : 60;
            header->resizeSection(c, std::max(least, metrics.horizontalAdvance(heading) + 24));
        }
    }
    showCount(p);
}

void frmDatabase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The openers are filled after the window is made.
    updateButtons();
}

void frmDatabase::reload()
{
    for (Page& p : m_pages) {
        const QList<qint64> selected = selectedRowids(p);
        load(p.table);
        selectRowids(p, selected);
    }
    updateButtons();
}

void frmDatabase::showCount(const Page& p)
{
    const int total = p.model->totalRows();
    p.count->setText(
        p.model->rowCount() == total
            ? tr("%1 %2").arg(total).arg(plural(p.table, total))
            : tr("%1 of %2 %3").arg(p.model->rowCount()).arg(total).arg(plural(p.table, total)));
}

frmDatabase::Table frmDatabase::currentTable() const
{
    return m_sstTables->currentIndex() == 0 ? Table::Chemicals : Table::Plants;
}

void frmDatabase::showTable(Table table)
{
    m_sstTables->setCurrentIndex(table == Table::Chemicals ? 0 : 1);
}

QList<int> frmDatabase::selectedRows(const Page& p) const
{
    QList<int> rows;
    for (const QModelIndex& index : p.view->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<ModelDatabase::StoredRow> frmDatabase::selectedStoredRows(const Page& p) const
{
    QList<ModelDatabase::StoredRow> rows;
    for (const int row : selectedRows(p))
        rows.append({p.model->rowid(row), p.model->name(row)});
    return rows;
}

QList<qint64> frmDatabase::selectedRowids(const Page& p) const
{
    QList<qint64> rowids;
    for (const int row : selectedRows(p))
        rowids << p.model->rowid(row);
    return rowids;
}

void frmDatabase::selectRowids(const Page& p, const QList<qint64>& rowids)
{
    if (rowids.isEmpty())
        return;
    const QSet<qint64> wanted(rowids.begin(), rowids.end());
    QItemSelection selection;
    for (int row = 0; row < p.model->rowCount(); ++row) {
        if (wanted.contains(p.model->rowid(row)))
            selection.select(p.model->index(row, 0),
                             p.model->index(row, p.model->columnCount() - 1));
    }
    p.view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void frmDatabase::updateButtons()
{
    const Page& p = page(currentTable());
    const bool any = p.view->selectionModel()->hasSelection();
    const bool opener = static_cast<bool>(p.table == Table::Chemicals ? openChemical : openPlant);
    m_cmdProperties->setVisible(static_cast<bool>(openChemical) || static_cast<bool>(openPlant));
    m_cmdProperties->setEnabled(opener && selectedRows(p).size() == 1);
    m_cmdDelete->setEnabled(any);
    m_cmdCopy->setEnabled(any);
}

void frmDatabase::setStatus(const QString& text)
{
    m_lblStatus->setText(text);
    FileChoice::announce(this, text);
}

QString frmDatabase::status() const
{
    return m_lblStatus->text();
}

void frmDatabase::warn(const QString& title, const QString& text)
{
    m_context.messages.show(title, text, StyleCodeWarning, this);
}

void frmDatabase::openSelected()
{
    const Page& p = page(currentTable());
    const auto& opener = p.table == Table::Chemicals ? openChemical : openPlant;
    const QList<int> rows = selectedRows(p);
    if (!opener || rows.size() != 1)
        return;
    const QString name = p.model->name(rows.front());
    // The properties dialog finds its row by name, the first of that name in table order: with
    // a name that several rows hold it could show and change another row than the one selected.
    if (const int named = p.model->listing().rowsNamed(name); named > 1) {
        warn(tr("Properties"), ModelDatabase::repeatedNameSentence(p.table == Table::Chemicals
                                                                       ? DbSchema::ChemicalsTable
                                                                       : DbSchema::SystemsTable,
                                                                   name, named));
        return;
    }
    opener(this, name);
    // The dialog may have changed, added or deleted rows.
    reload();
}

bool frmDatabase::deleteSelected()
{
    const Page& p = page(currentTable());
    // The selected rows themselves, by their rowid: a name may be stored more than once.
    QList<ModelDatabase::StoredRow> rows = selectedStoredRows(p);
    if (rows.isEmpty())
        return false;
    const QString title = tr("Delete from Database");
    // The reference plant is never deleted; the others are, when the user agrees.
    bool keptReference = false;
    if (p.table == Table::Plants) {
        const auto protectedRow = [](const ModelDatabase::StoredRow& row) {
            return modDBTreatOps::IsProtectedPlantName(row.name);
        };
        keptReference = std::any_of(rows.begin(), rows.end(), protectedRow);
        rows.erase(std::remove_if(rows.begin(), rows.end(), protectedRow), rows.end());
    }
    const QString reference = tr("The treatment plant \"Original System\" is the program's "
                                 "reference and is never deleted.");
    if (rows.isEmpty()) {
        setStatus(tr("Nothing was deleted."));
        warn(title, reference);
        return false;
    }
    QStringList names;
    for (const ModelDatabase::StoredRow& row : rows)
        names << row.name;
    const qsizetype n = names.size();
    QString text = n == 1
                       ? tr("Delete this %1 from the database?").arg(plural(p.table, 1))
                       : tr("Delete these %1 %2 from the database?").arg(n).arg(plural(p.table, n));
    text += QStringLiteral("\r\n");
    for (qsizetype i = 0; i < std::min<qsizetype>(n, ListedNames); ++i)
        text += QStringLiteral("\r\n") + names[i];
    if (n > ListedNames)
        text += QStringLiteral("\r\n") + tr("and %1 more").arg(n - ListedNames);
    if (keptReference)
        text += QStringLiteral("\r\n\r\n") + reference;
    if (m_context.messages.show(title, text, StyleCodeQuestion, this) != AnswerOK)
        return false;
    const QResult<> deleted = p.table == Table::Chemicals
                                  ? modDBChemOps::DeleteChemicalRows(m_db, rows)
                                  : modDBTreatOps::DeleteSystemRows(m_db, rows);
    if (!deleted) {
        // The status line says what this action did, not what an earlier one did.
        setStatus(tr("Nothing was deleted."));
        m_context.messages.reportFailure(deleted, this);
        reload();
        return false;
    }
    reload();
    setStatus(tr("%1 %2 deleted from the database.").arg(n).arg(plural(p.table, n)));
    return true;
}

bool frmDatabase::importFile()
{
    const Table table = currentTable();
    const QString title =
        table == Table::Chemicals ? tr("Import Chemicals") : tr("Import Treatment Plants");
    if (!askImportPath)
        return false;
    const QString path = askImportPath(this, table);
    if (path.isEmpty())
        return false;
    FileChoice::rememberFolder(m_context, path);
    const QString shown = QDir::toNativeSeparators(path);
    const QString nothing = tr("Nothing of %1 was imported.").arg(shown);
    const auto refuse = [&](const QString& why) {
        setStatus(nothing);
        warn(title, why);
        return false;
    };
    TableTransfer::ImportOptions options;
    options.update = m_chkReplace->isChecked();
    options.updateHint = tr("\"Replace stored rows of the same name\" replaces it.");
    // The file may be another model database, such as the one shipped with the program: as the
    // command line's import does, the rows this database lacks are added from it and no stored
    // row is replaced.
    const bool fromDatabase = ModelDatabase::isDatabaseFile(path);
    QResult<TableTransfer::Imported> result;
    if (fromDatabase) {
        if (options.update)
            return refuse(tr("\"Replace stored rows of the same name\" does not apply to a model "
                             "database: only the rows the model database lacks are added from "
                             "it. Clear it to add them."));
        ModelDatabase source;
        source.setBusyWait(m_db.busyWait());
        if (const QResult<> opened = source.openReadOnly(path); !opened) {
            setStatus(nothing);
            m_context.messages.reportFailure(opened, this);
            return false;
        }
        result = TableTransfer::AddMissingRows(m_db, source, table);
    } else {
        // Read a piece at a time while it is stored, so that a table of any size is taken.
        QFile csv;
        if (const QResult<> opened = InputFile::Open(csv, path, tr("file")); !opened)
            return refuse(opened.message());
        result = TableTransfer::ImportTable(m_db, table, csv, options);
    }
    if (!result.ok()) {
        setStatus(nothing);
        m_context.messages.reportFailure(
            QFailure{result.message() + tr(" Nothing of %1 was stored.").arg(shown)}, this);
        return false;
    }
    if (!result->refusals.isEmpty()) {
        setStatus(nothing);
        if (showRefusals)
            showRefusals(this,
                         tr("The file %1 was not imported: %2")
                             .arg(shown, TableTransfer::RefusalSummary(result->refusals)),
                         result->refusals);
        return false;
    }
    reload();
    if (fromDatabase && result->added == 0) {
        setStatus(tr("The model database holds every one of the %1 of %2; nothing was added.")
                      .arg(plural(table, 2), shown));
        return true;
    }
    setStatus(tr("Imported %1: %2 %3 added, %4 replaced.")
                  .arg(shown)
                  .arg(result->added)
                  .arg(plural(table, result->added))
                  .arg(result->replaced));
    return true;
}

bool frmDatabase::exportFile()
{
    const Table table = currentTable();
    const QString title =
        table == Table::Chemicals ? tr("Export Chemicals") : tr("Export Treatment Plants");
    if (!askExportPath)
        return false;
    const QString proposed =
        QDir(FileChoice::startFolder(m_context))
            .filePath(table == Table::Chemicals ? QStringLiteral("chemicals.csv")
                                                : QStringLiteral("plants.csv"));
    const QString path = askExportPath(this, table, proposed);
    if (path.isEmpty())
        return false;
    QByteArray csv;
    const CheckedSave::File file{path, tr("exported table"), [&csv](const QString& to) {
                                     return CheckedSave::Bytes(QStringLiteral("exported table"),
                                                               csv)(to);
                                 }};
    const CheckedSave::Place place{m_db.path(), {}};
    const QString notExported = tr("Nothing was exported.");
    if (const QResult<> checked = CheckedSave::Check({file}, place); !checked) {
        setStatus(notExported);
        warn(title, checked.message());
        return false;
    }
    int rows = 0;
    const QResult<> exported = TableTransfer::ExportTable(m_db, table, csv, &rows);
    if (!exported) {
        setStatus(notExported);
        m_context.messages.reportFailure(exported, this);
        return false;
    }
    if (const QResult<> saved = CheckedSave::Save(this, {file}, place, {}); !saved) {
        setStatus(notExported);
        warn(title, saved.message());
        return false;
    }
    const QString shown = QDir::toNativeSeparators(path);
    FileChoice::rememberFolder(m_context, path);
    setStatus(tr("Exported %1 %2 to %3.").arg(rows).arg(plural(table, rows)).arg(shown));
    return true;
}

void frmDatabase::copySelection()
{
    const Page& p = page(currentTable());
    const QList<int> rows = selectedRows(p);
    if (rows.isEmpty())
        return;
    QApplication::clipboard()->setText(p.model->tabSeparated(rows));
    setStatus(tr("%1 %2 copied.").arg(rows.size()).arg(plural(p.table, rows.size())));
}

void frmDatabase::refusalsDialog(QWidget* parent, const QString& summary,
                                 const QList<TableTransfer::Refusal>& refusals,
                                 const std::function<void(QWidget*)>& showHelp)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmImportRefused"));
    dialog.setWindowTitle(tr("Import Refused"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(summary, &dialog);
    label->setObjectName(QStringLiteral("lblSummary"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* grid = new QTableWidget(int(refusals.size()), 3, &dialog);
    grid->setObjectName(QStringLiteral("grdRefused"));
    // Rows of another model database are named by their names, those of a file by their lines.
    const bool named =
        std::any_of(refusals.begin(), refusals.end(),
                    [](const TableTransfer::Refusal& r) { return !r.row.isEmpty(); });
    grid->setHorizontalHeaderLabels({named ? tr("Row") : tr("Line"), tr("Column"), tr("Reason")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(true);
    for (int i = 0; i < refusals.size(); ++i) {
        const TableTransfer::Refusal& r = refusals[i];
        auto* line = new QTableWidgetItem(!r.row.isEmpty() ? r.row
                                          : r.line > 0     ? QString::number(r.line)
                                                           : QString());
        line->setTextAlignment((named ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop);
        grid->setItem(i, 0, line);
        grid->setItem(i, 1, new QTableWidgetItem(r.column));
        auto* reason = new QTableWidgetItem(r.reason);
        reason->setToolTip(r.reason);
        grid->setItem(i, 2, reason);
    }
    grid->resizeColumnToContents(0);
    grid->setColumnWidth(1, 170);
    layout->addWidget(grid, 1);
    auto* close = Ui::makeButton(QStringLiteral("cmdClose"), tr("Cl&ose"), &dialog, true);
    auto* help = Ui::makeButton(QStringLiteral("cmdHelp"), tr("&Help"), &dialog);
    Ui::addButtonRow(layout, {close, help});
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    if (showHelp)
        connect(help, &QPushButton::clicked, &dialog, [&dialog, showHelp] { showHelp(&dialog); });
    else
        help->hide();
    QSize size(680, 360);
    if (const QScreen* shown = dialog.screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    dialog.resize(size);
    dialog.exec();
}
