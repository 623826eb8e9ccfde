// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed pages of an uncertainty run, for the printer, a PDF file of the Uncertainty window
// and fendra-cli: what was run and the summary of the six results in display form with the
// varied inputs and their spreads (page 1), a histogram of each result (page 2) and a tornado
// chart of each result's Spearman rank correlations (page 3). Laid out through ReportPrinter like
// the simulation report; the charts are those of the window, drawn as vector graphics.

#include "analysis/UncertaintyPages.h"
#include "reports/modPrintReport.h"

#include <QString>

class QPagedPaintDevice;
class QPrinter;
class ReportPrinter;

namespace modPrintUncertainty {

inline constexpr int PageCount = 3;

// The top of a page's text, in points, and the heading every analysis report opens with: the
// model's name, the version and, when printed, the date and time.
inline constexpr double PageTop = 45.0;
void PrintMasthead(ReportPrinter& rp, const QString& versionText,
                   const modPrintReport::Stamp& stamp);

// Lays the pages out from the device's current page on (needs a QApplication: the charts are
// laid out with widgets that are never shown).
void PrintUncertainty(ReportPrinter& rp, const Report& report, const modPrintReport::Stamp& stamp);

// Prints on a device not yet painted on; fails with one sentence saying what failed.
QResult<> PrintToDevice(QPagedPaintDevice& device, const Report& report,
                        const modPrintReport::Stamp& stamp);

// Writes the pages as a PDF file (A4, like the simulation report) through the checked writer;
// fails with one sentence saying what failed, the file then left as it was.
QResult<> WritePdf(const QString& path, const Report& report, const modPrintReport::Stamp& stamp);

} // namespace modPrintUncertainty
