// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PrintTarget.h"

#include "shell/CheckedSave.h"
#include "shell/UiBuilders.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace PrintTarget {

QResult<Produced> Produce(QWidget* window, const Target& target, const Document& document)
{
    if (!target.printerName.isEmpty()) {
        const Ui::BusyPointer busy;
        QPrinter printer(QPrinterInfo::printerInfo(target.printerName), QPrinter::HighResolution);
        printer.setDocName(document.queueName);
        if (const QResult<> printed = modPrintReport::PrintOnPrinter(printer, document.draw);
            !printed)
            return printed.error();
        return Produced::Printed;
    }
    const QString path = target.askPdfPath ? target.askPdfPath() : QString();
    if (path.isEmpty())
        return Produced::Nothing;
    const CheckedSave::File file{path, QStringLiteral("PDF file"), [&document](const QString& to) {
                                     return modPrintReport::WritePdfDocument(to, document.pdfTitle,
                                                                             document.draw);
                                 }};
    const CheckedSave::Place place{target.databasePath, target.inputs};
    if (const QResult<> checked = CheckedSave::Check({file}, place); !checked)
        return checked.error();
    if (target.accepted)
        target.accepted(path);
    const Ui::BusyPointer busy;
    if (const QResult<> written = CheckedSave::Save(window, {file}, place, target.writtenSentence);
        !written)
        return written.error();
    return Produced::Written;
}

std::optional<QString> ChoosePrinterOrPdf(QPushButton* button, const QString& printerName)
{
    if (printerName.isEmpty())
        return QString();
    QMenu choice(button);
    QAction* onPrinter = choice.addAction(
        QCoreApplication::translate("PrintTarget", "On the printer %1").arg(printerName));
    choice.addAction(QCoreApplication::translate("PrintTarget", "As a PDF file\u2026"));
    QAction* chosen = choice.exec(button->mapToGlobal(QPoint(0, button->height())));
    if (chosen == nullptr)
        return std::nullopt;
    return chosen == onPrinter ? printerName : QString();
}

} // namespace PrintTarget
