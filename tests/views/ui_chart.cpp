// SPDX-License-Identifier: GPL-3.0-or-later
// The removal charts window and the printed chart page: which series carry which record
// values, the labels, the options of the tanks in use, and the page drawn onto a PDF file.
#include "tests/support/ui_results_simulation.h"
#include "views/RemovalChart.h"
#include "views/frmChart.h"
#include "views/frmChartPrint.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

using namespace ViewTest;

namespace {

std::array<double, 4> values(const RemovalChart& chart)
{
    return {chart.value(1), chart.value(2), chart.value(3), chart.value(4)};
}

std::array<QString, 4> labels(const RemovalChart& chart)
{
    return {chart.columnLabel(1), chart.columnLabel(2), chart.columnLabel(3), chart.columnLabel(4)};
}

// A plant of two tanks in use whose removal fields hold distinct whole numbers, and a third
// slot holding values that no chart may count.
void fillDistinctRemovals(SimulationState& state)
{
    state.Plant.NumberOfTanks = 2;
    for (std::size_t i = 0; i < 3; ++i) {
        TankRecord& t = state.Plant.Tanks[i];
        const float scale = i == 0 ? 1.0f : (i == 1 ? 10.0f : 100.0f);
        t.Biodegradation_pct = 1 * scale;
        t.Volatilization_pct = 2 * scale;
        t.SludgeRemoval_pct = 3 * scale;
        t.Biodegradation_gh = 4 * scale;
        t.Volatilization_gh = 5 * scale;
        t.RemoveFlux_gh = 6 * scale;
        t.OutflowFlux_gh = 7 * scale;
    }
    state.Totals.Effluent_pct = 67;
}

const std::array<QString, 4> SystemLabels = {"Biodegradation", "Volatilization", "Sludge Removal",
                                             "Final Effluent"};
const std::array<QString, 4> TankLabels = {"Biodegradation", "Volatilization", "Sludge Removal",
                                           "Outflow"};

} // namespace

TEST(Charts, EachChartTakesItsColumnOfTheDataTable)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    fillDistinctRemovals(sim.state);
    frmChart window(sim.context);
    RemovalChart& chart = *window.chart();
    EXPECT_EQ(chart.category(), "Chemical Removal");

    struct Case {
        int option;
        std::array<double, 4> values;
        const std::array<QString, 4>* labels;
        const char* title;
        double axisMax;
    };
    // The plant sums the percentages of tanks 1 and 2 only, on a 0 to 100 axis; a tank shows
    // its own g/h, on an axis that ends at a round number at or just above its highest bar.
    const Case cases[] = {{0, {11, 22, 33, 67}, &SystemLabels, "% of influent", 100},
                          {1, {4, 5, 6, 7}, &TankLabels, "g/h", 7},
                          {2, {40, 50, 60, 70}, &TankLabels, "g/h", 70},
                          {0, {11, 22, 33, 67}, &SystemLabels, "% of influent", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        window.optChart_Click(c.option);
        EXPECT_EQ(chart.columnCount(), 4);
        EXPECT_EQ(values(chart), c.values);
        EXPECT_EQ(labels(chart), *c.labels);
        EXPECT_TRUE(chart.showLegend());
        EXPECT_EQ(chart.valueTitle(), c.title);
        EXPECT_EQ(chart.axisMax(), c.axisMax);
    }
}

// The values over the bars read as in the tables; a zero bar is labelled "0".
TEST(Charts, BarValuesInTheDisplayFormOfTheTables)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    TankRecord& t = sim.state.Plant.Tanks[0];
    t.Biodegradation_gh = 6.262e-05f;
    t.Volatilization_gh = 0.0001046f;
    t.RemoveFlux_gh = 0;
    t.OutflowFlux_gh = 944.6f;
    frmChart window(sim.context);
    window.optChart_Click(1);
    const RemovalChart& chart = *window.chart();
    EXPECT_EQ(chart.valueLabel(1), "6.26E-05");
    EXPECT_EQ(chart.valueLabel(2), "1.05E-04");
    EXPECT_EQ(chart.valueLabel(3), "0");
    EXPECT_EQ(chart.valueLabel(4), "945");
    EXPECT_EQ(chart.axisMax(), 1000);
}

