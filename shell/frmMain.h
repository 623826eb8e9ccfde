// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: leads the user through one simulation (identify it, choose the chemical,
// choose the plant, give the inflow, compute), then opens the views, the export and the
// printed report. Every other window is opened modally from its buttons.

#include "Outcome.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>

class QGridLayout;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QPushButton;
struct AppContext;

// How the main window opens the windows of its buttons; an opener left empty does nothing.
// The window fills simID, chemInflow and askSavePath with its own defaults when they are empty.
struct MainWindowOpeners {
    std::function<bool(QWidget*parent)> simID, chemInflow, chemProp, treatProp; // true = OK
    std::function<void(QWidget*parent)> chemParam, treatParam, results, diagrams, charts, printSim,
        uncertainty;
    // The screening window; true when it made one of its pairs the current simulation's chemical
    // and plant.
    std::function<bool(QWidget* parent)> screening;
    std::function<QString(QWidget* parent, const QString& proposedPath)>
        askSavePath; // "" = cancelled
    // Writes the simulation file, as UTF-8 when utf8 is set, otherwise in Windows-1252.
    std::function<BasicOutcome<QString>(const QString& path, bool utf8)> saveSimulation;
    // The characters of the simulation that a Windows-1252 file cannot hold, separated by
    // blanks; empty when none.
    std::function<QString()> simulationFileOutside1252;
    QString databasePath; // the open model database, never written over by Save To File
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(AppContext& context, MainWindowOpeners openers = {},
                     QWidget* parent = nullptr);

    MainWindowOpeners& openers() { return m_openers; }

    // Places the groups for a desktop size such as "1024x768"; other sizes keep the design
    // arrangement.
    void arrangeForScreen(const QString& resolution);

protected:
    // Enter and Return press the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    // The window stays maximised: a restore by the window manager maximises it again.
    void changeEvent(QEvent* event) override;

    // The chemical and the plant were taken into the simulation from elsewhere than their
    // dialogs (the screening window): the steps and marks change as after OK in both dialogs.
    void chemicalAndPlantChosen();
    // Shows under the steps what the simulation now holds: its ID, the chemical and the plant
    // (marked "not in database" when they differ from their stored rows) and the inflow.
    void showSimulationSummary();

private:
    QLabel* makeMark(const QString& objectName);
    void buildLayout();

    void disableOutputs();
    void enableOutputs();
    // An input step: outputs off, open the dialog, on OK mark the step and enable the next one.
    void runStep(const std::function<bool(QWidget*)>& opener, QLabel* mark, QPushButton* next);
    void runView(const std::function<void(QWidget*)>& opener, QPushButton* focusAfter);
    void compute();
    void newSimulation();
    void saveToFile();
    void screening();
    void quit();
    void about();

    bool openSimID(QWidget* parent);
    bool openChemInflow(QWidget* parent);
    QString askSavePath(QWidget* parent, const QString& proposedPath);

    AppContext& m_context;
    MainWindowOpeners m_openers;
    bool m_simIdOpensEmpty = false; // first Simulation ID dialog after New Simulation

    QGroupBox* m_frameInput = nullptr;
    QGroupBox* m_frameOutput = nullptr;
    QGroupBox* m_frameCalcs = nullptr;
    QGroupBox* m_frameSimTools = nullptr;
    QGroupBox* m_frameProgTools = nullptr;
    QGridLayout* m_grid = nullptr;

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
    QPushButton* m_cmdCalcs = nullptr;
    QPushButton* m_cmdNewSim = nullptr;
    QPushButton* m_cmdPrintSim = nullptr;
    QPushButton* m_cmdSaveSim = nullptr;
    QPushButton* m_cmdScreening = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdQuit = nullptr;
    QPushButton* m_cmdAbout = nullptr;

    QLabel* m_lblSummary = nullptr;
    QLabel* m_imgPoint = nullptr;
    std::array<QLabel*, 3> m_imgCheck{};
};
