// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modPrintMeasurements.h"

#include "analysis/MeasurementsChart.h"
#include "analysis/UncertaintyCharts.h"
#include "analysis/modPrintUncertainty.h"
#include "reports/ReportPrinter.h"

#include <QPainter>

namespace modPrintMeasurements {

namespace {

constexpr double ChartSide = 330.0; // points
const QSize ChartPixels(440, 440);

} // namespace

void PrintValidation(ReportPrinter& rp, const Report& report, const modPrintReport::Stamp& stamp)
{
    rp.size(10).bold(false).italic(false).underline(false);
    modPrintUncertainty::PrintMasthead(rp, report.versionText, stamp);
    rp.size(12).bold(true).margin().text(report.title.toUpper()).bold(false).endLine().endLine();
    rp.size(10).margin().text(QStringLiteral("Measurements file:")).column(40).text(report.file);
    rp.endLine().endLine();
    rp.underline(true).margin().text(QStringLiteral("Summary")).underline(false).endLine();
    for (const QString& line : report.summary)
        rp.margin().text(line).endLine();
    rp.endLine();

    MeasurementsChart chart;
    chart.setCompact(true);
    chart.setBackgroundBrush(Qt::white);
    chart.setPoints(report.points);
    rp.drawPicture(ReportPrinter::MarginPoints, rp.y(), [&chart](QPainter& painter) {
        UncertaintyCharts::paintChart(chart, ChartPixels, painter,
                                      QRectF(0, 0, ChartSide * 20, ChartSide * 20));
    });
    rp.setY(rp.y() + ChartSide + 12);

    if (!report.perChemical.isEmpty()) {
        rp.underline(true)
            .margin()
            .text(QStringLiteral("Each chemical with 3 rows or more"))
            .underline(false)
            .endLine();
        for (const auto& [name, lines] : report.perChemical) {
            rp.bold(true).margin().text(name).bold(false).endLine();
            for (const QString& line : lines)
                rp.setX(ReportPrinter::MarginPoints + 12).text(line).endLine();
        }
        rp.endLine();
    }
    if (!report.fitTitle.isEmpty()) {
        rp.underline(true).margin().text(report.fitTitle).underline(false).endLine();
        for (const QString& line : report.fit)
            rp.margin().wrappedText(line, false).endLine();
    }
}

QResult<> PrintToDevice(QPagedPaintDevice& device, const Report& report,
                        const modPrintReport::Stamp& stamp)
{
    return modPrintReport::DrawDocument(
        device, [&](ReportPrinter& rp) { PrintValidation(rp, report, stamp); });
}

QResult<> WritePdf(const QString& path, const Report& report, const modPrintReport::Stamp& stamp)
{
    return modPrintReport::WritePdfDocument(path, report.title, [&](QPagedPaintDevice& device) {
        return PrintToDevice(device, report, stamp);
    });
}

} // namespace modPrintMeasurements
