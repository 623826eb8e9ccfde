// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/frmPrint.h"

#include "core/modFileWriter.h"
#include "shell/AppContext.h"
#include "shell/FileChoice.h"
#include "shell/UiBuilders.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString defaultPrinterName()
{
    return QPrinterInfo::defaultPrinter().printerName();
}

QString askForPdfFile(QWidget* parent, const QString& proposed)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save Report as PDF"),
                                                proposed, QStringLiteral("PDF files (*.pdf)"));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return path;
}

using Ui::BusyPointer;

} // namespace

frmPrint::frmPrint(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_choosePdfFile(askForPdfFile),
      m_findPrinter(defaultPrinterName)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Simulation"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_title = Ui::makeTitleStrip(QStringLiteral("Print Simulation"), this);
    outer->addWidget(m_title);

    for (std::size_t i = 0; i < lblName.size(); ++i) {
        lblName[i] = new QLabel(this);
        lblName[i]->setObjectName(QStringLiteral("lblName(%1)").arg(i));
        lblName[i]->setAlignment(Qt::AlignCenter);
        QFont font = lblName[i]->font();
        font.setBold(true);
        lblName[i]->setFont(font);
        outer->addWidget(lblName[i]);
    }

    auto* identity = new QGroupBox(this);
    identity->setObjectName(QStringLiteral("frameSimID"));
    auto* identityLayout = new QVBoxLayout(identity);
    auto* simIdLabel = new QLabel(QStringLiteral("Simulation Identifier"), identity);
    Text2 = new QLineEdit(identity);
    Text2->setObjectName(QStringLiteral("Text2"));
    simIdLabel->setBuddy(Text2);
    auto* commentsLabel = new QLabel(QStringLiteral("Additional Comments"), identity);
    Text1 = new QLineEdit(identity);
    Text1->setObjectName(QStringLiteral("Text1"));
    commentsLabel->setBuddy(Text1);
    chkDate = new QCheckBox(identity);
    chkDate->setObjectName(QStringLiteral("chkDate"));
    chkDate->setChecked(true);
    identityLayout->addWidget(simIdLabel);
    identityLayout->addWidget(Text2);
    identityLayout->addWidget(commentsLabel);
    identityLayout->addWidget(Text1);
    identityLayout->addWidget(chkDate);
    outer->addWidget(identity);

    auto* outputs = new QGroupBox(QStringLiteral("Print - select all the items to print"), this);
    outputs->setObjectName(QStringLiteral("framePrint"));
    auto* outputsLayout = new QVBoxLayout(outputs);
    auto* choices = new QHBoxLayout;
    const std::array<const char*, 3> captions = {"Tables", "Diagrams", "Charts"};
    for (std::size_t i = 0; i < chkPrint.size(); ++i) {
        chkPrint[i] = new QCheckBox(QString::fromLatin1(captions[i]), outputs);
        chkPrint[i]->setObjectName(QStringLiteral("chkPrint(%1)").arg(i));
        choices->addWidget(chkPrint[i]);
    }
    outputsLayout->addLayout(choices);
    chkPdf = new QCheckBox(QStringLiteral("Write a PDF file instead of printing"), outputs);
    chkPdf->setObjectName(QStringLiteral("chkPdf"));
    outputsLayout->addWidget(chkPdf);
    outer->addWidget(outputs);

    auto* buttons = new QHBoxLayout;
    cmdPS_Print = new QPushButton(QStringLiteral("&Print"), this);
    cmdPS_Print->setObjectName(QStringLiteral("cmdPS_Print"));
    cmdPS_Print->setDefault(true);
    cmdPS_Canc = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdPS_Canc->setObjectName(QStringLiteral("cmdPS_Canc"));
    cmdPS_Help = new QPushButton(QStringLiteral("&Help"), this);
    cmdPS_Help->setObjectName(QStringLiteral("cmdPS_Help"));
    buttons->addWidget(cmdPS_Print);
    buttons->addWidget(cmdPS_Canc);
    buttons->addWidget(cmdPS_Help);
    outer->addLayout(buttons);

    Text2->setMinimumWidth(360);
    connect(cmdPS_Print, &QPushButton::clicked, this, &frmPrint::cmdPS_Print_Click);
    connect(cmdPS_Canc, &QPushButton::clicked, this, &frmPrint::cmdPS_Canc_Click);
    connect(cmdPS_Help, &QPushButton::clicked, this, &frmPrint::cmdPS_Help_Click);
}

