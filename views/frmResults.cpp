// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/frmResults.h"

#include "core/NumberText.h"
#include "core/modGeneral.h"
#include "model/modConditions.h"
#include "model/modPlausibility.h"
#include "shell/AppContext.h"
#include "shell/GridBuilders.h"
#include "shell/UiBuilders.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int HelpTopicResults = 42;
constexpr int FirstValueRow = 2;
constexpr int BubbleRow = 10;

using Field = TankField;

// Mass-balance rows by unit: g/h, mol/h, %.
constexpr std::array<std::array<Field, 3>, 4> MassBalanceFields = {{
    {&TankRecord::Biodegradation_gh, &TankRecord::Biodegradation_molh,
     &TankRecord::Biodegradation_pct},
    {&TankRecord::RemoveFlux_gh, &TankRecord::RemoveFlux_molh, &TankRecord::SludgeRemoval_pct},
    {&TankRecord::Volatilization_gh, &TankRecord::Volatilization_molh,
     &TankRecord::Volatilization_pct},
    {&TankRecord::Losses_gh, &TankRecord::Losses_molh, &TankRecord::Losses_pct},
}};

// Tank rows 4 to 7 by unit: g/m3, mol/m3.
constexpr std::array<std::array<Field, 2>, 4> TankFields = {{
    {&TankRecord::ConcWater_gm3, &TankRecord::ConcWater_molm3},
    {&TankRecord::ConcBiosolids_gm3, &TankRecord::ConcBiosolids_molm3},
    {&TankRecord::ConcTotal_gm3, &TankRecord::ConcTotal_molm3},
    {&TankRecord::Amount_g, &TankRecord::Amount_mol},
}};

// Stream rows, in the order shown: Inflow, Returned, Outflow, Recycle, Remove, then the two
// losses where a page has them.
constexpr std::array<Field, 5> ZFields = {&TankRecord::ZInflow, &TankRecord::ZReturned,
                                          &TankRecord::ZOutflow, &TankRecord::ZRecycle,
                                          &TankRecord::ZRemove};
constexpr std::array<Field, 7> DFields = {&TankRecord::DInflow,        &TankRecord::DReturned,
                                          &TankRecord::DOutflow,       &TankRecord::DRecycle,
                                          &TankRecord::DRemove,        &TankRecord::DBiodegradation,
                                          &TankRecord::DVolatilization};
constexpr std::array<std::array<Field, 7>, 2> FlowFields = {{
    {&TankRecord::InflowFlux_gh, &TankRecord::ReturnedFlux_gh, &TankRecord::OutflowFlux_gh,
     &TankRecord::RecycleFlux_gh, &TankRecord::RemoveFlux_gh, &TankRecord::Biodegradation_gh,
     &TankRecord::Volatilization_gh},
    {&TankRecord::InflowFlux_molh, &TankRecord::ReturnedFlux_molh, &TankRecord::OutflowFlux_molh,
     &TankRecord::RecycleFlux_molh, &TankRecord::RemoveFlux_molh, &TankRecord::Biodegradation_molh,
     &TankRecord::Volatilization_molh},
}};
constexpr std::array<std::array<Field, 5>, 2> ConcFields = {{
    {&TankRecord::InflowConc_gm3, &TankRecord::ReturnedConc_gm3, &TankRecord::OutflowConc_gm3,
     &TankRecord::RecycleConc_gm3, &TankRecord::RemoveConc_gm3},
    {&TankRecord::InflowConc_molm3, &TankRecord::ReturnedConc_molm3, &TankRecord::OutflowConc_molm3,
     &TankRecord::RecycleConc_molm3, &TankRecord::RemoveConc_molm3},
}};

// Rows of a field list, one after another from the first value row.
template <std::size_t N>
void writeRows(QTableWidget* grid, const PlantRecord& plant, const std::array<Field, N>& fields)
{
    for (std::size_t r = 0; r < N; ++r)
        Grids::writeTankRow(grid, FirstValueRow + static_cast<int>(r), plant, fields[r]);
}

const QStringList StreamLabels = {QStringLiteral("Inflow"), QStringLiteral("Returned"),
                                  QStringLiteral("Outflow"), QStringLiteral("Recycle"),
                                  QStringLiteral("Remove")};
const QStringList LossLabels = {QStringLiteral("Biodegradation"), QStringLiteral("Volatilization")};

// The grid at the right of its space, so it keeps its right edge however narrow it is, with
// what belongs over it moving along.
QHBoxLayout* rightAligned(QLayout* content, QWidget* beside)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addLayout(content);
    row->addWidget(beside, 0, Qt::AlignTop);
    return row;
}

} // namespace

