// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmMain.h"

#include "core/AssessmentText.h"
#include "core/NumberText.h"
#include "core/modFileWriter.h"
#include "core/modGeneral.h"
#include "model/modFendraCalcs.h"
#include "model/modRecordCheck.h"
#include "shell/AppContext.h"
#include "shell/CheckedSave.h"
#include "shell/DilutionBox.h"
#include "shell/FileChoice.h"
#include "shell/Screen.h"
#include "shell/TabChain.h"
#include "shell/UiBuilders.h"
#include "shell/frmAbout.h"
#include "shell/frmChemInflow.h"
#include "shell/frmSimID.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int MarkSize = 32;
// The most result differences an opened document lists; the rest are counted.
constexpr int ListedDifferences = 10;

// A document's path: ".fendra" in any letter case counts as the extension; any other name has it
// added.
// Save Simulation As.
const QKeySequence SaveAsKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_S);

// A document's path: ".fendra" in any letter case counts as the extension; any other name has it
// added.
QString withDocumentSuffix(const QString& path)
{
    // The test is on the end of the whole path, so "run.FENDRA" stays as it is, while "run.txt"
    // becomes "run.txt.fendra" and keeps its first extension.
    const QString suffix = QLatin1Char('.') + QLatin1String(modSimDocument::Suffix);
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

// Spacing between the groups, the least size of the buttons and the text size (relative to the
// application's) for one desktop size. The design arrangement fits a 640 by 480 desktop.
struct Arrangement {
    // Compared as text with the string passed to arrangeForScreen(), so the spelling must match
    // exactly, without spaces around the x.
    const char* resolution;
    // Used in full between columns and halved between rows.
    int spacing;
    // A minimum and not a fixed width: 0 lets a button take the width its caption needs. The
    // Compute button gets two thirds of it.
    int buttonWidth;
    int buttonHeight;
    double textScale;
    bool compactTools; // the tool groups' buttons close together, so the column fits 480 pixels
};

// The smallest two leave room for the status line, which is there from the start.
constexpr Arrangement DesignArrangement{"", 4, 0, 19, 0.85, true};
constexpr std::array<Arrangement, 4> ScreenArrangements = {{
    {"800x600", 8, 0, 27, 1.0, true},
    {"1024x768", 20, 190, 34, 1.0, false},
    {"1152x864", 28, 200, 38, 1.1, false},
    {"1280x1024", 36, 220, 42, 1.2, false},
}};

} // namespace

frmMain::frmMain(AppContext& context, MainWindowOpeners openers, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_openers(std::move(openers)),
      m_session(m_openers.settingsFile)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmMain"));

    modGeneral::SetUnitSigns(context.state.General);

    setWindowIcon(Ui::picture(context.imagePath(QStringLiteral("Fendrav2.ico"))));
    setWindowTitle(tr("Fendra Model"));
    setAcceptDrops(true);

    if (!m_openers.simID)
        m_openers.simID = [this](QWidget* p) { return openSimID(p); };
    if (!m_openers.chemInflow)
        m_openers.chemInflow = [this](QWidget* p) { return openChemInflow(p); };
    if (!m_openers.askSavePath)
        m_openers.askSavePath = [this](QWidget* p, const QString& proposed) {
            return askSavePath(p, proposed);
        };
    if (!m_openers.askOpenPath)
        m_openers.askOpenPath = [this](QWidget* p, const QString& folder) {
            return askOpenPath(p, folder);
        };
    if (!m_openers.askDocumentPath)
        m_openers.askDocumentPath = [this](QWidget* p, const QString& proposed) {
            return askDocumentPath(p, proposed);
        };
    // A new simulation has nothing unsaved until its inputs change.
    m_session.startNew(context.state);

    buildLayout();
    // A build without the analysis windows shows no button that would open nothing.
    m_cmdUncertainty->setVisible(static_cast<bool>(m_openers.uncertainty));
    m_cmdScreening->setVisible(static_cast<bool>(m_openers.screening));
    m_cmdCompare->setVisible(static_cast<bool>(m_openers.compare));
    m_cmdCompareTools->setVisible(static_cast<bool>(m_openers.compare));
    m_cmdMeasurements->setVisible(static_cast<bool>(m_openers.measurements));
    m_cmdDatabase->setVisible(static_cast<bool>(m_openers.database));
    arrangeForScreen(Screen::ScreenResolutionText());

    m_cmdChemProp->setEnabled(false);
    m_cmdTreatProp->setEnabled(false);
    m_cmdChemInflow->setEnabled(false);
    m_cmdCompute->setEnabled(false);
    disableOutputs();

    m_imgPoint->setPixmap(
        Ui::picture(context.imagePath(QStringLiteral("Point.ico"))).pixmap(MarkSize));
    const QPixmap check =
        Ui::picture(context.imagePath(QStringLiteral("Check.ico"))).pixmap(MarkSize);
    for (QLabel* mark : m_imgCheck) {
        mark->setPixmap(check);
        mark->hide();
    }
    showSimulationSummary();
    fillRecentMenu();
    updateTitle();
    m_cmdSimID->setFocus();
    QApplication::restoreOverrideCursor();
}

// Makes a square label for a step's picture. Hiding it later leaves its space reserved, so showing
// or hiding a mark moves nothing.
QLabel* frmMain::makeMark(const QString& objectName)
{
    auto* mark = new QLabel(this);
    mark->setObjectName(objectName);
    mark->setFixedSize(MarkSize, MarkSize);
    mark->setAlignment(Qt::AlignCenter);
    QSizePolicy policy = mark->sizePolicy();
    policy.setRetainSizeWhenHidden(true); // the buttons keep their places
    mark->setSizePolicy(policy);
    return mark;
}

