// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed comparison of simulations: a landscape page with the table of the Compare window,
// a column per simulation (at most six fit across), the inputs that differ first and in bold,
// then the inputs shared by all and the results. The type is made as large as lets the table
// fit on the page, down to a least size; a longer table runs on to further pages under the
// same column headings.

#include "documents/modCompareTable.h"
#include "reports/modPrintReport.h"

#include <QString>

class QPagedPaintDevice;
class QPrinter;
class ReportPrinter;

namespace modPrintCompare {

struct Report {
    const modCompareTable::Table* table = nullptr;
    QString versionText; // "Version 2.11"
};

// Lays the page out from the device's current page on.
void PrintCompare(ReportPrinter& rp, const Report& report, const modPrintReport::Stamp& stamp);

// Prints on a device not yet painted on, turned to landscape; fails with one sentence saying what
// failed.
QResult<> PrintToDevice(QPagedPaintDevice& device, const Report& report,
                        const modPrintReport::Stamp& stamp);

// Writes the page as a PDF file (A4 landscape) through the checked writer; fails with one sentence
// saying what failed, the file then left as it was.
QResult<> WritePdf(const QString& path, const Report& report, const modPrintReport::Stamp& stamp);

} // namespace modPrintCompare
