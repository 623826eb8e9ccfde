// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Compare window: 2 to 6 simulations side by side, each the current simulation or a
// simulation document computed again. One table with a column per simulation (the inputs that
// differ first and highlighted, then the inputs they share, then the results and the assessment
// figures at the dilution entered), optionally with each column's difference to the first, and a
// grouped bar chart of the removal routes. The table is copied as tab-separated text, saved as
// CSV and printed on a landscape page; the chart is copied or saved as a picture.

#include "documents/modCompareTable.h"

#include <QDialog>

#include <functional>
#include <vector>

class CompareChart;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;
struct AppContext;

class frmCompare : public QDialog {
    Q_OBJECT
public:
    // databasePath: the open model database, which no file of the window may replace.
    // withCurrent: the state holds a computed simulation, which the comparison starts with.
    // currentSources: how the current simulation's chemical and plant compare with their stored
    // rows, which the table says beside their names.
    frmCompare(AppContext& context, const QString& databasePath, bool withCurrent,
               QWidget* parent = nullptr, const modSimDocument::Sources& currentSources = {});

    // Where files go and come from; empty = cancelled. Tests replace them.
    std::function<QStringList(QWidget* parent)> askDocumentPaths;
    std::function<QString(QWidget*parent)> askCsvPath, askPdfPath;
    // The printer that takes the page, "" when none is installed. Tests replace it.
    std::function<QString()> findPrinter;

    // The simulations chosen, in column order.
    const std::vector<modCompareTable::Simulation>& simulations() const { return m_simulations; }
    // The table as shown (empty with fewer than two simulations).
    const modCompareTable::Table& table() const { return m_table; }
    modCompareTable::Difference difference() const;

    // Adds the current simulation (once); false when there is none or it is there already.
    bool addCurrent();
    // Reads and computes each document and adds it, up to MostSimulations; a document that
    // cannot be read or computed is named in a message. Returns how many were added.
    int addDocuments(const QStringList& paths);
    void removeSimulation(int index);
    // Moves a simulation one column to the left; the first column is the one the differences
    // are taken to.
    void moveUp(int index);

    void copyTable() const;
    bool saveCsv();
    bool print();

    QTableWidget* grid() const { return m_grdCompare; }
    CompareChart* chart() const { return m_chart; }

private:
    void buildWindow();
    void rebuild();
    void showTable();
    void showList();
    bool readDilution(double& dilution);
    void warn(const QString& title, const QString& text);
    QString proposedStem() const;

    AppContext& m_context;
    QString m_databasePath;
    bool m_withCurrent = false;
    modSimDocument::Sources m_currentSources;
    std::vector<modCompareTable::Simulation> m_simulations;
    QStringList m_paths; // each simulation's document, "" for the current one
    modCompareTable::Table m_table;

    QListWidget* m_lstSimulations = nullptr;
    QPushButton* m_cmdAddCurrent = nullptr;
    QPushButton* m_cmdAddDocuments = nullptr;
    QPushButton* m_cmdRemove = nullptr;
    QPushButton* m_cmdMoveUp = nullptr;
    QLineEdit* m_txtDilution = nullptr;
    QComboBox* m_cboDifference = nullptr;
    QLabel* m_lblStatus = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_grdCompare = nullptr;
    CompareChart* m_chart = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdSaveCsv = nullptr;
    QPushButton* m_cmdPrint = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdClose = nullptr;
};