void frmMain::buildLayout()
{
    makeButtons();
    m_frameInput = makeInputGroup();
    m_frameOutput = makeOutputGroup();
    makeToolGroups();

    auto* central = new QWidget(this);
    auto* outer = new QGridLayout(central);
    m_grid = new QGridLayout;
    m_grid->addWidget(m_frameInput, 0, 0, 3, 1, Qt::AlignVCenter);
    m_grid->addWidget(m_cmdCompute, 0, 1, 3, 1, Qt::AlignVCenter);
    m_grid->addWidget(m_frameOutput, 0, 2, 3, 1, Qt::AlignVCenter);
    m_grid->addWidget(m_frameCalcs, 0, 3);
    m_grid->addWidget(m_frameSimTools, 1, 3);
    m_grid->addWidget(m_frameProgTools, 2, 3);
    auto* column = new QVBoxLayout;
    // The groups keep their own width when the strip under them is wider.
    auto* groups = new QHBoxLayout;
    groups->addStretch();
    groups->addLayout(m_grid);
    groups->addStretch();
    column->addLayout(groups);
    m_strip = makeSummaryStrip();
    column->addWidget(m_strip);
    outer->addLayout(column, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    setCentralWidget(central);
    // The status line is there from the start, so its first message does not move the groups.
    statusBar()->setSizeGripEnabled(false);

    // Tab follows the layout: the steps, Compute, the views, the tool column from top to bottom,
    // then the dilution in the strip below.
    Ui::setTabChain(this, {QStringLiteral("cmdSimID"),        QStringLiteral("cmdChemProp"),
                           QStringLiteral("cmdTreatProp"),    QStringLiteral("cmdChemInflow"),
                           QStringLiteral("cmdCompute"),      QStringLiteral("cmdChemParam"),
                           QStringLiteral("cmdTreatParam"),   QStringLiteral("cmdResults"),
                           QStringLiteral("cmdDiagrams"),     QStringLiteral("cmdCharts"),
                           QStringLiteral("cmdUncertainty"),  QStringLiteral("cmdCompare"),
                           QStringLiteral("cmdCalcs"),        QStringLiteral("cmdNewSim"),
                           QStringLiteral("cmdOpenSim"),      QStringLiteral("cmdRecentSim"),
                           QStringLiteral("cmdSaveDoc"),      QStringLiteral("cmdSaveDocAs"),
                           QStringLiteral("cmdPrintSim"),     QStringLiteral("cmdSaveSim"),
                           QStringLiteral("cmdScreening"),    QStringLiteral("cmdCompareTools"),
                           QStringLiteral("cmdMeasurements"), QStringLiteral("cmdDatabase"),
                           QStringLiteral("cmdHelp"),         QStringLiteral("cmdQuit"),
                           QStringLiteral("cmdAbout"),        QStringLiteral("txtDilution")});

    connectButtons();
}

// The buttons of the steps, the views and the tools, and the marks beside the steps.
void frmMain::makeButtons()
{
    m_cmdSimID = Ui::makeButton(QStringLiteral("cmdSimID"), tr("Simulation ID"), this);
    m_cmdChemProp = Ui::makeButton(QStringLiteral("cmdChemProp"), tr("Chemical Properties"), this);
    m_cmdTreatProp =
        Ui::makeButton(QStringLiteral("cmdTreatProp"), tr("Treatment Plant Properties"), this);
    m_cmdChemInflow = Ui::makeButton(QStringLiteral("cmdChemInflow"), tr("Chemical Inflow"), this);
    m_cmdCompute = Ui::makeButton(QStringLiteral("cmdCompute"), tr("Compute   -->"), this);
    m_cmdChemParam =
        Ui::makeButton(QStringLiteral("cmdChemParam"), tr("Chemical Parameters"), this);
    m_cmdTreatParam =
        Ui::makeButton(QStringLiteral("cmdTreatParam"), tr("Treatment Plant Parameters"), this);
    m_cmdResults = Ui::makeButton(QStringLiteral("cmdResults"), tr("Results"), this);
    m_cmdDiagrams = Ui::makeButton(QStringLiteral("cmdDiagrams"), tr("Diagrams"), this);
    m_cmdCharts = Ui::makeButton(QStringLiteral("cmdCharts"), tr("Charts"), this);
    m_cmdUncertainty =
        Ui::makeButton(QStringLiteral("cmdUncertainty"), tr("&Uncertainty\u2026"), this);
    m_cmdScreening = Ui::makeButton(QStringLiteral("cmdScreening"), tr("Sc&reening\u2026"), this);
    // Compare: in MODEL OUTPUT once a simulation is computed, and in Simulation Tools always, so
    // that saved documents can be compared before anything is computed.
    m_cmdCompare = Ui::makeButton(QStringLiteral("cmdCompare"), tr("Co&mpare\u2026"), this);
    m_cmdCompareTools =
        Ui::makeButton(QStringLiteral("cmdCompareTools"), tr("Compare Simula&tions\u2026"), this);
    m_cmdMeasurements =
        Ui::makeButton(QStringLiteral("cmdMeasurements"), tr("M&easurements\u2026"), this);
    m_cmdDatabase = Ui::makeButton(QStringLiteral("cmdDatabase"), tr("Data&base\u2026"), this);
    m_cmdCalcs = Ui::makeButton(QStringLiteral("cmdCalcs"), tr("&Display"), this);
    m_cmdNewSim = Ui::makeButton(QStringLiteral("cmdNewSim"), tr("&New Simulation"), this);
    m_cmdPrintSim = Ui::makeButton(QStringLiteral("cmdPrintSim"), tr("&Print Simulation"), this);
    m_cmdSaveSim = Ui::makeButton(QStringLiteral("cmdSaveSim"), tr("&Save To File"), this);
    m_cmdOpenSim = Ui::makeButton(QStringLiteral("cmdOpenSim"), tr("&Open Simulation\u2026"), this);
    // Save Simulation writes the open document without asking (Ctrl+S); the menu beside it
    // holds Save Simulation As, which asks for a name (Ctrl+Shift+S).
    m_cmdSaveDoc = Ui::makeButton(QStringLiteral("cmdSaveDoc"), tr("Sa&ve Simulation"), this);
    m_cmdSaveDocAs = new QToolButton(this);
    m_cmdSaveDocAs->setObjectName(QStringLiteral("cmdSaveDocAs"));
    m_cmdSaveDocAs->setArrowType(Qt::DownArrow);
    m_cmdSaveDocAs->setPopupMode(QToolButton::InstantPopup);
    m_cmdSaveDocAs->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_cmdSaveDocAs->setToolTip(tr("Save Simulation As\u2026 (Ctrl+Shift+S)"));
    m_cmdSaveDocAs->setAccessibleName(tr("Save Simulation As\u2026"));
    m_cmdSaveDocAs->setMenu(new QMenu(m_cmdSaveDocAs));
    // The menu names the keys; the window's own shortcut acts on them, also while it is closed.
    m_actSaveDocAs =
        m_cmdSaveDocAs->menu()->addAction(tr("Save Simulation &As\u2026") + QLatin1Char('\t') +
                                          SaveAsKeys.toString(QKeySequence::NativeText));
    m_actSaveDocAs->setObjectName(QStringLiteral("actSaveDocAs"));
    m_cmdSaveDocAs->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The recently opened documents, as a menu beside Open Simulation.
    m_cmdRecentSim = new QToolButton(this);
    m_cmdRecentSim->setObjectName(QStringLiteral("cmdRecentSim"));
    m_cmdRecentSim->setArrowType(Qt::DownArrow);
    m_cmdRecentSim->setPopupMode(QToolButton::InstantPopup);
    // The arrow says that a menu opens; the style's second, smaller arrow is left out.
    m_cmdRecentSim->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_cmdRecentSim->setToolTip(tr("Recent simulations"));
    m_cmdRecentSim->setAccessibleName(tr("Recent simulations"));
    m_cmdRecentSim->setMenu(new QMenu(m_cmdRecentSim));
    m_cmdRecentSim->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), tr("&Help"), this);
    m_cmdQuit = Ui::makeButton(QStringLiteral("cmdQuit"), tr("&Quit"), this);
    m_cmdAbout = Ui::makeButton(QStringLiteral("cmdAbout"), tr("&About ..."), this);

    m_imgPoint = makeMark(QStringLiteral("imgPoint"));
    for (int i = 0; i < 3; ++i)
        m_imgCheck[i] = makeMark(QStringLiteral("imgCheck(%1)").arg(i));
}

