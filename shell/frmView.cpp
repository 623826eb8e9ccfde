// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmView.h"

#include "shell/RtfReader.h"
#include "shell/UiBuilders.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

frmView::frmView(const HelpViewer::Topic& topic, const QString& helpFile, QWidget* parent)
    : QDialog(parent)
{
    const bool large = topic.large;
    Ui::prepareDialog(this, large ? QStringLiteral("frmView") : QStringLiteral("frmViewSmall"),
                      topic.title);

    m_title = Ui::makeTitleStrip(topic.title, this);

    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("rtfHelp"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!helpFile.isEmpty() && !RtfReader::load(helpFile, *m_text->document())) {
        const QString name = QFileInfo(helpFile).fileName();
        m_text->setPlainText(QFileInfo::exists(helpFile)
                                 ? tr("The help file %1 could not be read.").arg(name)
                                 : tr("The help file %1 was not found in the folder %2.")
                                       .arg(name, QFileInfo(helpFile).absolutePath()));
    }

    m_text->moveCursor(QTextCursor::Start); // opens at the top of the text

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = Ui::makeButton(QStringLiteral("cmdClose"), large ? tr("&Close") : tr("C&lose"),
                                 this, !large);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    if (large) {
        m_print = Ui::makeButton(QStringLiteral("cmdPrint"), tr("&Print"), this);
        m_print->setVisible(topic.printable);
        connect(m_print, &QPushButton::clicked, this, &frmView::print);
        buttons->addWidget(m_print);
    }
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(m_title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(m_text);
    body->addLayout(buttons);
    layout->addLayout(body);

    setFixedSize(large ? QSize(680, 520) : QSize(460, 360));
    Ui::centreOnScreen(this);
    close->setFocus();
}

void frmView::printTo(QPrinter& printer) const
{
    const QTextCursor cursor = m_text->textCursor();
    if (cursor.hasSelection()) {
        QTextDocument selected;
        QTextCursor(&selected).insertFragment(cursor.selection());
        selected.print(&printer);
    } else {
        m_text->document()->print(&printer);
    }
}

void frmView::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, m_text->textCursor().hasSelection());
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}
