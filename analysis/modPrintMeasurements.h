// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed page of a validation against measurements, for the printer, a PDF file of the
// Measurements window and fendra-cli: the summary of every computed row and of each chemical with
// enough rows, and the chart of predicted against measured removal. Laid out through
// ReportPrinter like the uncertainty pages; the chart is the window's, drawn as vector graphics.

#include "analysis/MeasurementsPages.h"
#include "reports/modPrintReport.h"

#include <QString>

class QPagedPaintDevice;
class ReportPrinter;

namespace modPrintMeasurements {

// Lays the page out (needs a QApplication: the chart is laid out with widgets never shown).
void PrintValidation(ReportPrinter& rp, const Report& report, const modPrintReport::Stamp& stamp);

// Prints on a device not yet painted on; fails with one sentence saying what failed.
QResult<> PrintToDevice(QPagedPaintDevice& device, const Report& report,
                        const modPrintReport::Stamp& stamp);

// Writes the page as a PDF file (A4) through the checked writer.
QResult<> WritePdf(const QString& path, const Report& report, const modPrintReport::Stamp& stamp);

} // namespace modPrintMeasurements