// MODEL INPUT: the four steps, each with its mark.
QGroupBox* frmMain::makeInputGroup()
{
    auto* group = new QGroupBox(tr("MODEL INPUT"), this);
    group->setObjectName(QStringLiteral("frameInput"));
    auto* input = new QGridLayout(group);
    const std::array<QPushButton*, 4> steps = {m_cmdSimID, m_cmdChemProp, m_cmdTreatProp,
                                               m_cmdChemInflow};
    const std::array<QLabel*, 4> marks = {m_imgPoint, m_imgCheck[0], m_imgCheck[1], m_imgCheck[2]};
    for (int i = 0; i < 4; ++i) {
        input->addWidget(marks[i], i, 0);
        input->addWidget(steps[i], i, 1);
    }
    return group;
}

// MODEL OUTPUT: the views of a computed simulation.
QGroupBox* frmMain::makeOutputGroup()
{
    auto* group = new QGroupBox(tr("MODEL OUTPUT"), this);
    group->setObjectName(QStringLiteral("frameOutput"));
    auto* output = new QVBoxLayout(group);
    for (QPushButton* b : {m_cmdChemParam, m_cmdTreatParam, m_cmdResults, m_cmdDiagrams,
                           m_cmdCharts, m_cmdUncertainty, m_cmdCompare})
        output->addWidget(b);
    return group;
}

// Calculations, Simulation Tools (Open Simulation with its menu of recent documents beside it)
// and Program Tools.
void frmMain::makeToolGroups()
{
    auto makeTools = [this](const QString& name, const QString& caption,
                            std::initializer_list<QWidget*> buttons) {
        auto* group = new QGroupBox(caption, this);
        group->setObjectName(name);
        auto* layout = new QVBoxLayout(group);
        for (QWidget* b : buttons)
            layout->addWidget(b);
        return group;
    };
    auto* openRow = new QWidget(this);
    openRow->setObjectName(QStringLiteral("openRow"));
    auto* open = new QHBoxLayout(openRow);
    open->setContentsMargins(0, 0, 0, 0);
    open->setSpacing(2);
    open->addWidget(m_cmdOpenSim, 1);
    open->addWidget(m_cmdRecentSim);
    auto* saveRow = new QWidget(this);
    saveRow->setObjectName(QStringLiteral("saveRow"));
    auto* save = new QHBoxLayout(saveRow);
    save->setContentsMargins(0, 0, 0, 0);
    save->setSpacing(2);
    save->addWidget(m_cmdSaveDoc, 1);
    save->addWidget(m_cmdSaveDocAs);
    m_frameCalcs = makeTools(QStringLiteral("frameCalcs"), tr("Calculations"), {m_cmdCalcs});
    m_toolMargins = m_frameCalcs->layout()->contentsMargins();
    m_frameSimTools =
        makeTools(QStringLiteral("frameSimTools"), tr("Simulation Tools"),
                  {m_cmdNewSim, openRow, saveRow, m_cmdPrintSim, m_cmdSaveSim, m_cmdScreening,
                   m_cmdCompareTools, m_cmdMeasurements, m_cmdDatabase});
    m_frameProgTools = makeTools(QStringLiteral("frameProgTools"), tr("Program Tools"),
                                 {m_cmdHelp, m_cmdQuit, m_cmdAbout});
}

QFrame* frmMain::makeSummaryStrip()
{
    // Under the groups, one framed strip: what the simulation holds, and beside it the figures
    // an assessment reports, with the dilution they use.
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("frameSummary"));
    strip->setFrameShape(QFrame::StyledPanel);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 2, 4, 2);
    m_lblSummary = new QLabel(strip);
    m_lblSummary->setObjectName(QStringLiteral("lblSummary"));
    m_lblSummary->setTextFormat(Qt::PlainText);
    m_lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stripLayout->addWidget(m_lblSummary, 1);
    auto* line = new QFrame(strip);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    stripLayout->addWidget(line);
    stripLayout->addWidget(makeFigures(strip));
    return strip;
}

