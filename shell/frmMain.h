// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: leads the user through one simulation (identify it, choose the chemical,
// choose the plant, give the inflow, compute), then opens the views, the export and the
// printed report. Every other window is opened modally from its buttons.

#include "core/QResult.h"
#include "documents/SimulationSession.h"
#include "documents/modSimDocument.h"
#include "shell/CheckedSave.h"

#include <QMainWindow>
#include <QMargins>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QDoubleSpinBox;
class QFrame;
class QGridLayout;
class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
struct AppContext;

// How the main window opens the windows of its buttons; an opener left empty does nothing.
// The window fills simID, chemInflow and askSavePath with its own defaults when they are empty.
struct MainWindowOpeners {
    std::function<bool(QWidget*parent)> simID, chemInflow, chemProp, treatProp; // true = OK
    std::function<void(QWidget*parent)> chemParam, treatParam, results, diagrams, charts, printSim,
        uncertainty;
    // The Compare window; withCurrent: the current simulation is computed and takes part.
    std::function<void(QWidget* parent, bool withCurrent)> compare;
    // The screening window; true when it made one of its pairs the current simulation's chemical
    // and plant.
    std::function<bool(QWidget* parent)> screening;
    // The Database window of the chemical and plant tables; it leaves the simulation as it is.
    std::function<void(QWidget* parent)> database;
    // The Measurements window: measured removals against the model, and fits to them.
    std::function<void(QWidget* parent)> measurements;
    std::function<QString(QWidget* parent, const QString& proposedPath)>
        askSavePath; // "" = cancelled
    // Writes the simulation file, as UTF-8 when utf8 is set, otherwise in Windows-1252.
    std::function<QResult<>(const QString& path, bool utf8)> saveSimulation;
    // The characters of the simulation that a Windows-1252 file cannot hold, separated by
    // blanks; empty when none.
    std::function<QString()> simulationFileOutside1252;
    QString databasePath; // the open model database, never written over by Save To File

    // Simulation documents. The window fills askOpenPath and askDocumentPath with its own file
    // dialogs when they are empty.
    std::function<QString(QWidget* parent, const QString& startFolder)>
        askOpenPath; // "" = cancelled
    std::function<QString(QWidget* parent, const QString& proposedPath)>
        askDocumentPath; // "" = cancelled
    // How the simulation's chemical and plant compare with the model database now; without it a
    // document says "not compared".
    std::function<modSimDocument::Sources()> documentSources;
    // The settings file that keeps the recently opened documents; "" keeps them for this run
    // only.
    QString settingsFile;
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(AppContext& context, MainWindowOpeners openers = {},
                     QWidget* parent = nullptr);

    MainWindowOpeners& openers() { return m_openers; }

    // Opens the simulation document at path as "Open Simulation" does once a file is chosen:
    // restores the simulation and what the dialogs remember, marks the steps, computes and says
    // when the results differ from the saved ones. False when the document was refused (the
    // user was told why) or the user kept the unsaved changes.
    bool openDocument(const QString& path);
    // Opens the document named on the command line (relative to the current folder), as
    // openDocument does.
    bool openDocumentArgument(const QString& argument);
    // The document the simulation was last saved to or opened from; "" when none.
    QString documentPath() const { return m_session.documentPath(); }
    // The simulation's inputs differ from those last saved or opened (for a new simulation:
    // from the empty start).
    bool changedSinceSaved() const;
    // The recently opened or saved documents, the latest first (at most MaxRecentDocuments).
    QStringList recentDocuments() const;
    static constexpr int MaxRecentDocuments = SimulationSession::MaxRecentDocuments;

    // Places the groups for a desktop size such as "1024x768"; other sizes keep the design
    // arrangement.
    void arrangeForScreen(const QString& resolution);

protected:
    // Enter and Return press the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    // The window stays maximised: a restore by the window manager maximises it again.
    void changeEvent(QEvent* event) override;
    // Closing the window with unsaved changes asks first, as Quit does.
    void closeEvent(QCloseEvent* event) override;
    // A simulation document dropped on the window opens as with Open Simulation.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The chemical and the plant were taken into the simulation from elsewhere than their
    // dialogs (the screening window): the steps and marks change as after OK in both dialogs.
    void chemicalAndPlantChosen();
    // Shows under the steps what the simulation now holds: its ID, the chemical and the plant
    // (marked "changed, not saved" when they differ from their stored rows, "not in database"
    // when no row has their name) and the inflow.
    void showSimulationSummary();
    // Shows the assessment figures of the computed simulation at the simulation's dilution, or
    // dashes while there are no results that match the inputs.
    void showFigures();

private:
    QLabel* makeMark(const QString& objectName);
    void buildLayout();
    void makeButtons();
    QGroupBox* makeInputGroup();
    QGroupBox* makeOutputGroup();
    void makeToolGroups();
    // Under the groups, one framed strip: what the simulation holds, and beside it the figures.
    QFrame* makeSummaryStrip();
    QWidget* makeFigures(QWidget* strip);
    void connectButtons();

