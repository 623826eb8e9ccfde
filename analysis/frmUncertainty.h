// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Uncertainty window of the computed simulation: the inputs of its chemical and plant with
// the spreads they are drawn from (edited in place, restored to the defaults, read from and
// written to a spreads file), a Monte Carlo run off the interface thread with progress and
// Cancel, and its results: the summary of the six results, a histogram and a tornado chart of
// the chosen result, the result files and the printed uncertainty pages.

#include "analysis/AnalysisRecords.h"
#include "analysis/frmResultFiles.h"
#include "analysis/modSpreads.h"

#include <QDialog>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TornadoChart;
class UncertaintyHistogram;
struct AppContext;

class frmUncertainty : public QDialog {
    Q_OBJECT
public:
    // databasePath: the open model database, which no file of the window may replace.
    frmUncertainty(AppContext& context, const QString& databasePath, QWidget* parent = nullptr);
    ~frmUncertainty() override;

    // Where files go and come from; "" = cancelled. Tests replace them.
    std::function<QString(QWidget*parent)> askSpreadsLoadPath, askSpreadsSavePath, askResultsPath,
        askPdfPath;
    // The printer that takes the pages, "" when none is installed. Tests replace it.
    std::function<QString()> findPrinter;
    // Which of the run's three files Save writes, asked with their names and the samples file's
    // size (frmResultFiles); nothing = cancelled. Tests replace it.
    std::function<std::optional<ResultFiles>(QWidget* parent, const std::array<QString, 3>& names,
                                             std::uint64_t samplesBytes)>
        askResultFiles;
    // A samples file from about this size on is written beside the window; tests lower it.
    std::uint64_t writeBesideFrom = frmResultFiles::LargeSamplesFile;

    // The columns of the spreads table.
    enum SpreadColumn { ColField, ColValue, ColDistribution, ColP1, ColP2 };

    // One input's spread as the table holds it.
    const std::vector<modSpreads::VariedInput>& spreads() const { return m_rows; }
    // Applies an edit of the distribution or a parameter of row; the text of a parameter has
    // passed the number grammar. Refuses (with a message, the row unchanged) a spread the
    // spreads file would refuse. True when taken.
    bool applyEdit(int row, int column, const QString& text);
    void restoreDefaults();
    bool loadSpreads();
    bool saveSpreads();

    // Starts a run; false when an entry is refused or a run is going. cancel() stops it, leaving
    // the previous results shown.
    bool run();
    void cancel();
    bool running() const { return m_worker.joinable(); }
    const Analysis::UncertaintyResult& shownResult() const { return m_shown; }

    // Asks where and which files, then writes them; a large samples file is written beside the
    // window with the progress bar, and Cancel stops it, leaving any old file as it was. True
    // when the files were written or their writing started.
    bool saveResults();
    bool print();

Q_SIGNALS:
    void runEnded();
    // The files of a Save that was written beside the window are written, failed or cancelled.
    void saveEnded();

private:
    void buildWindow();
    QWidget* buildInputsTab();
    QWidget* buildResultsTab();
    void showRow(int row);
    void showResults();
    void showChosenResult();
    void finishRun(Analysis::UncertaintyResult result);
    // What a Save beside the window did: the files written, the sentence of a failure, or that
    // it was cancelled.
    struct SaveOutcome {
        QStringList written;
        QString failure;
        bool cancelled = false;
    };
    void finishSave(SaveOutcome outcome);
    void setRunning(bool on);
    void warn(const QString& title, const QString& text);
    // The rows whose spread differs from the default: the spreads a run and a spreads file take.
    std::vector<Analysis::SpreadOverride> changedSpreads() const;

    AppContext& m_context;
    QString m_databasePath;
    ChemicalRecord m_chemical; // the simulation's inputs, half-lives of a Ready Test derived
    PlantRecord m_plant;
    float m_inflow = 0;
    // Why the simulation's chemical or plant cannot be computed (named with its field); "" when
    // they can.
    QString m_refused;
    std::vector<modSpreads::VariedInput> m_defaults;
    std::vector<modSpreads::VariedInput> m_rows;

    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_grdSpreads = nullptr;
    QPushButton* m_cmdDefaults = nullptr;
    QPushButton* m_cmdLoadSpreads = nullptr;
    QPushButton* m_cmdSaveSpreads = nullptr;
    QLineEdit* m_txtSamples = nullptr;
    QLineEdit* m_txtSeed = nullptr;
    QCheckBox* m_chkLatinHypercube = nullptr;
    QCheckBox* m_chkPlausibleOnly = nullptr; // keep only plausible plants
    QPushButton* m_cmdRun = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_lblRun = nullptr;
    QTableWidget* m_grdSummary = nullptr;
    QLabel* m_lblPlausibility = nullptr; // the drawn plants that fail a plausibility check
    QComboBox* m_cboResult = nullptr;
    UncertaintyHistogram* m_chartHistogram = nullptr;
    TornadoChart* m_chartTornado = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdPrint = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdClose = nullptr;

    // The run in progress, and the results shown with what they were run with.
    Analysis::UncertaintyInput m_runInput;
    Analysis::UncertaintyResult m_shown;
    Analysis::UncertaintyInput m_shownInput;
    std::atomic<bool> m_cancel{false};
    QString m_runText; // the run's line, shown again once a Save beside the window ends
    std::thread m_worker;
    bool m_editing = false; // an edit is being checked
};