QWidget* frmMain::makeFigures(QWidget* strip)
{
    m_figures = new QWidget(strip);
    m_figures->setObjectName(QStringLiteral("figures"));
    auto* figures = new QGridLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setVerticalSpacing(0);
    // Short captions keep the strip within a small screen; their tooltips say the whole.
    const std::vector<AssessmentText::Row> captions =
        AssessmentText::Rows(modAssessment::Figures{});
    const std::array<QString, 4> shortCaptions = {tr("Effluent:"), tr("Sludge solids:"),
                                                  tr("Sludge and liquor:"), tr("Receiving water:")};
    const int receiving = int(shortCaptions.size()) - 1;
    // Three lines: the effluent, the two sludge figures side by side (on the solids, then with
    // the liquor), the receiving water with its dilution.
    const std::array<std::pair<int, int>, 4> places = {std::pair{0, 0}, std::pair{1, 0},
                                                       std::pair{1, 2}, std::pair{2, 0}};
    for (int i = 0; i <= receiving; ++i) {
        auto* caption = new QLabel(shortCaptions[std::size_t(i)], m_figures);
        m_lblFigure[i] = new QLabel(m_figures);
        m_lblFigure[i]->setObjectName(QStringLiteral("lblFigure(%1)").arg(i));
        m_lblFigure[i]->setTextFormat(Qt::PlainText);
        m_lblFigure[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (i < receiving) {
            caption->setToolTip(captions[std::size_t(i)].caption);
            m_lblFigure[i]->setToolTip(captions[std::size_t(i)].caption);
        }
        const auto [row, column] = places[std::size_t(i)];
        figures->addWidget(caption, row, column);
        figures->addWidget(m_lblFigure[i], row, column + 1);
    }
    // The dilution is typed beside the receiving water's figure, which it divides.
    auto* dilutionLabel = new QLabel(tr("at di&lution"), m_figures);
    m_txtDilution =
        new DilutionBox(QStringLiteral("txtDilution"), m_context.state.Dilution, m_figures);
    dilutionLabel->setBuddy(m_txtDilution);
    figures->addWidget(dilutionLabel, places[std::size_t(receiving)].first, 2);
    figures->addWidget(m_txtDilution, places[std::size_t(receiving)].first, 3);
    figures->setColumnStretch(1, 1);
    return m_figures;
}

void frmMain::connectButtons()
{
    connect(m_cmdSimID, &QPushButton::clicked, this,
            [this] { runStep(m_openers.simID, m_imgPoint, m_cmdChemProp); });
    connect(m_cmdChemProp, &QPushButton::clicked, this,
            [this] { runStep(m_openers.chemProp, m_imgCheck[0], m_cmdTreatProp); });
    connect(m_cmdTreatProp, &QPushButton::clicked, this,
            [this] { runStep(m_openers.treatProp, m_imgCheck[1], m_cmdChemInflow); });
    connect(m_cmdChemInflow, &QPushButton::clicked, this,
            [this] { runStep(m_openers.chemInflow, m_imgCheck[2], m_cmdCompute); });
    connect(m_cmdCompute, &QPushButton::clicked, this, &frmMain::compute);
    connect(m_txtDilution, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        m_context.state.Dilution = static_cast<float>(value);
        showFigures();
        updateTitle();
    });
    connect(m_cmdChemParam, &QPushButton::clicked, this,
            [this] { runView(m_openers.chemParam, m_cmdTreatParam); });
    connect(m_cmdTreatParam, &QPushButton::clicked, this,
            [this] { runView(m_openers.treatParam, m_cmdResults); });
    connect(m_cmdResults, &QPushButton::clicked, this,
            [this] { runView(m_openers.results, m_cmdDiagrams); });
    connect(m_cmdDiagrams, &QPushButton::clicked, this,
            [this] { runView(m_openers.diagrams, m_cmdCharts); });
    connect(m_cmdCharts, &QPushButton::clicked, this,
            [this] { runView(m_openers.charts, m_cmdCalcs); });
    connect(m_cmdUncertainty, &QPushButton::clicked, this,
            [this] { runView(m_openers.uncertainty, m_cmdCalcs); });
    connect(m_cmdScreening, &QPushButton::clicked, this, &frmMain::screening);
    connect(m_cmdCompare, &QPushButton::clicked, this, [this] { compare(m_cmdCompare); });
    connect(m_cmdCompareTools, &QPushButton::clicked, this, [this] { compare(m_cmdCompareTools); });
    connect(m_cmdMeasurements, &QPushButton::clicked, this, [this] {
        if (m_openers.measurements)
            m_openers.measurements(this);
        m_cmdMeasurements->setFocus();
    });
    connect(m_cmdDatabase, &QPushButton::clicked, this, &frmMain::database);
    connect(m_cmdPrintSim, &QPushButton::clicked, this,
            [this] { runView(m_openers.printSim, m_cmdSaveSim); });
    connect(m_cmdCalcs, &QPushButton::clicked, this, [this] { m_context.help(20, this); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] { m_context.help(10, this); });
    connect(m_cmdNewSim, &QPushButton::clicked, this, &frmMain::newSimulation);
    connect(m_cmdSaveSim, &QPushButton::clicked, this, &frmMain::saveToFile);
    connect(m_cmdOpenSim, &QPushButton::clicked, this, &frmMain::openSimulation);
    connect(m_cmdSaveDoc, &QPushButton::clicked, this, &frmMain::saveDocument);
    connect(m_actSaveDocAs, &QAction::triggered, this, [this] {
        if (m_cmdSaveDoc->isEnabled())
            saveDocumentAs();
    });
    connect(m_cmdRecentSim->menu(), &QMenu::aboutToShow, this, &frmMain::fillRecentMenu);
    // Ctrl+O and Ctrl+S act while the main window is the active window; a disabled button
    // ignores its click.
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, m_cmdOpenSim,
            &QPushButton::click);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, m_cmdSaveDoc,
            &QPushButton::click);
    connect(new QShortcut(SaveAsKeys, this), &QShortcut::activated, m_actSaveDocAs,
            &QAction::trigger);
    connect(m_cmdQuit, &QPushButton::clicked, this, &frmMain::quit);
    connect(m_cmdAbout, &QPushButton::clicked, this, &frmMain::about);
}

void frmMain::arrangeForScreen(const QString& resolution)
{
    // "1366x768": the width the summary strip may take.
    m_screenWidth = resolution.section(QLatin1Char('x'), 0, 0).toInt();
    Arrangement chosen = DesignArrangement;
    for (const Arrangement& a : ScreenArrangements) {
        if (resolution == QLatin1String(a.resolution))
            chosen = a;
    }
    QFont font = QApplication::font(this);
    font.setPointSizeF(font.pointSizeF() * chosen.textScale);
    centralWidget()->setFont(font);
    statusBar()->setFont(font);
    m_grid->setHorizontalSpacing(chosen.spacing);
    m_grid->setVerticalSpacing(chosen.spacing / 2);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setMinimumWidth(b == m_cmdCompute ? chosen.buttonWidth * 2 / 3 : chosen.buttonWidth);
        b->setMinimumHeight(chosen.buttonHeight);
    }
    // Open Simulation and its menu button share the width of one button.
    const int arrowWidth = std::max(chosen.buttonHeight * 3 / 4, 20);
    for (QToolButton* arrow : {m_cmdRecentSim, m_cmdSaveDocAs}) {
        arrow->setFixedWidth(arrowWidth);
        arrow->setMinimumHeight(chosen.buttonHeight);
    }
    m_cmdOpenSim->setMinimumWidth(std::max(0, chosen.buttonWidth - arrowWidth - 2));
    m_cmdSaveDoc->setMinimumWidth(std::max(0, chosen.buttonWidth - arrowWidth - 2));
    for (QGroupBox* group : {m_frameCalcs, m_frameSimTools, m_frameProgTools}) {
        QLayout* layout = group->layout();
        layout->setSpacing(chosen.compactTools ? 2 : -1);
        layout->setContentsMargins(chosen.compactTools
                                       ? QMargins(m_toolMargins.left(), 2, m_toolMargins.right(), 2)
                                       : m_toolMargins);
    }
    // The strip's width follows the groups' new size.
    if (m_lblSummary != nullptr)
        showSimulationSummary();
}

// Makes Enter press the focused button, which a main window does not do by itself as a dialog
// does. Together with the focus moves in runStep() and runView() this lets the keyboard alone
// carry the user through the steps. Other keys and combinations go to the base class.
void frmMain::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter key of the number pad carries KeypadModifier, which is masked out so that both
    // keys count; Shift, Ctrl or Alt still rule the shortcut out.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button != nullptr && button->isEnabled() && isAncestorOf(button)) {
            button->click();
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

// Sends a window that returns to its normal size back to the maximised state, so it is in effect
// either maximised, full screen or minimised. Changes before the window is shown are ignored.
void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isVisible())
        return;
    const Qt::WindowStates state = windowState();
    // The call waits for the event loop so that the present state change is finished first. The
    // state is tested again then, as the window may have been hidden or minimised meanwhile. The
    // change this causes carries the maximised flag and so does not start another round.
    if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !(windowState() & Qt::WindowMinimized))
                showMaximized();
        });
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (!m_quitConfirmed && !mayExitWithChanges()) {
        event->ignore();
        return;
    }
    m_quitConfirmed = false;
    QMainWindow::closeEvent(event);
}

