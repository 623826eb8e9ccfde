// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Database window: the chemical and the plant table, each on a tab as a sortable table of
// every stored row with a name filter. A row opens in its properties dialog; several rows are
// deleted after one confirmation (never the reference plant); a CSV file is imported or the
// table exported by the same routines and rules as the command line's import and export; the
// selection is copied as tab-separated text.

#include "store/ModelDatabase.h"
#include "store/TableTransfer.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <functional>

class DbTableModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTableView;
struct AppContext;

class frmDatabase : public QDialog {
    Q_OBJECT
public:
    using Table = TableTransfer::Table;

    frmDatabase(AppContext& context, ModelDatabase& db, QWidget* parent = nullptr);

    // Opens a stored row in its properties dialog; a table without one offers no Properties
    // button. Filled by the program; tests replace them.
    std::function<void(QWidget*parent, const QString&name)> openChemical, openPlant;
    // Ask for the file to import and the file to export to; "" = cancelled. Tests replace them.
    std::function<QString(QWidget* parent, Table table)> askImportPath;
    std::function<QString(QWidget* parent, Table table, const QString& proposed)> askExportPath;
    // Shows the rows of an import file that were refused, each with its line, column and
    // reason. Tests replace it.
    std::function<void(QWidget* parent, const QString& summary,
                       const QList<TableTransfer::Refusal>& refusals)>
        showRefusals;

    // The table on the tab shown, and its model and view.
    Table currentTable() const;
    void showTable(Table table);
    DbTableModel* model(Table table) const { return page(table).model; }
    QTableView* view(Table table) const { return page(table).view; }
    QLineEdit* filterField(Table table) const { return page(table).filter; }

    // Reads both tables again; filter, sort and the selected names are kept.
    void reload();
    // The actions on the table shown.
    void openSelected();
    bool deleteSelected();
    bool importFile();
    bool exportFile();
    void copySelection();
    // What the last action did, as the window's status line says it.
    QString status() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Page {
        Table table = Table::Chemicals;
        DbTableModel* model = nullptr;
        QTableView* view = nullptr;
        QLineEdit* filter = nullptr;
        QLabel* count = nullptr;
    };
    const Page& page(Table table) const { return m_pages[table == Table::Chemicals ? 0 : 1]; }
    Page& page(Table table) { return m_pages[table == Table::Chemicals ? 0 : 1]; }
    QWidget* buildPage(Page& p);
    void buildWindow();
    void load(Table table);
    void showCount(const Page& p);
    void updateButtons();
    // The selected rows (rowid and name), in the order shown.
    QList<ModelDatabase::StoredRow> selectedStoredRows(const Page& p) const;
    QList<qint64> selectedRowids(const Page& p) const;
    QList<int> selectedRows(const Page& p) const;
    void selectRowids(const Page& p, const QList<qint64>& rowids);
    void setStatus(const QString& text);
    void warn(const QString& title, const QString& text);
    // The refusals in a dialog of their own; showHelp opens its help topic.
    static void refusalsDialog(QWidget* parent, const QString& summary,
                               const QList<TableTransfer::Refusal>& refusals,
                               const std::function<void(QWidget*)>& showHelp);

    AppContext& m_context;
    ModelDatabase& m_db;
    std::array<Page, 2> m_pages;
    QTabWidget* m_sstTables = nullptr;
    QPushButton* m_cmdProperties = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdImport = nullptr;
    QCheckBox* m_chkReplace = nullptr;
    QPushButton* m_cmdExport = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QLabel* m_lblStatus = nullptr;
};