frmResults::frmResults(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_plant(context.state.Plant),
      m_tanks(std::clamp<int>(context.state.Plant.NumberOfTanks, 0, 3)),
      m_typeTwo(modGeneral::UsesAquivalence(context.state.Chemical))
{
    const QString cubed = Grids::cubedSign(context.state.General);
    m_gm3 = QStringLiteral("g/m") + cubed;
    m_molm3 = QStringLiteral("mol/m") + cubed;
    m_m3h = QStringLiteral("m") + cubed + QStringLiteral("/h");
    Grids::prepareView(this, QStringLiteral("Results"));
    buildLayout();
    Grids::fixSizeAndCentre(this);
}

void frmResults::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    m_title = Ui::makeTitleStrip(QStringLiteral("Results"), this);
    layout->addWidget(m_title);

    auto* names = new QHBoxLayout;
    auto* chemFrame = new QGroupBox(QStringLiteral("Chemical"), this);
    auto* chemLayout = new QHBoxLayout(chemFrame);
    QLabel* chemName = Grids::makeNameLabel(QStringLiteral("lblChemNameValue"), chemFrame);
    Ui::setNameText(chemName, Ui::qs(m_context.state.Chemical.Name));
    chemLayout->addWidget(chemName);
    auto* plantFrame = new QGroupBox(QStringLiteral("Treatment Plant"), this);
    auto* plantLayout = new QHBoxLayout(plantFrame);
    QLabel* plantName = Grids::makeNameLabel(QStringLiteral("lblSysNameValue"), plantFrame);
    Ui::setNameText(plantName, Ui::qs(m_plant.Name));
    plantLayout->addWidget(plantName);
    names->addWidget(chemFrame);
    names->addWidget(plantFrame);
    layout->addLayout(names);

    m_pages = Grids::makeTabs(QStringLiteral("sstResults"), this);
    m_pages->addTab(buildMassBalancePage(), QStringLiteral("  Chemical   Mass Balance"));
    m_pages->addTab(buildTanksPage(), QStringLiteral("Tanks"));
    m_pages->addTab(buildStreamsPage(0), QStringLiteral("Streams - Z Values"));
    m_pages->addTab(buildStreamsPage(1), QStringLiteral("Streams - Flow Rates"));
    m_pages->addTab(buildStreamsPage(2), QStringLiteral("Streams - Concentrations"));
    m_pages->addTab(buildStreamsPage(3), QStringLiteral("Streams - D Values"));
    m_pages->setCurrentIndex(0);
    layout->addWidget(m_pages);

    // After OK the main window's next output button, "cmdDiagrams", takes the focus.
    Grids::addOkHelpRow(this, layout, m_context, HelpTopicResults, m_title, "cmdDiagrams");
}

