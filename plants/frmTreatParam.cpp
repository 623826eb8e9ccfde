// SPDX-License-Identifier: GPL-3.0-or-later
#include "plants/frmTreatParam.h"

#include "shell/AppContext.h"
#include "shell/GridBuilders.h"
#include "shell/UiBuilders.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int HelpTopicTreatParam = 41;
const QString NotApplicable = QStringLiteral("n/a");

// Rows of the retention-time grid.
constexpr int HydraulicRow = 2;
constexpr int BiosolidsRow = 3;
constexpr int AeratedVolumeRow = 6;
constexpr int AeratedRemovalRow = 7;
constexpr int AeratedTimeRow = 8;

// A grid between stretches, so it stays centred however narrow it is, with an optional frame
// beside it.
QHBoxLayout* centred(QWidget* grid, QWidget* beside = nullptr)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(grid, 0, Qt::AlignTop);
    if (beside != nullptr)
        row->addWidget(beside, 0, Qt::AlignTop);
    row->addStretch();
    return row;
}

} // namespace

frmTreatParam::frmTreatParam(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_plant(context.state.Plant),
      m_tanks(std::clamp<int>(context.state.Plant.NumberOfTanks, 0, 3))
{
    Grids::prepareView(this, QStringLiteral("Treatment Plant Parameters"));
    buildLayout();
    Grids::fixSizeAndCentre(this);
}

void frmTreatParam::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    m_title = Ui::makeTitleStrip(QStringLiteral("Treatment Plant Parameters"), this);
    layout->addWidget(m_title);
    layout->addWidget(buildHeader());
    layout->addWidget(buildMlssFrame());

    m_tabs = Grids::makeTabs(QStringLiteral("sstTreatParam"), this);
    const QString cubed = Grids::cubedSign(m_context.state.General);
    m_tabs->addTab(buildTanksTab(), QStringLiteral("Tanks"));
    m_tabs->addTab(buildStreamsTab(0, QStringLiteral("m") + cubed + QStringLiteral("/h")),
                   QStringLiteral("Streams - Water Flow"));
    m_tabs->addTab(buildStreamsTab(1, QStringLiteral("g/h")), QStringLiteral("Streams - VSS Flow"));
    m_tabs->addTab(buildStreamsTab(2, QStringLiteral("g/m") + cubed),
                   QStringLiteral("Streams - VSS Conc"));
    m_tabs->addTab(buildRetentionTab(), QStringLiteral("Retention Times"));
    m_tabs->setCurrentIndex(0);
    layout->addWidget(m_tabs);

    // After OK the main window's next output button, "cmdResults", takes the focus.
    Grids::addOkHelpRow(this, layout, m_context, HelpTopicTreatParam, m_title, "cmdResults");
}

QWidget* frmTreatParam::buildHeader()
{
    const QString cubed = Grids::cubedSign(m_context.state.General);
    auto* header = new QWidget(this);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);

    QLabel* name = Grids::makeNameLabel(QStringLiteral("lblSysNameValue"), header);
    Ui::setNameText(name, Ui::qs(m_plant.Name));
    auto* nameFrame = new QGroupBox(header);
    auto* nameLayout = new QHBoxLayout(nameFrame);
    nameLayout->addWidget(name);
    layout->addWidget(nameFrame);

    auto* frames = new QHBoxLayout;
    auto* influent = new QGroupBox(QStringLiteral(" Influent "), header);
    influent->setObjectName(QStringLiteral("fraInfluent"));
    auto* influentGrid = new QGridLayout(influent);
    Grids::addValueLine(influentGrid, 0, QStringLiteral("Water Flow"),
                        QStringLiteral("lblInfluentFlowValue"),
                        QStringLiteral("m") + cubed + QStringLiteral("/h"))
        ->setText(Grids::number(m_plant.InfluentFlow));
    Grids::addValueLine(influentGrid, 1, QStringLiteral("VSS Flow"),
                        QStringLiteral("lblInfluentVSSFlowValue"), QStringLiteral("g/h"))
        ->setText(Grids::number(m_plant.InfluentVSSFlow));
    Grids::addValueLine(influentGrid, 2, QStringLiteral("VSS Conc."),
                        QStringLiteral("lblInfluentVSSConcValue"), QStringLiteral("g/m") + cubed)
        ->setText(Grids::number(m_plant.InfluentVSSConc));
    frames->addWidget(influent);

    auto* transfer = new QGroupBox(QStringLiteral(" Mass Transfer Coefficients "), header);
    transfer->setObjectName(QStringLiteral("fraMTC"));
    auto* transferGrid = new QGridLayout(transfer);
    Grids::addValueLine(transferGrid, 0, QStringLiteral("Gas Phase"),
                        QStringLiteral("lblMTCGasValue"), QStringLiteral("m/h"))
        ->setText(Grids::number(m_plant.MTCGas));
    Grids::addValueLine(transferGrid, 1, QStringLiteral("Liquid Phase"),
                        QStringLiteral("lblMTCLiquidValue"), QStringLiteral("m/h"))
        ->setText(Grids::number(m_plant.MTCLiquid));
    Grids::addValueLine(transferGrid, 2, QStringLiteral("Overall"),
                        QStringLiteral("lblMTCOverallValue"), QStringLiteral("m/h"))
        ->setText(Grids::number(m_plant.MTCOverall));
    frames->addWidget(transfer);
    layout->addLayout(frames);
    return header;
}