    void disableOutputs();
    void enableOutputs();
    // An input step: outputs off, open the dialog, on OK mark the step and enable the next one.
    void runStep(const std::function<bool(QWidget*)>& opener, QLabel* mark, QPushButton* next);
    void runView(const std::function<void(QWidget*)>& opener, QPushButton* focusAfter);
    bool compute();
    void newSimulation();
    void saveToFile();
    // The simulation file at path, written as UTF-8 when utf8 is set.
    CheckedSave::File simulationFile(const QString& path, bool utf8 = false) const;
    void openSimulation();
    // Save Simulation (Ctrl+S): writes the open document without asking; a simulation without
    // one is saved as with saveDocumentAs. True when the document was written.
    bool saveDocument();
    // Save Simulation As (Ctrl+Shift+S): asks for the document's name, then writes it.
    bool saveDocumentAs();
    bool writeDocument(const QString& path);
    // With unsaved changes, asks whether to save them (Save, Discard, Cancel) before the
    // program exits; true when it may exit.
    bool mayExitWithChanges();
    // The one local simulation document that data carries; "" when it carries anything else.
    static QString droppedDocument(const QMimeData* data);
    // Asks before unsaved changes are dropped; true when there are none or the user lets them go.
    bool mayDropChanges(const QString& title, const QString& question);
    // The title: the document's name, with "*" when the simulation changed since it was saved.
    void updateTitle();
    void fillRecentMenu();
    // Every step marked and open, as after OK in each input dialog.
    void markAllSteps();
    void screening();
    void compare(QPushButton* from);
    // Opens the Database window; afterwards the summary says again whether the simulation's
    // chemical and plant equal their stored rows, which the window may have changed.
    void database();
    void quit();
    void about();

    bool openSimID(QWidget* parent);
    bool openChemInflow(QWidget* parent);
    QString askSavePath(QWidget* parent, const QString& proposedPath);
    QString askOpenPath(QWidget* parent, const QString& startFolder);
    QString askDocumentPath(QWidget* parent, const QString& proposedPath);
    // The save dialog both files share: the path chosen with withSuffix applied, after asking
    // about replacing a file whose name gained its suffix and, with confirmNew, about creating
    // a new file; "" when the user cancels.
    QString askSaveFile(QWidget* parent, const QString& proposedPath, const QString& title,
                        const QString& filter, const QString& suffix,
                        const std::function<QString(const QString&)>& withSuffix, bool confirmNew);

    AppContext& m_context;
    MainWindowOpeners m_openers;
    bool m_simIdOpensEmpty = false; // first Simulation ID dialog after New Simulation
    // The document of the simulation, its inputs as last saved and the recent documents.
    SimulationSession m_session;
    bool m_quitConfirmed = false; // Quit asked already; closing asks nothing more

    QGroupBox* m_frameInput = nullptr;
    QGroupBox* m_frameOutput = nullptr;
    QGroupBox* m_frameCalcs = nullptr;
    QGroupBox* m_frameSimTools = nullptr;
    QGroupBox* m_frameProgTools = nullptr;
    QGridLayout* m_grid = nullptr;
    QMargins m_toolMargins; // the style's margins of the tool groups' layouts

    QPushButton* m_cmdSimID = nullptr;
    QPushButton* m_cmdChemProp = nullptr;
    QPushButton* m_cmdTreatProp = nullptr;
    QPushButton* m_cmdChemInflow = nullptr;
    QPushButton* m_cmdCompute = nullptr;
    QPushButton* m_cmdChemParam = nullptr;
    QPushButton* m_cmdTreatParam = nullptr;
    QPushButton* m_cmdResults = nullptr;
    QPushButton* m_cmdDiagrams = nullptr;
    QPushButton* m_cmdCharts = nullptr;
    QPushButton* m_cmdUncertainty = nullptr;
    QPushButton* m_cmdCompare = nullptr;      // MODEL OUTPUT, with a computed simulation
    QPushButton* m_cmdCompareTools = nullptr; // Simulation Tools, always
    QPushButton* m_cmdMeasurements = nullptr;
    QPushButton* m_cmdCalcs = nullptr;
    QPushButton* m_cmdNewSim = nullptr;
    QPushButton* m_cmdPrintSim = nullptr;
    QPushButton* m_cmdSaveSim = nullptr;
    QPushButton* m_cmdScreening = nullptr;
    QPushButton* m_cmdDatabase = nullptr;
    QPushButton* m_cmdOpenSim = nullptr;
    QPushButton* m_cmdSaveDoc = nullptr;
    QToolButton* m_cmdRecentSim = nullptr;
    QToolButton* m_cmdSaveDocAs = nullptr; // the menu with Save Simulation As
    QAction* m_actSaveDocAs = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdQuit = nullptr;
    QPushButton* m_cmdAbout = nullptr;

    QLabel* m_lblSummary = nullptr;
    QFrame* m_strip = nullptr;    // the summary and the figures, under the groups
    int m_screenWidth = 0;        // of the screen arranged for, 0 when not known
    QWidget* m_figures = nullptr; // the figures beside the summary
    std::array<QLabel*, 4> m_lblFigure{};
    QDoubleSpinBox* m_txtDilution = nullptr;
    QLabel* m_imgPoint = nullptr;
    std::array<QLabel*, 3> m_imgCheck{};
};