modPrintReport::Pages frmPrint::pages() const
{
    return {chkPrint[0]->isChecked(), chkPrint[1]->isChecked(), chkPrint[2]->isChecked()};
}

bool frmPrint::dateStamp() const
{
    return chkDate->isChecked();
}

void frmPrint::showEvent(QShowEvent* event)
{
    fill();
    QDialog::showEvent(event);
    Ui::centreOnParent(this);
}

void frmPrint::fill()
{
    const BusyPointer busy;
    const SimulationState& state = m_context.state;
    Ui::setNameText(lblName[0], Ui::qs(state.Chemical.Name));
    Ui::setNameText(lblName[1], Ui::qs(state.Plant.Name));
    Text2->setText(Ui::qs(state.General.SimID));
    Text1->setText(Ui::qs(state.General.Comments));
    chkDate->setText("Print   Date (" + modPrintReport::CurrentDateText() + ") and Time (" +
                     modPrintReport::CurrentTimeText() + ") Stamp");
    // Without a printer the report can only go to a PDF file.
    const bool printer = m_findPrinter && !m_findPrinter().isEmpty();
    if (!printer)
        chkPdf->setChecked(true);
    chkPdf->setEnabled(printer);
}

void frmPrint::cmdPS_Print_Click()
{
    GeneralValues& general = m_context.state.General;
    general.SimID = Ui::ss(Text2->text());
    general.Comments = Ui::ss(Text1->text());

    const modPrintReport::Pages chosen = pages();
    const MessageCatalogue& catalogue = m_context.messages.catalogue();
    if (!chosen.tables && !chosen.diagrams && !chosen.charts) {
        // The dialog stays open, so the user can tick what to print.
        m_context.messages.show(catalogue.TitleSelectPrintOption, catalogue.MsgPrintOption,
                                catalogue.StyleWarning, this);
        return;
    }
    const QResult<PrintTarget::Produced> produced = produce(chosen);
    if (!produced)
        m_context.messages.show(QStringLiteral("Print Simulation"), produced.message(),
                                catalogue.StyleWarning, this);
    if (produced.impossibleValue())
        return; // the dialog stays open for another file name
    leave(true);
}

QResult<PrintTarget::Produced> frmPrint::produce(modPrintReport::Pages chosen)
{
    const modPrintReport::Stamp stamp =
        dateStamp() ? modPrintReport::CurrentStamp() : modPrintReport::Stamp{};
    PrintTarget::Target target;
    if (!chkPdf->isChecked() && m_findPrinter)
        target.printerName = m_findPrinter();
    // The PDF file is proposed under the simulation's name in the folder the save dialogs share.
    target.askPdfPath = [this] {
        const QString proposed = QDir(FileChoice::startFolder(m_context))
                                     .filePath(FileChoice::proposedName(
                                         m_context.state.General.SimID, QStringLiteral("pdf")));
        return m_choosePdfFile ? m_choosePdfFile(this, proposed) : QString();
    };
    target.databasePath = m_databasePath;
    target.accepted = [this](const QString& path) { FileChoice::rememberFolder(m_context, path); };
    target.writtenSentence = QStringLiteral("Report written to %1");
    const SimulationState& state = m_context.state;
    return PrintTarget::Produce(
        this, target,
        {QStringLiteral("Fendra - ") + Ui::qs(state.General.SimID),
         QString::fromStdString(state.General.SimID), [&](QPagedPaintDevice& device) {
             return modPrintReport::PrintToDevice(device, state, chosen, stamp, m_sources);
         }});
}

void frmPrint::cmdPS_Canc_Click()
{
    leave(false);
}

void frmPrint::reject()
{
    cmdPS_Canc_Click();
}

void frmPrint::leave(bool printed)
{
    if (printed)
        accept();
    else
        QDialog::reject();
    if (QWidget* owner = parentWidget()) {
        if (auto* save = owner->window()->findChild<QWidget*>(QStringLiteral("cmdSaveSim")))
            save->setFocus();
    }
}

void frmPrint::cmdPS_Help_Click()
{
    cmdPS_Print->setFocus();
    m_context.help(21, this, m_title);
}