QGroupBox* frmTreatParam::buildMlssFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("MLSS Concentration in Aeration Vessels  g/m") +
                                    Grids::cubedSign(m_context.state.General),
                                this);
    frame->setObjectName(QStringLiteral("fraMLSS"));
    auto* layout = new QHBoxLayout(frame);
    layout->addStretch();
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QStringLiteral("Tank %1").arg(i + 1), frame);
        caption->setObjectName(QStringLiteral("lblMLSSTank(%1)").arg(i));
        QLabel* value = Grids::makeValueLabel(QStringLiteral("lblMLSSValue(%1)").arg(i), frame);
        if (i < m_tanks) {
            const TankRecord& tank = m_plant.Tanks[static_cast<std::size_t>(i)];
            value->setText(tank.UseAeration == VbTrue ? Grids::number(tank.OutflowVSSConc)
                                                      : NotApplicable);
            layout->addWidget(caption);
            layout->addWidget(value);
            layout->addStretch();
        } else {
            caption->hide();
            value->hide();
        }
    }
    return frame;
}

QWidget* frmTreatParam::buildTanksTab()
{
    const GeneralValues& general = m_context.state.General;
    const QString squared = Grids::squaredSign(general);
    const QString cubed = Grids::cubedSign(general);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    const int unitColumn = m_tanks + 1;
    m_tanksGrid = Grids::makeGrid(QStringLiteral("grdTanks"), 10, m_tanks + 2, page);
    Grids::writeTankHeadings(m_tanksGrid, m_plant);
    Grids::writeRowLabels(
        m_tanksGrid, 2,
        {QStringLiteral("Area"), QStringLiteral("Depth"), QStringLiteral("Volume"),
         QStringLiteral("Aeration Rate"), QStringLiteral("Biosolids Mass Fraction"),
         QStringLiteral("Biosolids Volume"), QString(), QStringLiteral("Biosolids Density")});
    Grids::writeTankRows(m_tanksGrid, 2, m_plant,
                         {&TankRecord::Area, &TankRecord::Depth, &TankRecord::WaterVolume,
                          &TankRecord::AerationRate, &TankRecord::BiosolidsFraction,
                          &TankRecord::BiosolidsVolume});
    const std::array<QString, 6> units = {QStringLiteral("   m") + squared,
                                          QStringLiteral("   m"),
                                          QStringLiteral("   m") + cubed,
                                          QStringLiteral("   m") + cubed + QStringLiteral("/h"),
                                          QString(),
                                          QStringLiteral("   m") + cubed};
    for (std::size_t k = 0; k < units.size(); ++k)
        Grids::setText(m_tanksGrid, 2 + static_cast<int>(k), unitColumn, units[k]);
    Grids::setText(m_tanksGrid, 9, 1, Grids::number(m_plant.BiosolidsDensity), Grids::ValueAlign);
    Grids::setText(m_tanksGrid, 9, 2, QStringLiteral("   kg/m") + cubed);
    Grids::fit(m_tanksGrid);

    layout->addLayout(centred(m_tanksGrid));
    layout->addStretch();
    return page;
}

