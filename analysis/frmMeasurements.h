// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Measurements window: a file of measured removals opened, every row computed with its
// stored chemical and plant (off the interface thread, with progress and Cancel) and shown
// against its measurement in a table, a summary and the chart of predicted against measured
// removal; a chemical-plant pair of the file fitted (the factor on the half-lives per sample and
// the pooled value with its interval) and stored as a new chemical through the chemical
// database confirmations. The tables are copied, saved as CSV and printed; the chart is copied
// or saved as a picture.

#include "analysis/modMeasurements.h"
#include "shell/DbDialogs.h"
#include "store/MeasurementsFile.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

class MeasurementsChart;
class ModelDatabase;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;
struct AppContext;

class frmMeasurements : public QDialog {
    Q_OBJECT
public:
    frmMeasurements(AppContext& context, ModelDatabase& db, QWidget* parent = nullptr);
    ~frmMeasurements() override;

    // Where files go and come from, and the new chemical's name; "" = cancelled. Tests replace
    // them.
    std::function<QString(QWidget*parent)> askMeasurementsPath, askCsvPath, askPdfPath;
    std::function<QString(QWidget* parent, const QString& proposed)> askChemicalName;
    // The printer that takes the page, "" when none is installed. Tests replace it.
    std::function<QString()> findPrinter;
    // Opens the chemical database confirmation (tests answer it).
    WindowOpener openWindow;

    // Reads, checks and starts computing the file; false when it is refused (the refusals are
    // shown) or a computation is going.
    bool openFile(const QString& path);
    // Fits the pair chosen in the list; false when none can be or a computation is going.
    bool fit();
    void cancel();
    bool running() const { return m_worker.joinable(); }
    // Stores the fit's chemical under a new name through the confirmations; true when stored.
    bool storeAsChemical();

    void copyTable() const;
    bool saveCsv();
    bool print();

    const modMeasurements::Validation& validation() const { return m_validation; }
    const std::optional<modMeasurements::FitResult>& fitResult() const { return m_fit; }
    QTableWidget* rowsGrid() const { return m_grdRows; }
    QTableWidget* fitGrid() const { return m_grdFit; }
    MeasurementsChart* chart() const { return m_chart; }
    QComboBox* pairs() const { return m_cboPair; }

Q_SIGNALS:
    void workEnded();

private:
    void buildWindow();
    void setRunning(bool on);
    void showValidation();
    void showFit();
    void warn(const QString& title, const QString& text);
    bool onFitPage() const;
    // The rows of the chosen pair.
    std::vector<qsizetype> pairRows() const;

    AppContext& m_context;
    ModelDatabase& m_db;
    QString m_path;
    MeasurementsFile::Table m_table;
    MeasurementsFile::Stored m_stored;
    std::vector<modMeasurements::ValidationInput> m_inputs;
    modMeasurements::Validation m_validation;
    std::optional<modMeasurements::FitResult> m_fit;
    qsizetype m_fitPair = -1; // the first row of the fitted pair
    std::vector<qsizetype> m_pairFirstRows;

    QLabel* m_title = nullptr;
    QPushButton* m_cmdOpen = nullptr;
    QLabel* m_lblFile = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_grdRows = nullptr;
    QPlainTextEdit* m_txtSummary = nullptr;
    MeasurementsChart* m_chart = nullptr;
    QComboBox* m_cboPair = nullptr;
    QPushButton* m_cmdFit = nullptr;
    QTableWidget* m_grdFit = nullptr;
    QLabel* m_lblPooled = nullptr;
    QPushButton* m_cmdStore = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdCopy = nullptr;
    QPushButton* m_cmdSaveCsv = nullptr;
    QPushButton* m_cmdPrint = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdClose = nullptr;

    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
};
