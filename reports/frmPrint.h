// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print dialog: names the simulation, takes comments, switches the date and time stamp and
// picks the outputs (tables, diagrams, charts) that go, in that order, to the default printer or
// to a PDF file. Created once by the main window, then hidden and shown again, so the output
// choices and the stamp keep their state within a run. Of the records it writes only SimID and
// Comments, and only on Print.

#include "reports/PrintTarget.h"
#include "reports/modPrintReport.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

struct AppContext;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(AppContext& context, QWidget* parent = nullptr);

    // Asks where to write the PDF file; an empty answer writes nothing. Tests replace it.
    using PdfFileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
    void setPdfFileChooser(PdfFileChooser chooser) { m_choosePdfFile = std::move(chooser); }
    // The name of the printer that takes the report, empty when none is installed. Tests
    // replace it so that nothing reaches a real printer.
    using PrinterFinder = std::function<QString()>;
    void setPrinterFinder(PrinterFinder finder) { m_findPrinter = std::move(finder); }
    // The open model database, which the PDF file may never replace.
    void setDatabasePath(const QString& path) { m_databasePath = path; }
    // How the simulation's chemical and plant compare with their stored rows, which the report
    // says beside their names.
    void setSources(const modSimDocument::Sources& sources) { m_sources = sources; }

    modPrintReport::Pages pages() const;
    bool dateStamp() const;

public Q_SLOTS:
    // Escape and Cancel: hides the dialog without storing the texts.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    void cmdPS_Print_Click();
    void cmdPS_Canc_Click();
    void cmdPS_Help_Click();
    // Prints or writes the chosen pages, or fails with the sentence saying what failed; a PDF
    // file that may not be written at all fails as FailureKind::ImpossibleValue.
    QResult<PrintTarget::Produced> produce(modPrintReport::Pages pages);
    void leave(bool printed);

    AppContext& m_context;
    QLabel* m_title = nullptr;
    std::array<QLabel*, 2> lblName{};
    QLineEdit* Text2 = nullptr; // simulation identifier
    QLineEdit* Text1 = nullptr; // comments
    QCheckBox* chkDate = nullptr;
    std::array<QCheckBox*, 3> chkPrint{};
    QCheckBox* chkPdf = nullptr; // write a PDF file instead of printing
    QPushButton* cmdPS_Print = nullptr;
    QPushButton* cmdPS_Canc = nullptr;
    QPushButton* cmdPS_Help = nullptr;
    PdfFileChooser m_choosePdfFile;
    PrinterFinder m_findPrinter;
    QString m_databasePath;
    modSimDocument::Sources m_sources;
};