QWidget* frmTreatParam::buildStreamsTab(int index, const QString& unit)
{
    static constexpr std::array<std::array<TankField, 5>, 3> fields = {{
        {&TankRecord::InflowWaterFlow, &TankRecord::ReturnedWaterFlow,
         &TankRecord::OutflowWaterFlow, &TankRecord::RecycleWaterFlow,
         &TankRecord::RemoveWaterFlow},
        {&TankRecord::InflowVSSFlow, &TankRecord::ReturnedVSSFlow, &TankRecord::OutflowVSSFlow,
         &TankRecord::RecycleVSSFlow, &TankRecord::RemoveVSSFlow},
        {&TankRecord::InflowVSSConc, &TankRecord::ReturnedVSSConc, &TankRecord::OutflowVSSConc,
         &TankRecord::RecycleVSSConc, &TankRecord::RemoveVSSConc},
    }};
    const auto k = static_cast<std::size_t>(index);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QTableWidget* grid =
        Grids::makeGrid(QStringLiteral("grdStreams(%1)").arg(index), 7, m_tanks + 1, page);
    m_streams[k] = grid;
    Grids::writeTankHeadings(grid, m_plant);
    Grids::writeRowLabels(grid, 2,
                          {QStringLiteral("Inflow"), QStringLiteral("Returned"),
                           QStringLiteral("Outflow"), QStringLiteral("Recycle"),
                           QStringLiteral("Remove")});
    for (std::size_t r = 0; r < fields[k].size(); ++r)
        Grids::writeTankRow(grid, 2 + static_cast<int>(r), m_plant, fields[k][r]);
    Grids::fit(grid);

    auto* column = new QVBoxLayout;
    if (index == 0) {
        // The water-flow page first shows the recycled and wasted fractions of the influent,
        // in columns lined up with the tanks of the flow grid.
        m_fractions = Grids::makeGrid(QStringLiteral("grdFractInfluent"), 2, m_tanks + 1, page);
        Grids::writeRowLabels(m_fractions, 0,
                              {QStringLiteral("Recycle"), QStringLiteral("Remove")});
        Grids::writeTankRows(m_fractions, 0, m_plant,
                             {&TankRecord::RecycleFlow, &TankRecord::RemoveFlow});
        Grids::fit(m_fractions);
        Grids::shareColumnWidths(m_fractions, grid);
        auto* caption = new QLabel(QStringLiteral("Fraction of Influent Flow"), page);
        caption->setObjectName(QStringLiteral("lblFractInfluent"));
        column->addWidget(caption);
        column->addWidget(m_fractions);
        column->addSpacing(16);
    }
    column->addWidget(grid);
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addLayout(column);
    row->addWidget(Grids::makeUnitsLabel(QString(), unit, page), 0, Qt::AlignBottom);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* frmTreatParam::buildRetentionTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_retention = Grids::makeGrid(QStringLiteral("grdRetTimes"), 10, m_tanks + 2, page);
    Grids::writeTankHeadings(m_retention, m_plant);
    Grids::writeRowLabels(
        m_retention, HydraulicRow,
        {QStringLiteral("Hydraulic Retention Time"), QStringLiteral("Biosolids Retention Time"),
         QString(), QStringLiteral("Aeration Tank + Following Tanks"),
         QStringLiteral("    Aerated Biosolids Volume"),
         QStringLiteral("    Aerated Biosolids Removal"), QStringLiteral("    Retention Time")});
    const bool aerated = m_plant.AeratedTankIndex < m_tanks;
    Grids::setText(m_retention, AeratedVolumeRow, 1,
                   aerated ? Grids::number(m_plant.AeratedBiosolidsVolume) : NotApplicable,
                   Grids::ValueAlign);
    Grids::setText(m_retention, AeratedVolumeRow, 2,
                   QStringLiteral("    m") + Grids::cubedSign(m_context.state.General));
    Grids::setText(m_retention, AeratedRemovalRow, 1,
                   aerated ? Grids::number(m_plant.AeratedBiosolidsRemoval) : NotApplicable,
                   Grids::ValueAlign);
    Grids::setText(m_retention, AeratedRemovalRow, 2, QStringLiteral("    g/h"));

    QGroupBox* units = Grids::makeUnitsOptions(QStringLiteral("optTimeUnits"),
                                               {QStringLiteral("hours"), QStringLiteral("days")},
                                               m_timeUnits, page);
    connect(m_timeUnits, &QButtonGroup::idClicked, this, &frmTreatParam::selectTimeUnits);
    Grids::fitForEveryOption(m_retention, 2, [this](int k) { selectTimeUnits(k); });

    layout->addLayout(centred(m_retention, units));
    layout->addStretch();
    return page;
}

void frmTreatParam::selectTimeUnits(int index)
{
    if (index != 0 && index != 1)
        return;
    const bool hours = index == 0;
    const bool aerated = m_plant.AeratedTankIndex < m_tanks;
    const float aeratedTime =
        hours ? m_plant.AeratedRetentionTime_h : m_plant.AeratedRetentionTime_d;
    Grids::setText(m_retention, AeratedTimeRow, 1,
                   aerated ? Grids::number(aeratedTime) : NotApplicable, Grids::ValueAlign);
    Grids::setText(m_retention, AeratedTimeRow, 2,
                   hours ? QStringLiteral("    hours") : QStringLiteral("    days"));
    Grids::writeTankRow(m_retention, HydraulicRow, m_plant,
                        hours ? &TankRecord::HydraulicRetentionTime_h
                              : &TankRecord::HydraulicRetentionTime_d);
    Grids::writeTankRow(m_retention, BiosolidsRow, m_plant,
                        hours ? &TankRecord::BiosolidsRetentionTime_h
                              : &TankRecord::BiosolidsRetentionTime_d);
    const QString unit = hours ? QStringLiteral("   hours") : QStringLiteral("   days");
    Grids::setText(m_retention, HydraulicRow, m_tanks + 1, unit);
    Grids::setText(m_retention, BiosolidsRow, m_tanks + 1, unit);
    m_timeUnits->button(index)->setChecked(true);
}
