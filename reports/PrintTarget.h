// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a window prints a document: on a printer, or as a PDF file through the target
// checks and the checked writer, a written file then said on the window's status line. The
// report of the print dialog, the Compare page and the Uncertainty pages all go this way.

#include "core/QResult.h"
#include "core/modFileWriter.h"
#include "reports/modPrintReport.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;
class QWidget;

namespace PrintTarget {

// A document: its name in the printer's queue, the title of its PDF file and its drawing on a
// device not yet painted on.
struct Document {
    QString queueName;
    QString pdfTitle;
    modPrintReport::DeviceDrawing draw;
};

// Where it goes: the printer, or a PDF file when printerName is empty.
struct Target {
    QString printerName;
    // The PDF file, asked for only when one is written; "" when the user chose none.
    std::function<QString()> askPdfPath;
    // What the file may not replace: the open model database and the window's inputs.
    QString databasePath;
    QList<modFileWriter::Target> inputs;
    // Told the path of a PDF file that passed the checks, before it is written.
    std::function<void(const QString& path)> accepted;
    // The status line's sentence for a written file, with %1 for its path.
    QString writtenSentence;
};

enum class Produced { Nothing, Printed, Written };

// Prints document as target says, with the busy pointer while it draws. Nothing is produced when
// the user chose no PDF file. Fails with the sentence for the user; a PDF file that the target
// checks refuse fails as FailureKind::ImpossibleValue, so that the window can ask for another.
QResult<Produced> Produce(QWidget* window, const Target& target, const Document& document);

// With a printer installed, a menu under button offers it or a PDF file: the printer's name, ""
// for a PDF file, nothing when the menu was closed. Without one, "" (a PDF file) at once.
std::optional<QString> ChoosePrinterOrPdf(QPushButton* button, const QString& printerName);

} // namespace PrintTarget