bool frmMain::mayExitWithChanges()
{
    if (!changedSinceSaved())
        return true;
    // A simulation whose steps are not all done cannot be computed, so not saved either: the
    // question is only whether to let the changes go.
    if (!m_cmdSaveDoc->isEnabled() && !m_cmdCompute->isEnabled())
        return m_context.messages.show(
                   tr("Program Exit"),
                   tr("The simulation has changed since it was last saved; the changes will be "
                      "lost.\r\nDo you wish to exit the Fendra Program?"),
                   StyleCodeQuestion, this) == AnswerOK;
    switch (m_context.messages.show(
        tr("Program Exit"),
        tr("The simulation has changed since it was last saved.\r\nDo you want to save the "
           "changes before you exit the Fendra Program?"),
        StyleCodeSaveChanges, this)) {
    case AnswerSave:
        // The document holds the results: a simulation changed since its last Compute is
        // computed first. A computation that cannot finish, or a cancelled or failed save, keeps
        // the program open.
        if (!m_cmdSaveDoc->isEnabled() && !compute())
            return false;
        return saveDocument();
    case AnswerDiscard:
        return true;
    default:
        return false;
    }
}

void frmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedDocument(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event)
{
    const QString path = droppedDocument(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    if (mayDropChanges(tr("Open Simulation"), tr("Open another simulation?")))
        openDocument(path);
}

QString frmMain::droppedDocument(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    return path.endsWith(QLatin1Char('.') + QLatin1String(modSimDocument::Suffix),
                         Qt::CaseInsensitive)
               ? path
               : QString();
}

bool frmMain::openDocumentArgument(const QString& argument)
{
    return openDocument(QFileInfo(argument).absoluteFilePath());
}

void frmMain::disableOutputs()
{
    m_frameOutput->setEnabled(false);
    for (QPushButton* b :
         {m_cmdChemParam, m_cmdTreatParam, m_cmdResults, m_cmdDiagrams, m_cmdCharts,
          m_cmdUncertainty, m_cmdCompare, m_cmdPrintSim, m_cmdSaveSim, m_cmdSaveDoc})
        b->setEnabled(false);
    m_cmdSaveDocAs->setEnabled(false);
    showFigures();
    updateTitle();
}

void frmMain::enableOutputs()
{
    m_frameOutput->setEnabled(true);
    for (QPushButton* b :
         {m_cmdChemParam, m_cmdTreatParam, m_cmdResults, m_cmdDiagrams, m_cmdCharts,
          m_cmdUncertainty, m_cmdCompare, m_cmdPrintSim, m_cmdSaveSim, m_cmdSaveDoc})
        b->setEnabled(true);
    m_cmdSaveDocAs->setEnabled(true);
    showFigures();
    updateTitle();
}

// Shared by the four input steps. A cancelled dialog leaves the mark and the next button as they
// were, but the outputs stay closed until the simulation is computed again.
void frmMain::runStep(const std::function<bool(QWidget*)>& opener, QLabel* mark, QPushButton* next)
{
    // The results no longer match the inputs once an input dialog opens.
    disableOutputs();
    if (!opener || !opener(this))
        return;
    updateTitle();
    // The first step's mark is visible from the start, so it changes its picture from pointer to
    // check; the others carry the check already and merely appear.
    if (mark == m_imgPoint)
        m_imgPoint->setPixmap(m_imgCheck[0]->pixmap());
    else
        mark->show();
    // Buttons further along are not touched, so when an earlier step is repeated the later ones
    // keep the state they had.
    next->setEnabled(true);
    next->setFocus();
    showSimulationSummary();
}

void frmMain::showSimulationSummary()
{
    const SimulationState& s = m_context.state;
    const QFontMetrics metrics(m_lblSummary->font());
    // Names are shortened in the middle to the width of the steps, so a 255-character name
    // keeps the window within a small screen; the tooltip holds them whole.
    // The figures take their own width beside the summary.
    // Where the screen has room beside the groups, the strip is wider than they are, so that a
    // name with its mark " (changed, not saved)" is not cut to a few letters by the figures. It
    // keeps that width from the start, so that nothing moves when the names or marks come.
    const int groups = m_grid->sizeHint().width();
    int strip = groups;
    const int screenWidth = m_screenWidth > 0     ? m_screenWidth
                            : screen() != nullptr ? screen()->availableGeometry().width()
                                                  : 0;
    if (screenWidth > 0)
        strip = std::max(groups, std::min(screenWidth - 48, groups + 120));
    m_strip->setMinimumWidth(strip);
    const int width = std::max(160, strip - m_figures->sizeHint().width() -
                                        metrics.horizontalAdvance(tr("Chemical: ")) - 24);
    // An entry that differs from its stored row says it was changed; one without a row of its
    // name (or when the table cannot be asked) says it is not in the database.
    using modSimDocument::StoredState;
    modSimDocument::Sources now;
    if ((!s.General.ChemicalStored || !s.General.PlantStored) && m_openers.documentSources)
        now = m_openers.documentSources();
    QStringList lines, whole;
    auto add = [&](const QString& caption, bool done, const std::string& name, bool stored,
                   StoredState state) {
        const QString text = Ui::qs(name);
        const QString mark = stored                                    ? QString()
                             : state == StoredState::DiffersFromStored ? tr(" (changed, not saved)")
                                                                       : tr(" (not in database)");
        if (!done || text.isEmpty()) {
            lines << caption + tr("not chosen yet");
            return;
        }
        lines << caption +
                     metrics.elidedText(text, Qt::ElideMiddle,
                                        width - metrics.horizontalAdvance(mark)) +
                     mark;
        whole << caption + text + mark;
    };
    add(tr("Chemical: "), !m_imgCheck[0]->isHidden(), s.Chemical.Name, s.General.ChemicalStored,
        now.chemical);
    add(tr("Plant: "), !m_imgCheck[1]->isHidden(), s.Plant.Name, s.General.PlantStored, now.plant);
    // The identifier and the inflow share a line, so the summary takes three.
    const QString inflow = m_imgCheck[2]->isHidden()
                               ? tr("not chosen yet")
                               : NumberText::FormatForDisplay(s.Totals.InflowChemConc_gm3) +
                                     QStringLiteral(" g/m") + Ui::qs(s.General.CubedSign);
    const QString id = s.General.SimID.empty() ? tr("none yet") : Ui::qs(s.General.SimID);
    const QString inflowText = tr("     Inflow: ") + inflow;
    lines.prepend(
        tr("Simulation ID: ") +
        metrics.elidedText(id, Qt::ElideMiddle, width - metrics.horizontalAdvance(inflowText)) +
        inflowText);
    m_lblSummary->setText(lines.join(QLatin1Char('\n')));
    m_lblSummary->setToolTip(whole.join(QLatin1Char('\n')));
}

// Brings the dilution box and the three figures in line with the state. It computes afresh at each
// call, so callers need not say what has changed.
void frmMain::showFigures()
{
    const SimulationState& s = m_context.state;
    {
        // Without the blocker setValue() would run the valueChanged handler, which would write the
        // box's rounded value into the state and call this method again.
        const QSignalBlocker quiet(m_txtDilution);
        // Compared as float, the type of the state's value; a direct comparison with the box's
        // double would find a difference in values such as 0.1 that are the same entry.
        if (static_cast<float>(m_txtDilution->value()) != s.Dilution)
            m_txtDilution->setValue(s.Dilution);
    }
    // Results match the inputs exactly while the outputs are open.
    if (!m_cmdResults->isEnabledTo(this)) {
        // isEnabledTo(this) takes account of the button and the group box around it but not of the
        // window, so figures stay when the window as a whole is disabled.
        for (QLabel* value : m_lblFigure)
            value->setText(QStringLiteral("\u2014"));
        return;
    }
    const AssessmentText::Signs signs{modGeneral::UnitSign(s.General.CubedSign, u'\u00B3'),
                                      modGeneral::UnitSign(s.General.MicroSign, u'\u00B5')};
    const std::vector<AssessmentText::Row> rows =
        AssessmentText::Rows(modAssessment::Compute(s.Plant, s.Totals, s.Dilution), signs);
    // Needs at least one row per label, in the order in which buildLayout() placed the captions.
    for (std::size_t i = 0; i < m_lblFigure.size(); ++i)
        m_lblFigure[i]->setText(rows[i].value);
}

// Opens a view that leaves the results valid, so unlike runStep() it does not close the outputs.
// With an empty opener even the focus stays where it is.
void frmMain::runView(const std::function<void(QWidget*)>& opener, QPushButton* focusAfter)
{
    if (!opener)
        return;
    opener(this);
    // The print dialog may have changed the simulation ID and comments.
    updateTitle();
    focusAfter->setFocus();
}

bool frmMain::compute()
{
    SimulationState& s = m_context.state;
    disableOutputs();
    // The records passed the dialogs' entry checks; they are checked again here so that no
    // value that breaks those rules ever reaches the computation, whatever filled the records.
    Result<> checked = modRecordCheck::CheckChemical(s.Chemical);
    if (checked.ok())
        checked = modRecordCheck::CheckPlant(s.Plant);
    const Result<> result = checked
                                ? modFendraCalcs::ComputeSimulation(s.Chemical, s.Plant, s.Totals,
                                                                    s.General.ReadyTestHalfLives)
                                : checked;
    if (!result.ok()) {
        m_context.messages.show(tr("Computation Not Finished"), Ui::qs(result.message()),
                                StyleCodeWarning, this);
        m_cmdCompute->setFocus();
        return false;
    }
    enableOutputs();
    m_cmdChemParam->setFocus();
    showSimulationSummary();

    modGeneral::StampDateAndTime(s.General);
    return true;
}

void frmMain::newSimulation()
{
    const MessageCatalogue& cat = m_context.messages.catalogue();
    if (m_context.messages.show(cat.TitleNewSimulation, cat.MsgNewSimulation, cat.StyleQuestion,
                                this) != AnswerOK) {
        m_cmdNewSim->setFocus();
        return;
    }
    m_cmdSimID->setEnabled(true);
    for (QPushButton* b : {m_cmdChemProp, m_cmdTreatProp, m_cmdChemInflow, m_cmdCompute})
        b->setEnabled(false);
    disableOutputs();
    m_imgPoint->setPixmap(
        Ui::picture(m_context.imagePath(QStringLiteral("Point.ico"))).pixmap(MarkSize));
    for (QLabel* mark : m_imgCheck)
        mark->hide();

    // The dialogs forget their entries; the simulation records keep theirs.
    SimulationState& s = m_context.state;
    frmSimID::Reset(s.Dialogs);
    m_simIdOpensEmpty = true;
    frmChemInflow::Reset(s.Dialogs);
    modGeneral::ForgetChemicalEntry(s);
    modGeneral::ForgetPlantEntry(s);
    showSimulationSummary();
    // The new simulation belongs to no document yet.
    m_session.startNew(s);
    updateTitle();
    m_cmdSimID->setFocus();
}

CheckedSave::File frmMain::simulationFile(const QString& path, bool utf8) const
{
    return {path, QStringLiteral("simulation file"),
            [this, utf8](const QString& to) { return m_openers.saveSimulation(to, utf8); }};
}

void frmMain::saveToFile()
{
    const QString proposed = QDir(FileChoice::startFolder(m_context))
                                 .filePath(FileChoice::proposedName(m_context.state.General.SimID,
                                                                    QStringLiteral("csv")));
    QString path;
    for (;;) {
        const QString chosen =
            m_openers.askSavePath ? m_openers.askSavePath(this, proposed) : QString();
        if (chosen.isEmpty() || !m_openers.saveSimulation)
            return;
        // ".csv" in any letter case is the extension; any other name has it added.
        path = FileChoice::withCsvExtension(chosen);
        // A name that would destroy the model database or is not a file is refused before
        // anything is written, and the user picks another one.
        const QResult<> checked =
            CheckedSave::Check({simulationFile(path)}, {m_openers.databasePath, {}});
        if (checked.ok())
            break;
        m_context.messages.show(tr("Save Simulation Data"), checked.message(), StyleCodeWarning,
                                this);
    }
    FileChoice::rememberFolder(m_context, path);
    // Characters the usual character set cannot hold are never lost in silence: the user
    // chooses UTF-8 for this file or goes back.
    const QString outside =
        m_openers.simulationFileOutside1252 ? m_openers.simulationFileOutside1252() : QString();
    if (!outside.isEmpty() &&
        m_context.messages.show(
            tr("Save Simulation Data"),
            tr("The simulation file is written in the Windows-1252 character set, which cannot "
               "hold these characters of the simulation: %1\r\n\r\nClick OK to write this file "
               "as UTF-8 instead (with a byte-order mark, so that spreadsheets read it as "
               "UTF-8), or Cancel to go back without writing it.")
                .arg(outside),
            StyleCodeQuestion, this) != AnswerOK) {
        m_cmdSaveSim->setFocus();
        return;
    }
    const QResult<> saved =
        CheckedSave::Save(this, {simulationFile(path, !outside.isEmpty())},
                          {m_openers.databasePath, {}}, tr("Simulation data written to %1"));
    if (!saved.ok()) {
        m_context.messages.show(tr("Save Simulation Data"), saved.message(), StyleCodeWarning,
                                this);
        return;
    }
    m_cmdAbout->setFocus();
}

void frmMain::chemicalAndPlantChosen()
{
    // As OK in the chemical dialog, then OK in the plant dialog: the results no longer match,
    // both steps are marked and the inflow step is open; a confirmed inflow keeps its mark.
    disableOutputs();
    // Compute is missing from the list on purpose of the sequence: it keeps its state, so it is
    // open if the inflow was confirmed earlier and otherwise waits for that step.
    for (QPushButton* b : {m_cmdChemProp, m_cmdTreatProp, m_cmdChemInflow})
        b->setEnabled(true);
    m_imgCheck[0]->show();
    m_imgCheck[1]->show();
    showSimulationSummary();
    m_cmdChemInflow->setFocus();
}

// The opener returns true when a chemical and plant were taken over from the screening window;
// false leaves steps, outputs and results as they are.
void frmMain::screening()
{
    if (!m_openers.screening)
        return;
    if (m_openers.screening(this)) {
        // The Simulation ID dialog shows the ID proposed for the new pair.
        m_simIdOpensEmpty = false;
        chemicalAndPlantChosen();
    } else
        m_cmdScreening->setFocus();
}

// Serves two buttons, and the one that was pressed gets the focus back. The enabled state of the
// output button tells the window whether current results can take part.
void frmMain::compare(QPushButton* from)
{
    if (!m_openers.compare)
        return;
    // The current simulation takes part once it is computed, whichever button opened the window.
    m_openers.compare(this, m_cmdCompare->isEnabled());
    from->setFocus();
}

// The stored rows may differ after the database window closes, so the flags behind the "not in
// database" note are determined again before the summary is drawn.
void frmMain::database()
{
    if (!m_openers.database)
        return;
    m_openers.database(this);
    SimulationState& s = m_context.state;
    if (m_openers.documentSources) {
        const modSimDocument::Sources now = m_openers.documentSources();
        // A record whose step is not marked keeps its old flag, since the summary shows no name
        // for it.
        if (!m_imgCheck[0]->isHidden())
            s.General.ChemicalStored = now.chemical == modSimDocument::StoredState::SameAsStored;
        if (!m_imgCheck[1]->isHidden())
            s.General.PlantStored = now.plant == modSimDocument::StoredState::SameAsStored;
    }
    showSimulationSummary();
    m_cmdDatabase->setFocus();
}

void frmMain::quit()
{
    // With unsaved changes the one question is whether to save them; otherwise the usual one.
    if (changedSinceSaved()) {
        if (!mayExitWithChanges())
            return;
    } else if (m_context.messages.show(tr("Program Exit"),
                                       tr("Do you wish to exit the Fendra Program?"),
                                       StyleCodeQuestion, this) != AnswerOK) {
        return;
    }
    m_quitConfirmed = true;
    close();
}

bool frmMain::changedSinceSaved() const
{
    return m_session.changedSinceSaved(m_context.state);
}

void frmMain::updateTitle()
{
    const QString mark = changedSinceSaved() ? QStringLiteral("*") : QString();
    const QString caption = tr("Fendra Model");
    const QString& path = m_session.documentPath();
    setWindowTitle(path.isEmpty()
                       ? caption + mark
                       : QFileInfo(path).fileName() + mark + QStringLiteral(" - ") + caption);
}

// Returns true at once when nothing would be lost, so callers can put it in front of any
// replacement of the state. The caller's question follows the warning on a new line.
bool frmMain::mayDropChanges(const QString& title, const QString& question)
{
    if (!changedSinceSaved())
        return true;
    return m_context.messages.show(
               title,
               tr("The simulation has changed since it was last saved; the changes will be "
                  "lost.\r\n") +
                   question,
               StyleCodeQuestion, this) == AnswerOK;
}

// Brings marks and buttons to where they stand after all four steps were confirmed one by one. The
// outputs are left to compute().
void frmMain::markAllSteps()
{
    m_imgPoint->setPixmap(m_imgCheck[0]->pixmap());
    for (QLabel* mark : m_imgCheck)
        mark->show();
    for (QPushButton* b :
         {m_cmdSimID, m_cmdChemProp, m_cmdTreatProp, m_cmdChemInflow, m_cmdCompute})
        b->setEnabled(true);
}

// The question about unsaved changes comes before the file dialog. openDocument() does not ask, so
// its callers have to, as the recent menu does too.
void frmMain::openSimulation()
{
    const QString title = tr("Open Simulation");
    if (!mayDropChanges(title, tr("Open another simulation?"))) {
        m_cmdOpenSim->setFocus();
        return;
    }
    const QString path = m_openers.askOpenPath
                             ? m_openers.askOpenPath(this, FileChoice::startFolder(m_context))
                             : QString();
    if (path.isEmpty()) {
        m_cmdOpenSim->setFocus();
        return;
    }
    openDocument(path);
}

bool frmMain::openDocument(const QString& path)
{
    const QString title = tr("Open Simulation");
    const QResult<modSimDocument::Document> read = modSimDocument::ReadFile(path);
    if (!read.ok()) {
        m_context.messages.show(title,
                                tr("The simulation document %1 cannot be opened.\r\n%2")
                                    .arg(QDir::toNativeSeparators(path), read.message()),
                                StyleCodeWarning, this);
        return false;
    }
    SimulationState& s = m_context.state;
    modSimDocument::Restore(read.value(), s);
    m_simIdOpensEmpty = false;
    m_session.keptIn(path, read.value());
    FileChoice::rememberFolder(m_context, path);
    fillRecentMenu();
    // Whether the chemical and plant equal their stored rows now, rather than when saved.
    if (m_openers.documentSources) {
        const modSimDocument::Sources now = m_openers.documentSources();
        s.General.ChemicalStored = now.chemical == modSimDocument::StoredState::SameAsStored;
        s.General.PlantStored = now.plant == modSimDocument::StoredState::SameAsStored;
    }
    markAllSteps();
    showSimulationSummary();
    FileChoice::announce(this, tr("Simulation opened from %1").arg(QDir::toNativeSeparators(path)));
    if (!compute()) {
        updateTitle();
        return true;
    }
    updateTitle();

    // An older program or a changed model may compute other results from the same inputs.
    const std::vector<modSimDocument::Difference> differences = modSimDocument::CompareResults(
        read.value().results, modSimDocument::ResultsOf(s.Plant, s.Totals, s.Dilution));
    if (!differences.empty()) {
        QString text = tr("The results computed now differ from those saved in the document "
                          "(an older program or a changed model):");
        const int listed = std::min<int>(ListedDifferences, int(differences.size()));
        for (int i = 0; i < listed; ++i) {
            const modSimDocument::Difference& d = differences[static_cast<std::size_t>(i)];
            text += tr("\r\n%1: saved %2, now %3")
                        .arg(d.what, NumberText::EntryForm(d.saved), NumberText::EntryForm(d.now));
        }
        if (int(differences.size()) > listed)
            text += tr("\r\nand %1 more.").arg(int(differences.size()) - listed);
        m_context.messages.show(title, text, StyleCodeInformation, this);
    }
    return true;
}

bool frmMain::saveDocument()
{
    const QString& path = m_session.documentPath();
    if (path.isEmpty())
        return saveDocumentAs();
    // The open document is written again without asking, unless it can no longer be.
    const QResult<> checked = CheckedSave::Check(
        {{path, QStringLiteral("simulation document"), {}}}, {m_openers.databasePath, {}});
    if (!checked.ok()) {
        m_context.messages.show(tr("Save Simulation"), checked.message(), StyleCodeWarning, this);
        return saveDocumentAs();
    }
    return writeDocument(path);
}

bool frmMain::saveDocumentAs()
{
    const QString title = tr("Save Simulation");
    const QString proposed =
        m_session.documentPath().isEmpty()
            ? QDir(FileChoice::startFolder(m_context))
                  .filePath(FileChoice::proposedName(m_context.state.General.SimID,
                                                     QLatin1String(modSimDocument::Suffix)))
            : m_session.documentPath();
    QString path;
    for (;;) {
        const QString chosen =
            m_openers.askDocumentPath ? m_openers.askDocumentPath(this, proposed) : QString();
        if (chosen.isEmpty())
            return false;
        path = withDocumentSuffix(chosen);
        const QResult<> checked = CheckedSave::Check(
            {{path, QStringLiteral("simulation document"), {}}}, {m_openers.databasePath, {}});
        if (checked.ok())
            break;
        m_context.messages.show(title, checked.message(), StyleCodeWarning, this);
    }
    FileChoice::rememberFolder(m_context, path);
    return writeDocument(path);
}

bool frmMain::writeDocument(const QString& path)
{
    modSimDocument::Sources sources{m_openers.databasePath,
                                    modSimDocument::StoredState::NotCompared,
                                    modSimDocument::StoredState::NotCompared};
    if (m_openers.documentSources)
        sources = m_openers.documentSources();
    const modSimDocument::Document document =
        modSimDocument::FromState(m_context.state, sources, QDateTime::currentDateTime());
    const QResult<> saved = CheckedSave::Save(
        this,
        {{path, QStringLiteral("simulation document"),
          [&document](const QString& to) { return modSimDocument::Save(to, document); }}},
        {m_openers.databasePath, {}}, tr("Simulation saved to %1"));
    if (!saved.ok()) {
        m_context.messages.show(tr("Save Simulation"), saved.message(), StyleCodeWarning, this);
        return false;
    }
    m_session.keptIn(path, document);
    fillRecentMenu();
    updateTitle();
    m_cmdAbout->setFocus();
    return true;
}

QStringList frmMain::recentDocuments() const
{
    return m_session.recentDocuments();
}

void frmMain::fillRecentMenu()
{
    QMenu* menu = m_cmdRecentSim->menu();
    menu->clear();
    const QStringList list = recentDocuments();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& path = list[i];
        const QFileInfo file(path);
        // The leading number doubles as the access key. Name and folder go into one arg() call,
        // which replaces both places together, so a "%" followed by a digit in a file name is not
        // taken for a placeholder.
        QAction* action = menu->addAction(
            QStringLiteral("&%1  %2  (%3)")
                .arg(i + 1)
                .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())));
        action->setData(path);
        // The lambda holds its own copy of the path, because the list it came from ends with this
        // method.
        connect(action, &QAction::triggered, this, [this, path] {
            if (mayDropChanges(tr("Open Simulation"), tr("Open another simulation?")))
                openDocument(path);
        });
    }
    m_cmdRecentSim->setEnabled(!list.isEmpty());
}

