// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modPrintCompare.h"

#include "reports/ReportPrinter.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrinter>

#include <algorithm>

namespace modPrintCompare {

namespace {

using modCompareTable::Row;
using modCompareTable::Section;

constexpr double FieldWidth = 190.0; // points
constexpr double UnitWidth = 62.0;
constexpr double MostValueWidth = 150.0;
constexpr double LargestSize = 9.0; // type sizes of the table, points
constexpr double LeastSize = 6.0;

// text cut at the end, with "...", to fit width points in the current font.
QString fitted(const ReportPrinter& rp, const QString& text, double width)
{
    if (rp.textWidth(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("\u2026");
    QString cut = text;
    while (!cut.isEmpty() && rp.textWidth(cut + ellipsis) > width)
        cut.chop(1);
    return cut + ellipsis;
}

struct Columns {
    double field = ReportPrinter::MarginPoints;
    double unit = 0;
    double first = 0; // the first simulation's column
    double value = 0; // width of a simulation's column
};

Columns columnsFor(const ReportPrinter& rp, int simulations)
{
    Columns c;
    c.unit = c.field + FieldWidth;
    c.first = c.unit + UnitWidth;
    c.value = std::min(MostValueWidth, (rp.pageWidth() - c.first - 4) / std::max(1, simulations));
    return c;
}

void headingRow(ReportPrinter& rp, const Columns& c, const QStringList& labels)
{
    rp.bold(true);
    rp.setX(c.field).text(QStringLiteral("Field"));
    rp.setX(c.unit).text(QStringLiteral("Unit"));
    for (int i = 0; i < labels.size(); ++i)
        rp.setX(c.first + i * c.value).text(fitted(rp, labels[i], c.value - 6));
    rp.bold(false).endLine();
}

} // namespace

void PrintCompare(ReportPrinter& rp, const Report& report, const modPrintReport::Stamp& stamp)
{
    const modCompareTable::Table& table = *report.table;
    const std::vector<QStringList> texts = modCompareTable::TextRows(table);
    const int simulations = int(table.labels.size());

    rp.setY(20).size(12).bold(true).margin().text(QStringLiteral("Comparison of Simulations"));
    rp.bold(false).size(9).text(QStringLiteral("    Fendra ") + report.versionText);
    if (stamp.printed())
        rp.text(QStringLiteral("    Date:  ") + stamp.date + QStringLiteral("  Time:  ") +
                stamp.time);
    rp.endLine();
    rp.size(8).margin().text(
        QStringLiteral("Dilution factor of the receiving water: %1. The inputs that differ are "
                       "printed in bold; an empty cell is a field the simulation does not have.")
            .arg(QString::number(table.dilution, 'g', 7)));
    rp.endLine().endLine();

    // The largest type that fits every line on the page: the heading, a title per section and
    // the rows.
    int sections = 0;
    for (Section s : {Section::DifferingInput, Section::SameInput, Section::Result}) {
        if (std::any_of(table.rows.begin(), table.rows.end(),
                        [s](const Row& r) { return r.section == s; }))
            ++sections;
    }
    const int lines = 1 + sections + int(table.rows.size());
    const double room = rp.pageHeight() - rp.y() - 4;
    double size = LargestSize;
    for (; size > LeastSize; size -= 0.5) {
        rp.size(size);
        if (lines * rp.lineHeight() <= room)
            break;
    }
    rp.size(size);
    const Columns c = columnsFor(rp, simulations);
    headingRow(rp, c, table.labels);
    // A table longer than a page goes on under the same headings.
    rp.setPageHeading([&c, &table, size](ReportPrinter& p) {
        p.setY(20).size(size);
        headingRow(p, c, table.labels);
    });

    Section shown = Section::Result;
    bool first = true;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Row& row = table.rows[i];
        if (first || row.section != shown) {
            rp.bold(true).italic(true).setX(c.field).text(
                modCompareTable::SectionTitle(row.section));
            rp.bold(false).italic(false).endLine();
            shown = row.section;
            first = false;
        }
        const QStringList& line = texts[i + 1];
        const bool differs = row.section == Section::DifferingInput;
        rp.bold(differs);
        rp.setX(c.field).text(fitted(rp, line[0], FieldWidth - 6));
        rp.setX(c.unit).text(fitted(rp, line[1], UnitWidth - 4));
        for (int s = 0; s < simulations && s + 2 < line.size(); ++s)
            rp.setX(c.first + s * c.value).text(fitted(rp, line[s + 2], c.value - 6));
        rp.bold(false).endLine();
    }
    rp.setPageHeading({});
}

QResult<> PrintToDevice(QPagedPaintDevice& device, const Report& report,
                        const modPrintReport::Stamp& stamp)
{
    device.setPageOrientation(QPageLayout::Landscape);
    return modPrintReport::DrawDocument(
        device, [&](ReportPrinter& rp) { PrintCompare(rp, report, stamp); });
}

QResult<> WritePdf(const QString& path, const Report& report, const modPrintReport::Stamp& stamp)
{
    return modPrintReport::WritePdfDocument(
        path,
        QStringLiteral("Comparison of %1").arg(report.table->labels.join(QStringLiteral(", "))),
        [&](QPagedPaintDevice& device) { return PrintToDevice(device, report, stamp); });
}

} // namespace modPrintCompare
