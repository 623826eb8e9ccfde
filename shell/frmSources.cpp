// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmSources.h"

#include "core/modErrOps.h"
#include "shell/AppContext.h"
#include "shell/MessageService.h"
#include "shell/UiBuilders.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmSources::frmSources(AppContext& context, const QString& caption, const QString& intro,
                       std::vector<Field> fields, Check check, QWidget* parent)
    : QDialog(parent), m_context(context), m_fields(std::move(fields)), m_check(std::move(check))
{
    Ui::prepareDialog(this, QStringLiteral("frmSources"), caption);
    m_title = Ui::makeTitleStrip(caption, this);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    auto* introLabel = new QLabel(intro, this);
    introLabel->setObjectName(QStringLiteral("lblIntro"));
    introLabel->setWordWrap(true);
    body->addWidget(introLabel);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    const int wide = QFontMetrics(font()).averageCharWidth() * 48;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields[i];
        auto* label = new QLabel(f.caption, this);
        QWidget* edit = nullptr;
        if (f.multiline) {
            auto* notes = new QPlainTextEdit(f.text, this);
            notes->setTabChangesFocus(true);
            notes->setFixedHeight(QFontMetrics(font()).lineSpacing() * 3 + 12);
            edit = notes;
        } else {
            auto* line = new QLineEdit(f.text, this);
            line->setMaxLength(f.maxLength);
            line->setCursorPosition(0);
            edit = line;
        }
        edit->setObjectName(f.objectName);
        edit->setMinimumWidth(wide);
        label->setBuddy(edit);
        grid->addWidget(label, int(i), 0, f.multiline ? Qt::AlignTop : Qt::AlignVCenter);
        grid->addWidget(edit, int(i), 1);
        m_edits.push_back(edit);
    }
    body->addLayout(grid);

    auto* cmdOK = Ui::makeButton(QStringLiteral("cmdOK"), tr("O&K"), this, true);
    auto* cmdCancel = Ui::makeButton(QStringLiteral("cmdCancel"), tr("&Cancel"), this);
    auto* cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), tr("&Help"), this);
    // The help topic of the Sources dialogs, the chemical's and the plant's.
    connect(cmdOK, &QPushButton::clicked, this, &frmSources::OK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { m_context.help(49, this, m_title); });
    Ui::addButtonRow(body, {cmdOK, cmdCancel, cmdHelp});
    Ui::setTitledLayout(this, m_title, body);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmSources::textOf(int index) const
{
    QWidget* edit = m_edits[std::size_t(index)];
    if (auto* notes = qobject_cast<QPlainTextEdit*>(edit))
        return notes->toPlainText();
    return static_cast<QLineEdit*>(edit)->text();
}

void frmSources::OK()
{
    for (int i = 0; i < int(m_edits.size()); ++i) {
        const QResult<> kept = m_check ? m_check(i, textOf(i)) : QResult<>();
        if (kept)
            continue;
        m_context.messages.show(QStringLiteral("Entry Error"), kept.message(), StyleCodeWarning,
                                this);
        m_edits[std::size_t(i)]->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_accepted = true;
    accept();
}

std::vector<QString> frmSources::texts() const
{
    std::vector<QString> result;
    for (int i = 0; i < int(m_fields.size()); ++i)
        result.push_back(m_accepted ? textOf(i) : m_fields[std::size_t(i)].text);
    return result;
}