void frmMain::about()
{
    frmAbout box(m_context, this);
    box.exec();
    m_cmdHelp->setFocus();
}

// Opens the dialog empty once after New Simulation. The flag is cleared before the dialog runs, so
// even a cancelled one uses it up.
bool frmMain::openSimID(QWidget* parent)
{
    frmSimID dialog(m_context, m_simIdOpensEmpty, parent);
    m_simIdOpensEmpty = false;
    return dialog.exec() == QDialog::Accepted;
}

bool frmMain::openChemInflow(QWidget* parent)
{
    frmChemInflow dialog(m_context, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Returns an empty string on Cancel, which openSimulation() takes as the wish to stop.
QString frmMain::askOpenPath(QWidget* parent, const QString& startFolder)
{
    QFileDialog dialog(parent, tr("Open Simulation"), startFolder,
                       tr("Fendra simulations (*.fendra);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The common part of both save dialogs. withSuffix completes the chosen name, and confirmNew adds
// a question before a new file is created. An empty result means cancelled, either in the dialog
// or at one of the questions.
QString frmMain::askSaveFile(QWidget* parent, const QString& proposedPath, const QString& title,
                             const QString& filter, const QString& suffix,
                             const std::function<QString(const QString&)>& withSuffix,
                             bool confirmNew)
{
    const QFileInfo proposed(proposedPath);
    QFileDialog dialog(parent, title, proposed.absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds this to a name typed without an extension, so its own overwrite question
    // already concerns the completed name.
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString selected = dialog.selectedFiles().constFirst();
    // Catches names with a different extension: "run.txt" becomes "run.txt.fendra" for a document,
    // a file the dialog did not ask about, which is why the existence test below uses the
    // completed path.
    const QString path = withSuffix(selected);
    const QString name = QFileInfo(path).fileName();
    const auto confirmed = [&](const QString& text) {
        return m_context.messages.show(title, text, StyleCodeQuestion, parent) == AnswerOK;
    };
    if (QFileInfo::exists(path)) {
        // The dialog asked about the name as typed; a name that gained its suffix is asked
        // about here.
        if (path != selected &&
            !confirmed(tr("%1 already exists.\r\nDo you want to replace it?").arg(name)))
            return {};
    } else if (confirmNew &&
               !confirmed(tr("%1\r\nThis file does not exist.\r\nCreate the file?").arg(name))) {
        // Creating a new file is confirmed as well as overwriting an existing one.
        return {};
    }
    return path;
}

// A new document is created without a further question; the CSV variant below passes true and
// asks.
QString frmMain::askDocumentPath(QWidget* parent, const QString& proposedPath)
{
    return askSaveFile(parent, proposedPath, tr("Save Simulation"),
                       tr("Fendra simulations (*.fendra)"), QLatin1String(modSimDocument::Suffix),
                       withDocumentSuffix, false);
}

QString frmMain::askSavePath(QWidget* parent, const QString& proposedPath)
{
    return askSaveFile(parent, proposedPath, tr("Save Simulation Data"), tr("CSV (*.csv)"),
                       QStringLiteral("csv"), FileChoice::withCsvExtension, true);
}
