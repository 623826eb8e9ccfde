// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modPrintUncertainty.h"

#include "analysis/UncertaintyCharts.h"
#include "analysis/modSpreads.h"
#include "analysis/modUncertainty.h"
#include "core/NumberText.h"
#include "reports/ReportPrinter.h"

#include <QPainter>
#include <QPrinter>

#include <array>
#include <cmath>

namespace modPrintUncertainty {

namespace {

// The charts of pages 2 and 3: two columns of three, each laid out at ChartPixels (1/96 inch)
// and printed at ChartWidth by ChartHeight points.
constexpr double ChartWidth = 262.0;
constexpr double ChartHeight = 215.0;
constexpr double ChartGap = 12.0;
const QSize ChartPixels(350, 287);

QString num(double value)
{
    if (std::isnan(value))
        return QStringLiteral("-");
    return NumberText::FormatForDisplay(static_cast<float>(value));
}

// Text column c, or the margin for column 0.
ReportPrinter& at(ReportPrinter& rp, int c)
{
    return c == 0 ? rp.margin() : rp.column(c);
}

void underlined(ReportPrinter& rp, const QString& title)
{
    rp.underline(true).margin().text(title).underline(false).endLine();
}

void pageHeading(ReportPrinter& rp, const Report& report, int page, const QString& title)
{
    rp.size(10).bold(false).italic(false).underline(false).setY(PageTop - 10);
    rp.column(100).text(QStringLiteral("Page %1 of %2").arg(page).arg(PageCount)).endLine();
    rp.setY(PageTop);
    rp.size(12).bold(true).margin().text(title).bold(false).endLine();
    rp.size(10).margin().text(report.chemical + QStringLiteral(" in ") + report.plant).endLine();
    rp.endLine();
}

// The six charts of a page in two columns, top to bottom and left to right.
template <typename Chart, typename Fill> void chartGrid(ReportPrinter& rp, Fill fill)
{
    const double top = rp.y();
    const double left = ReportPrinter::MarginPoints;
    for (int r = 0; r < Analysis::ResultCount; ++r) {
        Chart chart;
        chart.setCompact(true);
        chart.setBackgroundBrush(Qt::white);
        fill(chart, r);
        const double x = left + (r % 2) * (ChartWidth + ChartGap);
        const double y = top + (r / 2) * (ChartHeight + ChartGap);
        rp.drawPicture(x, y, [&chart](QPainter& painter) {
            UncertaintyCharts::paintChart(chart, ChartPixels, painter,
                                          QRectF(0, 0, ChartWidth * 20, ChartHeight * 20));
        });
    }
}

void printSummary(ReportPrinter& rp, const Report& report, const modPrintReport::Stamp& stamp)
{
    const Analysis::UncertaintyResult& run = *report.result;
    rp.size(10).bold(false).italic(false).underline(false);
    rp.setY(PageTop - 10).column(100).text(QStringLiteral("Page 1 of %1").arg(PageCount)).endLine();
    PrintMasthead(rp, report.versionText, stamp);
    rp.size(12).bold(true).margin().text(QStringLiteral("UNCERTAINTY ANALYSIS")).bold(false);
    rp.endLine().endLine();

    rp.size(10);
    const auto line = [&rp](const QString& label, const QString& value) {
        rp.margin().text(label).column(40).text(value).endLine();
    };
    line(QStringLiteral("Chemical name:"), report.chemical);
    line(QStringLiteral("Treatment plant name:"), report.plant);
    line(QStringLiteral("Inflow concentration:"),
         NumberText::FormatForDisplay(report.inflowConc_gm3) + QStringLiteral(" g/m") +
             report.cubed);
    line(QStringLiteral("Samples:"),
         QStringLiteral("%1, %2, seed %3")
             .arg(report.samples)
             .arg(report.latinHypercube ? QStringLiteral("Latin hypercube sampling")
                                        : QStringLiteral("random sampling"))
             .arg(report.seed));
    const std::size_t failed = run.summary[0].failed;
    line(QStringLiteral("Failed samples:"),
         QStringLiteral(
             "%1 (samples whose computation did not finish are left out of the statistics)")
             .arg(failed));
    // The drawn plants that fail a plausibility check, and those a run that keeps only plausible
    // plants leaves out, each part on a line of its own.
    const QStringList plausibility =
        QString::fromStdString(modUncertainty::PlausibilityText(run)).split(QStringLiteral("; "));
    for (qsizetype i = 0; i < plausibility.size(); ++i)
        if (!plausibility[i].isEmpty())
            rp.margin()
                .text(i == 0 ? QStringLiteral("Implausible plants:") : QString())
                .column(40)
                .wrappedText(plausibility[i], false, rp.columnX(40))
                .endLine();
    rp.endLine();

    underlined(rp, QStringLiteral("Summary of the Results"));
    rp.size(8);
    const std::array<int, 10> cols = {0, 31, 47, 59, 71, 83, 95, 107, 119, 131};
    const std::array<const char*, 10> headings = {
        "Result",    "Deterministic", "Mean",      "Std. dev.", "5th pct.",
        "25th pct.", "Median",        "75th pct.", "95th pct.", "Failed"};
    for (std::size_t c = 0; c < cols.size(); ++c)
        at(rp, cols[c]).bold(true).text(QString::fromLatin1(headings[c])).bold(false);
    rp.endLine();
    for (int r = 0; r < Analysis::ResultCount; ++r) {
        const Analysis::ResultSummary& s = run.summary[static_cast<std::size_t>(r)];
        const std::array<double, 8> values = {s.deterministic, s.mean, s.sd,  s.p5,
                                              s.p25,           s.p50,  s.p75, s.p95};
        rp.margin().text(UncertaintyCharts::resultTitle(r));
        for (std::size_t c = 0; c < values.size(); ++c)
            rp.column(cols[c + 1]).text(num(values[c]));
        rp.column(cols[9]).text(QString::number(s.failed)).endLine();
    }
    rp.size(10).endLine();

    underlined(rp, QStringLiteral("Varied Inputs"));
    rp.size(8);
    const std::array<int, 5> inputCols = {0, 40, 60, 76, 92};
    const std::array<const char*, 5> inputHeadings = {"Input (database field)", "Value",
                                                      "Distribution", "p1", "p2"};
    for (std::size_t c = 0; c < inputCols.size(); ++c)
        at(rp, inputCols[c]).bold(true).text(QString::fromLatin1(inputHeadings[c])).bold(false);
    rp.endLine();
    for (std::size_t i = 0; i < run.inputNames.size(); ++i) {
        const Analysis::Spread spread =
            i < run.inputSpreads.size() ? run.inputSpreads[i] : Analysis::Spread{};
        rp.margin().text(QString::fromStdString(run.inputNames[i]));
        rp.column(inputCols[1]).text(num(run.deterministicInputs[i]));
        rp.column(inputCols[2])
            .text(QString::fromLatin1(modSpreads::DistributionName(spread.distribution)));
        if (spread.distribution != Analysis::Distribution::Fixed)
            rp.column(inputCols[3]).text(num(spread.p1));
        if (spread.distribution == Analysis::Distribution::Uniform)
            rp.column(inputCols[4]).text(num(spread.p2));
        rp.endLine();
    }
    rp.size(10).endLine();
    rp.size(8)
        .margin()
        .wrappedText(QStringLiteral("normal: p1 is the standard deviation relative to the value "
                                    "(in log units for logKow); lognormal: p1 is the geometric "
                                    "standard deviation around the value as median; uniform: p1 "
                                    "and p2 are the low and high limits. A drawn value outside "
                                    "the entry rules of its field is drawn again."),
                     false)
        .endLine();
}

} // namespace

void PrintMasthead(ReportPrinter& rp, const QString& versionText,
                   const modPrintReport::Stamp& stamp)
{
    rp.setY(PageTop).size(14).margin().text(QStringLiteral("FENDRA MODEL")).endLine();
    rp.size(10).margin().text(versionText).endLine();
    if (stamp.printed())
        rp.margin()
            .text(QStringLiteral("Date:  ") + stamp.date)
            .column(45)
            .text(QStringLiteral("Time:  ") + stamp.time)
            .endLine();
    rp.endLine();
}

void PrintUncertainty(ReportPrinter& rp, const Report& report, const modPrintReport::Stamp& stamp)
{
    printSummary(rp, report, stamp);

    rp.newPage();
    pageHeading(rp, report, 2, QStringLiteral("Distributions of the Results"));
    rp.size(8).margin().wrappedText(
        QStringLiteral("Samples in each range of the result; the red line is the deterministic "
                       "value (the inputs as entered), the shaded band runs from the 5th to the "
                       "95th percentile."),
        false);
    rp.endLine().endLine();
    chartGrid<UncertaintyHistogram>(
        rp, [&report](UncertaintyHistogram& chart, int r) { chart.setResult(*report.result, r); });

    rp.newPage();
    pageHeading(rp, report, 3, QStringLiteral("Sensitivity of the Results"));
    rp.size(8).margin().wrappedText(
        QStringLiteral("Spearman rank correlation of each varied input with the result over the "
                       "finished samples, the %1 largest of each result; inputs drawn with one "
                       "shared factor (the half-lives, a tank's mixed liquor) vary as one and "
                       "have one bar. A bar to the right: a larger input gives a larger result; "
                       "to the left: a smaller one.")
            .arg(Analysis::TornadoInputs),
        false);
    rp.endLine().endLine();
    chartGrid<TornadoChart>(rp, [&report](TornadoChart& chart, int r) {
        chart.setResult(*report.result, r, Analysis::TornadoInputs);
    });
}

QResult<> PrintToDevice(QPagedPaintDevice& device, const Report& report,
                        const modPrintReport::Stamp& stamp)
{
    return modPrintReport::DrawDocument(
        device, [&](ReportPrinter& rp) { PrintUncertainty(rp, report, stamp); });
}

QResult<> WritePdf(const QString& path, const Report& report, const modPrintReport::Stamp& stamp)
{
    return modPrintReport::WritePdfDocument(
        path, QStringLiteral("Uncertainty of %1 in %2").arg(report.chemical, report.plant),
        [&](QPagedPaintDevice& device) { return PrintToDevice(device, report, stamp); });
}

} // namespace modPrintUncertainty
