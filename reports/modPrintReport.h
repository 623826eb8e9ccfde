// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed simulation report: four table pages of inputs and results, two pages with the
// three mass-balance diagrams and one page of removal charts, laid out on any paged device (the
// default printer or a PDF file) through ReportPrinter. The routines only read the simulation
// records.

#include "core/QResult.h"
#include "documents/modSimDocument.h"
#include "model/SimulationState.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPrinter;
class ReportPrinter;

namespace modPrintReport {

// Which kinds of output the report holds; they always come in this order.
struct Pages {
    bool tables = true;
    bool diagrams = true;
    bool charts = true;
};

// The date and time line of page 1 and of the diagram and chart pages; empty texts print no
// line.
struct Stamp {
    QString date;
    QString time;
    QDateTime moment; // the moment the texts show; the chart page formats it itself
    bool printed() const { return !date.isEmpty() || !time.isEmpty(); }
};

// The current date and time in the system's short date and time formats.
Stamp CurrentStamp();
QString CurrentDateText();
QString CurrentTimeText();

// Table pages: page 1 heading, then every block of pages 1 to 4. sources says how the chemical
// and the plant compare with their stored rows: the heading says beside each name when it
// differs from its stored entry or is not in the database.
void PrintSim(ReportPrinter& rp, const SimulationState& state, const Stamp& stamp,
              const modSimDocument::Sources& sources = {});
void PrintChem(ReportPrinter& rp, const SimulationState& state);
void PrintTreat1(ReportPrinter& rp, const SimulationState& state);
void PrintTreat2(ReportPrinter& rp, const SimulationState& state);
void PrintMassBalance(ReportPrinter& rp, const SimulationState& state);
void PrintResultsTanks(ReportPrinter& rp, const SimulationState& state);
void PrintResultsZ(ReportPrinter& rp, const SimulationState& state);
void PrintFlowRates(ReportPrinter& rp, const SimulationState& state);
void PrintConc(ReportPrinter& rp, const SimulationState& state);
void PrintD(ReportPrinter& rp, const SimulationState& state);
// The "Data sources" block: what identifies the chemical, where each value the simulation used
// came from, and the plant's location, source and notes; the texts that are empty are left out,
// and the block is not printed when all are. The plant's source describes its stored values, so
// a plant that differs from its stored entry prints none.
struct SourceLine {
    QString caption;
    QString text;
};
std::vector<SourceLine> SourceLines(const SimulationState& state,
                                    const modSimDocument::Sources& sources = {});
void PrintSources(ReportPrinter& rp, const SimulationState& state,
                  const modSimDocument::Sources& sources = {});
// The two diagram pages.
void PrintDiag(ReportPrinter& rp, const SimulationState& state, const Stamp& stamp);
// The chart page (needs a QApplication: the page is laid out with widgets, never shown).
void PrintCharts(ReportPrinter& rp, const SimulationState& state, const Stamp& stamp);

// Lays the chosen pages out one after the other, starting on the device's current page.
void PrintReport(ReportPrinter& rp, const SimulationState& state, Pages pages, const Stamp& stamp,
                 const modSimDocument::Sources& sources = {});

// The three steps every printed document shares. DrawDocument runs draw through a ReportPrinter
// on a device not yet painted on; PrintOnPrinter runs print on printer and checks that the
// printer took the document; WritePdfDocument has print draw on an A4 PDF (a quarter inch
// unprintable at each edge) made in memory, then writes it to path through the checked writer.
// Each fails with one sentence saying what failed.
using DeviceDrawing = std::function<QResult<>(QPagedPaintDevice& device)>;
QResult<> DrawDocument(QPagedPaintDevice& device, const std::function<void(ReportPrinter&)>& draw);
QResult<> PrintOnPrinter(QPrinter& printer, const DeviceDrawing& print);
QResult<> WritePdfDocument(const QString& path, const QString& title, const DeviceDrawing& print);

// Prints the chosen pages on a device that is not yet painted on; fails with one sentence when
// the document could not be finished.
QResult<> PrintToDevice(QPagedPaintDevice& device, const SimulationState& state, Pages pages,
                        const Stamp& stamp, const modSimDocument::Sources& sources = {});

// Writes the report as a PDF file at path (A4, a quarter inch unprintable at each edge), with
// the current date and time when dateStamp is true. Needs a QApplication (the offscreen
// platform will do) but no display and no window on the screen. Fails with one sentence saying
// what failed.
QResult<> WritePdf(const QString& path, const SimulationState& state, Pages pages, bool dateStamp,
                   const modSimDocument::Sources& sources = {});
// The same with a given date and time line.
QResult<> WritePdf(const QString& path, const SimulationState& state, Pages pages,
                   const Stamp& stamp, const modSimDocument::Sources& sources = {});

} // namespace modPrintReport
