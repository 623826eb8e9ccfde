// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screening window: every checked chemical in every checked plant at one inflow
// concentration, computed off the interface thread, with the assessment figures at one dilution.
// The results table sorts by any column and filters by name; Save writes the rows as shown; a
// row can become the current simulation's chemical and plant.

#include "analysis/AnalysisRecords.h"
#include "core/QResult.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class ModelDatabase;
class QDoubleSpinBox;
class QLineEdit;
class QListView;
class NameChecklist;
class QProgressBar;
class QPushButton;
class QTableView;
class ScreeningTable;
struct AppContext;

class frmScreening : public QDialog {
    Q_OBJECT
public:
    frmScreening(AppContext& context, ModelDatabase& db, QWidget* parent = nullptr);
    ~frmScreening() override;

    // Asks where to save the rows shown, with a title that says what is saved; "" = cancelled.
    // Tests replace it.
    std::function<QString(QWidget* parent, const QString& title)> askSavePath;

    // True once a row was taken into the simulation (the window then closes with Accepted).
    bool pairTaken() const { return m_pairTaken; }
    bool running() const { return m_worker.joinable(); }

    // Starts a run of the checked chemicals and plants; false when an entry check or the
    // database refused it (the user was told).
    bool run();
    void cancel();
    // Makes the chemical and plant of the results row (as shown) the simulation's, with the
    // run's dilution, and proposes the simulation ID "<chemical> in <plant>".
    bool useRow(int row);
    // Writes the rows as the table shows them (its filter and sort) as a batch file.
    void save();
    // The pairs of the rows shown, top to bottom (indices into the run's pairs).
    std::vector<std::size_t> shownPairs() const;
    // The title of the save dialog: what Save writes.
    QString saveTitle() const;

Q_SIGNALS:
    void runEnded();

private:
    void buildWindow();
    void fillLists();
    void applyResultFilter();
    void addCopyAction();
    void showResults();
    // What a run hands back: the chemicals and plants as computed, the pairs, and a failure of
    // the database to give the rows.
    struct Run {
        Analysis::BatchInput input;
        Analysis::BatchResult result;
        QResult<> status;
    };
    void finishRun(Run run);
    void setRunning(bool on);

    AppContext& m_context;
    ModelDatabase& m_db;

    QListView* m_lstChemicals = nullptr;
    QListView* m_lstPlants = nullptr;
    NameChecklist* m_chemicals = nullptr; // the lists' names and checks
    NameChecklist* m_plants = nullptr;
    QLineEdit* m_txtChemFilter = nullptr;
    QLineEdit* m_txtPlantFilter = nullptr;
    QLineEdit* m_txtInflow = nullptr;
    QDoubleSpinBox* m_txtDilution = nullptr;
    QPushButton* m_cmdRun = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLineEdit* m_txtResultFilter = nullptr;
    QTableView* m_grdResults = nullptr;
    ScreeningTable* m_table = nullptr;
    QPushButton* m_cmdUse = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdClose = nullptr;

    // The results shown.
    Analysis::BatchInput m_shownInput;
    Analysis::BatchResult m_shownResult;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
    bool m_pairTaken = false;
};