TEST(Charts, FlowAxisEndsAtARoundNumberJustAboveTheHighestBar)
{
    struct Case {
        double highest, max;
        int ticks;
    };
    const Case cases[] = {{944.5, 1000, 6}, {657.1, 700, 8}, {175.5, 200, 5}, {81.17, 90, 4},
                          {13.9, 20, 5},    {7, 7, 8},       {100, 100, 6},   {0.0001046, 2e-4, 5},
                          {0, 1, 6},        {1.5e6, 2e6, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        const AxisEnd end = roundAxisEnd(c.highest);
        EXPECT_NEAR(end.max, c.max, c.max * 1e-12);
        EXPECT_EQ(end.ticks, c.ticks);
    }
}

TEST(Charts, AnIndexOutsideTheOptionsLeavesTheChartAsItWas)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    fillDistinctRemovals(sim.state);
    frmChart window(sim.context);
    window.optChart_Click(2);
    for (int index : {-1, 4, 99}) {
        window.optChart_Click(index);
        EXPECT_EQ(values(*window.chart()), (std::array<double, 4>{40, 50, 60, 70}));
        EXPECT_EQ(window.chart()->columnLabel(4), "Outflow");
    }
}

TEST(Charts, OneTankSystemSharesAddUpToTheWholeInfluent)
{
    Simulation sim(typeOneChemical(), onePrimaryTank());
    frmChart window(sim.context);
    const std::array<double, 4> shares = values(*window.chart());
    EXPECT_NEAR(shares[0] + shares[1] + shares[2] + shares[3], 100, 0.01);
    const TankRecord& t = sim.state.Plant.Tanks[0];
    // The chart is handed the shortest text of each single, which reads back to it exactly.
    EXPECT_EQ(static_cast<float>(shares[0]), t.Biodegradation_pct);
    EXPECT_EQ(static_cast<float>(shares[3]), sim.state.Totals.Effluent_pct);
}

TEST(Charts, OptionsOfferOnlyTheTanksInUse)
{
    struct Case {
        PlantRecord (*plant)();
        int visible;
    };
    for (const Case& c : {Case{onePrimaryTank, 2}, Case{twoLagoons, 3}, Case{activatedSludge, 4}}) {
        Simulation sim(typeOneChemical(), c.plant());
        frmChart window(sim.context);
        const char* captions[] = {"System", "Tank 1", "Tank 2", "Tank 3"};
        for (int i = 0; i < 4; ++i) {
            auto* option = window.findChild<QRadioButton*>(QStringLiteral("optChart(%1)").arg(i));
            ASSERT_NE(option, nullptr);
            EXPECT_EQ(!option->isHidden(), i < c.visible) << sim.state.Plant.Name << " " << i;
            EXPECT_EQ(option->text(), captions[i]);
        }
        EXPECT_TRUE(window.findChild<QRadioButton*>("optChart(0)")->isChecked());
    }
}

TEST(Charts, WindowShowsNamesAndOpensTheChartsHelp)
{
    Simulation sim(typeOneChemical(), twoLagoons());
    frmChart window(sim.context);
    EXPECT_EQ(label(window, "lblChemNameValue"), "Naphthalene-like");
    EXPECT_EQ(label(window, "lblSysNameValue"), "Two lagoons");
    window.findChild<QPushButton*>("cmdHelp")->click();
    EXPECT_EQ(sim.helpCalls, 1);
    EXPECT_EQ(sim.state.General.HelpTopic, 44);
    EXPECT_EQ(sim.helpCallerTitle, nullptr);
}