QWidget* frmResults::buildMassBalancePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    m_massBalance = Grids::makeGrid(QStringLiteral("grdMassBalance"), 6, m_tanks + 1, page);
    Grids::writeTankHeadings(m_massBalance, m_plant);
    Grids::writeRowLabels(m_massBalance, FirstValueRow,
                          {QStringLiteral("Biodegradation"), QStringLiteral("Sludge Removal"),
                           QStringLiteral("Volatilization"), QStringLiteral("Overall Losses")});
    auto* byTank = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral(" Removal by Tank"), page);
    caption->setObjectName(QStringLiteral("lblRemovalByTank"));
    byTank->addWidget(caption);
    byTank->addWidget(m_massBalance);

    auto* overall = new QWidget(page);
    auto* overallGrid = new QGridLayout(overall);
    overallGrid->setContentsMargins(0, 0, 0, 0);
    auto* overallCaption = new QLabel(QStringLiteral(" Overall Mass Balance"), overall);
    overallCaption->setObjectName(QStringLiteral("lblOverallMassBalance"));
    overallGrid->addWidget(overallCaption, 0, 0, 1, 2);
    m_overall[0] = Grids::addValueLine(overallGrid, 1, QStringLiteral("Influent"),
                                       QStringLiteral("lblMassBalanceInfluentValue"));
    m_overall[1] = Grids::addValueLine(overallGrid, 2, QStringLiteral("Effluent"),
                                       QStringLiteral("lblMassBalanceEffluentValue"));
    m_overall[2] = Grids::addValueLine(overallGrid, 3, QStringLiteral("Total Removed"),
                                       QStringLiteral("lblMassBalanceTotalValue"));
    byTank->addSpacing(12);
    byTank->addWidget(overall, 0, Qt::AlignRight);
    // The plant's conditions when the computation took them: temperature, pH and defaults.
    const std::vector<std::string> conditions =
        modConditions::Lines(m_context.state.Chemical, m_context.state.Plant);
    if (!conditions.empty()) {
        auto* taken =
            new QLabel(QStringLiteral("Conditions: ") +
                           QString::fromStdString(modPlausibility::Joined(conditions, "; ")),
                       page);
        taken->setObjectName(QStringLiteral("lblConditions"));
        taken->setWordWrap(true);
        byTank->addSpacing(8);
        byTank->addWidget(taken);
    }
    // The plausibility checks of the computed plant: warnings, the numbers stand.
    const std::vector<std::string> warnings = modPlausibility::Check(
        m_context.state.Chemical, m_context.state.Plant, m_context.state.Totals);
    auto* checks = new QLabel(
        QStringLiteral("Checks: ") +
            (warnings.empty() ? QStringLiteral("none")
                              : QString::fromStdString(modPlausibility::Joined(warnings, "; "))),
        page);
    checks->setObjectName(QStringLiteral("lblChecks"));
    checks->setWordWrap(true);
    byTank->addSpacing(8);
    byTank->addWidget(checks);
    // Copy All of the removal grid takes the whole page: the grid, the overall mass balance at
    // full precision and the checks.
    if (auto* all = m_massBalance->findChild<QAction*>(QStringLiteral("actCopyAll"))) {
        disconnect(all, &QAction::triggered, nullptr, nullptr);
        connect(all, &QAction::triggered, this, [this, checks] {
            static const std::array<const char*, 3> names = {"Influent", "Effluent",
                                                             "Total Removed"};
            QString text = Grids::copyText(m_massBalance, true);
            text += QStringLiteral("Overall Mass Balance\n");
            for (std::size_t i = 0; i < names.size(); ++i)
                text += QLatin1String(names[i]) + QLatin1Char('\t') +
                        NumberText::EntryForm(m_overallValues[i]) + QLatin1Char('\n');
            text += checks->text() + QLatin1Char('\n');
            QGuiApplication::clipboard()->setText(text);
        });
    }
    byTank->addStretch();

    QGroupBox* units = Grids::makeUnitsOptions(
        QStringLiteral("optMassBalanceUnits"),
        {QStringLiteral(" g/h"), QStringLiteral(" mol/h"), QStringLiteral("%")}, m_massBalanceUnits,
        page);
    connect(m_massBalanceUnits, &QButtonGroup::idClicked, this,
            &frmResults::selectMassBalanceUnits);
    Grids::fitForEveryOption(m_massBalance, 3, [this](int k) { selectMassBalanceUnits(k); });

    layout->addLayout(rightAligned(byTank, units));
    layout->addStretch();
    return page;
}

QWidget* frmResults::buildTanksPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_tanksGrid = Grids::makeGrid(QStringLiteral("grdTanks"), 8, m_tanks + 2, page);
    Grids::writeTankHeadings(m_tanksGrid, m_plant);
    Grids::writeRowLabels(m_tanksGrid, FirstValueRow,
                          {modGeneral::FugacityCaption(m_context.state.Chemical), QString(),
                           QStringLiteral("Conc. (Water)"), QStringLiteral("Conc. (Biosolids)"),
                           QStringLiteral("Conc. (Total)"), QStringLiteral("Amount")});
    Grids::writeTankRow(m_tanksGrid, FirstValueRow, m_plant, &TankRecord::Fugacity);
    Grids::setText(m_tanksGrid, FirstValueRow, m_tanks + 1,
                   modGeneral::FugacityUnit(m_context.state.Chemical, m_context.state.General));

    QGroupBox* units = Grids::makeUnitsOptions(QStringLiteral("optTanksUnits"), {m_gm3, m_molm3},
                                               m_tanksUnits, page);
    connect(m_tanksUnits, &QButtonGroup::idClicked, this, &frmResults::selectTanksUnits);
    Grids::fitForEveryOption(m_tanksGrid, 2, [this](int k) { selectTanksUnits(k); });

    auto* grid = new QVBoxLayout;
    grid->addWidget(m_tanksGrid);
    layout->addLayout(rightAligned(grid, units));
    layout->addStretch();
    return page;
}

