// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the printed page of a validation against measurements shows: the summary lines, those of
// each chemical with enough rows, and the points of the chart. Plain data, so that the command
// line fills it without the drawing code, which it loads only when it writes a PDF.

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace modPrintMeasurements {

struct Report {
    QString title = QStringLiteral("Validation against measurements");
    QString file;                                   // the measurements file
    QStringList summary;                            // the summary of every computed row
    QList<QPair<QString, QStringList>> perChemical; // a chemical's name and its summary
    QList<QPointF> points;                          // measured (x) against predicted (y) removal, %
    QString versionText;                            // the program's version line
    QString fitTitle; // the fit shown in the window, when there is one
    QStringList fit;  // its samples and pooled values, a line each
};

} // namespace modPrintMeasurements
