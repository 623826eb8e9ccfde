// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MessageService.h"

#include "core/ShownText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

int MessageService::titleBarWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

MessageService::MessageService(GeneralValues& general) : m_general(general)
{
    modErrOps::LoadMessageCatalogue(m_catalogue);
}

int MessageService::show(const QString& title, const QString& text, const QString& style,
                         QWidget* parent)
{
    bool ok = false;
    const int code = style.trimmed().toInt(&ok);
    return show(title, text, ok ? code : StylePlain, parent);
}

int MessageService::show(const QString& title, const QString& text, int style, QWidget* parent)
{
    int answer = AnswerOK;
    if (m_responder) {
        answer = m_responder(title, text, style);
    } else {
        const std::unique_ptr<QMessageBox> box = makeBox(title, text, style, parent);
        switch (box->exec()) {
        case QMessageBox::Cancel:
            answer = AnswerCancel;
            break;
        case QMessageBox::Save:
            answer = AnswerSave;
            break;
        case QMessageBox::Discard:
            answer = AnswerDiscard;
            break;
        default:
            answer = AnswerOK;
            break;
        }
    }
    m_general.LastAnswer = answer;
    return answer;
}

void MessageService::reportFailure(const QFailure& failure, QWidget* parent)
{
    show(QString::fromLatin1(TitleDatabaseError), failure.message, m_catalogue.StyleWarning,
         parent);
}

std::unique_ptr<QMessageBox> MessageService::makeBox(const QString& title, const QString& text,
                                                     int style, QWidget* parent)
{
    // Catalogue texts break their lines with CR LF; the box wants plain line feeds. Any other
    // control or invisible character (from a file or the database) is shown by its code.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown = ShownText::Lines(shown);
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title);
    box->setText(shown);
    switch (style) {
    case StyleCodeWarning:
        box->setIcon(QMessageBox::Warning);
        break;
    case StyleCodeInformation:
        box->setIcon(QMessageBox::Information);
        break;
    case StyleCodeQuestion:
    case StyleCodeSaveChanges:
        box->setIcon(QMessageBox::Question);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    if (style == StyleCodeQuestion) {
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Cancel);
    } else if (style == StyleCodeSaveChanges) {
        box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Save);
        box->setEscapeButton(QMessageBox::Cancel);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    // A message box sizes itself to its text; a long title would be cut off in the title bar.
    // A spacer across the bottom row keeps the box at least as wide as the title needs.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(
            new QSpacerItem(titleBarWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}