QWidget* frmResults::buildStreamsPage(int index)
{
    static constexpr std::array<int, 4> rows = {7, 9, 7, 11};
    const auto k = static_cast<std::size_t>(index);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QTableWidget* grid =
        Grids::makeGrid(QStringLiteral("grdStreams(%1)").arg(index), rows[k], m_tanks + 1, page);
    m_streams[k] = grid;
    Grids::writeTankHeadings(grid, m_plant);
    Grids::writeRowLabels(grid, FirstValueRow, StreamLabels);
    if (index == 1 || index == 3)
        Grids::writeRowLabels(grid, FirstValueRow + 5, LossLabels);

    QGroupBox* units = nullptr;
    switch (index) {
    case 0:
        writeRows(grid, m_plant, ZFields);
        units = Grids::makeUnitsLabel(
            QStringLiteral("lblStreamUnits(0)"),
            modGeneral::ZValueUnit(m_context.state.Chemical,
                                   QStringLiteral("mol / m") +
                                       Grids::cubedSign(m_context.state.General) +
                                       QStringLiteral("Pa")),
            page);
        Grids::fit(grid);
        break;
    case 1:
        units = Grids::makeUnitsOptions(QStringLiteral("optStreamsFlowUnits"),
                                        {QStringLiteral("g/h"), QStringLiteral("mol/h")},
                                        m_streamsFlowUnits, page);
        connect(m_streamsFlowUnits, &QButtonGroup::idClicked, this,
                &frmResults::selectStreamsFlowUnits);
        Grids::fitForEveryOption(grid, 2, [this](int u) { selectStreamsFlowUnits(u); });
        break;
    case 2:
        units = Grids::makeUnitsOptions(QStringLiteral("optStreamsConcUnits"), {m_gm3, m_molm3},
                                        m_streamsConcUnits, page);
        connect(m_streamsConcUnits, &QButtonGroup::idClicked, this,
                &frmResults::selectStreamsConcUnits);
        Grids::fitForEveryOption(grid, 2, [this](int u) { selectStreamsConcUnits(u); });
        break;
    default:
        writeRows(grid, m_plant, DFields);
        if (Grids::anyTankAerated(m_plant)) {
            Grids::setText(grid, BubbleRow, 0, QStringLiteral("Bubble Volat'n"));
            for (int i = 0; i < m_tanks; ++i) {
                const TankRecord& tank = m_plant.Tanks[static_cast<std::size_t>(i)];
                Grids::setText(grid, BubbleRow, i + 1,
                               tank.UseAeration == VbTrue
                                   ? Grids::number(tank.DVolatilizationBubbles)
                                   : QStringLiteral("-"),
                               Grids::ValueAlign);
            }
        }
        units = Grids::makeUnitsLabel(QStringLiteral("lblStreamUnits(3)"),
                                      m_typeTwo ? m_m3h : QStringLiteral("mol / Pa h"), page);
        Grids::fit(grid);
        break;
    }
    auto* column = new QVBoxLayout;
    column->addWidget(grid);
    layout->addLayout(rightAligned(column, units));
    layout->addStretch();
    return page;
}

void frmResults::selectMassBalanceUnits(int index)
{
    if (index < 0 || index > 2)
        return;
    const auto u = static_cast<std::size_t>(index);
    const MassBalanceTotals& totals = m_context.state.Totals;
    const std::array<float, 3> influent = {totals.Influent_gh, totals.Influent_molh,
                                           totals.Influent_pct};
    const std::array<float, 3> effluent = {totals.Effluent_gh, totals.Effluent_molh,
                                           totals.Effluent_pct};
    const std::array<float, 3> removed = {m_plant.TotalLosses_gh, m_plant.TotalLosses_molh,
                                          m_plant.TotalLosses_pct};
    m_overallValues = {influent[u], effluent[u], removed[u]};
    m_overall[0]->setText(Grids::number(influent[u]));
    m_overall[1]->setText(Grids::number(effluent[u]));
    m_overall[2]->setText(Grids::number(removed[u]));
    for (std::size_t r = 0; r < MassBalanceFields.size(); ++r)
        Grids::writeTankRow(m_massBalance, FirstValueRow + static_cast<int>(r), m_plant,
                            MassBalanceFields[r][u]);
    m_massBalanceUnits->button(index)->setChecked(true);
}

void frmResults::selectTanksUnits(int index)
{
    if (index < 0 || index > 1)
        return;
    const auto u = static_cast<std::size_t>(index);
    for (std::size_t r = 0; r < TankFields.size(); ++r)
        Grids::writeTankRow(m_tanksGrid, FirstValueRow + 2 + static_cast<int>(r), m_plant,
                            TankFields[r][u]);
    const QString conc = index == 0 ? m_gm3 : m_molm3;
    const std::array<QString, 4> units = {conc, conc, conc,
                                          index == 0 ? QStringLiteral("g") : QStringLiteral("mol")};
    for (std::size_t r = 0; r < units.size(); ++r)
        Grids::setText(m_tanksGrid, FirstValueRow + 2 + static_cast<int>(r), m_tanks + 1, units[r]);
    m_tanksUnits->button(index)->setChecked(true);
}

void frmResults::selectStreamsFlowUnits(int index)
{
    if (index < 0 || index > 1)
        return;
    m_streams[1]->setRowCount(9);
    writeRows(m_streams[1], m_plant, FlowFields[static_cast<std::size_t>(index)]);
    m_streamsFlowUnits->button(index)->setChecked(true);
}

void frmResults::selectStreamsConcUnits(int index)
{
    if (index < 0 || index > 1)
        return;
    writeRows(m_streams[2], m_plant, ConcFields[static_cast<std::size_t>(index)]);
    m_streamsConcUnits->button(index)->setChecked(true);
}