TEST(ChartPage, HeaderLinesAndOneSmallChartPerTankInUse)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    fillDistinctRemovals(sim.state); // two tanks in use
    sim.state.General.VersionText = "Version 2.11";
    sim.state.General.SimID = "Run 7";
    frmChartPrint page(sim.context);
    EXPECT_EQ(label(page, "lblModelName"), "FENDRA MODEL");
    EXPECT_EQ(label(page, "lblVersion"), "Version 2.11");
    EXPECT_EQ(label(page, "lblSimId(0)"), "Simulation ID:  Run 7");
    EXPECT_EQ(label(page, "lblSimId(1)"), "Additional Description/Comments:  ");
    EXPECT_EQ(label(page, "lblChemNameValue"), "Naphthalene-like in Activated sludge");
    EXPECT_EQ(label(page, "Label1"), "Chemical Removal");
    EXPECT_EQ(label(page, "lblDate"), "");

    const RemovalChart& system = *page.chart(0);
    EXPECT_FALSE(system.isHidden());
    EXPECT_TRUE(system.showLegend());
    EXPECT_EQ(system.category(), "System");
    EXPECT_EQ(labels(system), SystemLabels);
    EXPECT_EQ(values(system), (std::array<double, 4>{11, 22, 33, 67}));
    EXPECT_EQ(system.valueTitle(), "% of influent");

    // The small charts name their own series, the fourth the tank's outflow, and share one
    // legend line with those names whole.
    ASSERT_NE(page.tankLegend(), nullptr);
    EXPECT_FALSE(page.tankLegend()->isHidden());
    EXPECT_EQ(page.tankLegend()->entries(),
              QStringList({"Biodegradation", "Volatilization", "Sludge Removal", "Outflow"}));
    const std::array<double, 4> tankValues[] = {{4, 5, 6, 7}, {40, 50, 60, 70}};
    for (int t = 1; t <= 2; ++t) {
        SCOPED_TRACE(t);
        const RemovalChart& chart = *page.chart(t);
        EXPECT_FALSE(chart.isHidden());
        EXPECT_FALSE(chart.showLegend());
        EXPECT_EQ(chart.category(), QStringLiteral("Tank %1").arg(t));
        EXPECT_EQ(labels(chart), TankLabels);
        EXPECT_EQ(values(chart), tankValues[t - 1]);
        EXPECT_EQ(chart.valueTitle(), "g/h");
    }
    EXPECT_TRUE(page.chart(3)->isHidden());
}

TEST(ChartPage, DateLineOnlyWhenTheStampIsOn)
{
    Simulation sim(typeOneChemical(), onePrimaryTank());
    frmChartPrint page(sim.context);
    const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 0));
    page.setDateStamp(true, when);
    const QLocale locale = QLocale::system();
    EXPECT_EQ(label(page, "lblDate"),
              "Date:  " + locale.toString(when.date(), QLocale::ShortFormat) +
                  "  Time:  " + locale.toString(when.time(), QLocale::ShortFormat));
    page.setDateStamp(false, when);
    EXPECT_EQ(label(page, "lblDate"), "");
}

TEST(ChartPage, PrintsAsVectorTextAndShapesWithoutAWindow)
{
    Simulation sim(typeOneChemical(), twoLagoons());
    frmChartPrint page(sim.context);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("charts.pdf");
    {
        QPdfWriter writer(file);
        writer.setResolution(1200);
        QPainter painter(&writer);
        page.render(painter, QRectF(0, 0, writer.width(), writer.height()));
    }
    auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    // The font may set "ffl" or "fl" as one ligature glyph; compatibility normalisation spells
    // them out again.
    const QString text = run("pdftotext", {file, "-"}).normalized(QString::NormalizationForm_KC);
    for (const char* expected :
         {"FENDRA MODEL", "Chemical Removal", "Two lagoons", "Biodegradation", "Sludge Removal",
          "Final Effluent", "Outflow", "Volatilization", "% of influent", "g/h", "System", "Tank 1",
          "Tank 2"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    EXPECT_FALSE(text.contains("Tank 3"));
    // pdfimages lists a header of two lines and one line per embedded picture.
    const QStringList images = run("pdfimages", {"-list", file}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(images.size(), 2) << images.join('\n').toStdString();
}
