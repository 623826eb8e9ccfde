#include "MessageService.h"

#include <QMessageBox>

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
        // Catalogue texts break their lines with CR LF; the box wants plain line feeds.
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(shown);
        switch (style) {
        case StyleCodeWarning:
            box.setIcon(QMessageBox::Warning);
            break;
        case StyleCodeInformation:
            box.setIcon(QMessageBox::Information);
            break;
        case StyleCodeQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        if (style == StyleCodeQuestion) {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        answer = box.exec() == QMessageBox::Cancel ? AnswerCancel : AnswerOK;
    }
    m_general.LastAnswer = answer;
    return answer;
}
