// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DbMessageWindow.h"

#include "shell/AppContext.h"
#include "shell/DbTableEntry.h"
#include "shell/UiBuilders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <optional>

DbMessageWindow::DbMessageWindow(AppContext& context, const DbTableEntry& entry, int helpTopic,
                                 Confirm confirm, QWidget* parent)
    : QDialog(parent), m_context(context), m_entry(entry), m_helpTopic(helpTopic),
      m_confirm(std::move(confirm))
{
    Ui::BusyPointer busy;
    const DbWindowTexts& texts = entry.texts();
    const QString title = QString::fromLatin1(texts.messageTitle);
    // No window controls of its own: it closes through its buttons.
    Ui::prepareDialog(this, QString::fromLatin1(texts.messageName), title);
    setModal(true);
    m_title = Ui::makeTitleStrip(title, this);

    auto* label2 = new QLabel(QString::fromLatin1(texts.messageText), this);
    label2->setObjectName(QStringLiteral("Label2"));

    m_optSave[0] = new QRadioButton(QStringLiteral("CHANGE the properties of "), this);
    m_optSave[0]->setObjectName(QStringLiteral("optSave(0)"));
    m_optSave[0]->setChecked(true);
    // The stored row's own spelling of the name, which a change acts on.
    QString name = entry.name();
    if (const std::optional<QString> stored = entry.storedName(name, this);
        stored && !stored->isEmpty())
        name = *stored;
    auto* lblOptSave = new QLabel(this);
    lblOptSave->setObjectName(QStringLiteral("lblOptSave"));
    Ui::setNameText(lblOptSave, name + QStringLiteral(" in the database."));
    m_optSave[1] = new QRadioButton(QString::fromLatin1(texts.renameOption), this);
    m_optSave[1]->setObjectName(QStringLiteral("optSave(1)"));
    m_txtNewNm = new QLineEdit(this);
    m_txtNewNm->setObjectName(QStringLiteral("txtNewNm"));
    m_txtNewNm->setMinimumWidth(300);
    Ui::limitNameLength(m_txtNewNm, [this] {
        const MessageCatalogue& cat = m_context.messages.catalogue();
        m_context.messages.show(cat.TitleNameTooLong, cat.MsgNameCut, cat.StyleWarning, this);
    });

    auto* changeRow = new QHBoxLayout;
    changeRow->setSpacing(0);
    changeRow->addWidget(m_optSave[0]);
    changeRow->addWidget(lblOptSave);
    changeRow->addStretch(1);
    auto* options = new QGridLayout;
    options->setColumnMinimumWidth(0, 20);
    options->setColumnStretch(3, 1);
    options->addLayout(changeRow, 0, 0, 1, 4);
    options->addWidget(m_optSave[1], 1, 0, 1, 4);
    options->addWidget(new QLabel(QStringLiteral("New Name"), this), 2, 1);
    options->addWidget(m_txtNewNm, 2, 2, 1, 2);

    m_cmdOK = Ui::makeButton(QStringLiteral("cmdOK"), QStringLiteral("O&K"), this, true);
    QPushButton* cancel =
        Ui::makeButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    QPushButton* help = Ui::makeButton(QStringLiteral("cmdHelp"), QStringLiteral("&Help"), this);
    auto* content = new QVBoxLayout;
    content->setSpacing(10);
    content->addWidget(label2);
    content->addLayout(options);
    Ui::addButtonRow(content, {m_cmdOK, cancel, help});
    Ui::setTitledLayout(this, m_title, content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Typing a new name chooses RENAME.
    connect(m_txtNewNm, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_optSave[1]->setChecked(true);
    });
    connect(m_cmdOK, &QPushButton::clicked, this, &DbMessageWindow::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &DbMessageWindow::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        m_cmdOK->setFocus(Qt::OtherFocusReason);
        m_context.help(m_helpTopic, this, m_title);
    });
}

void DbMessageWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Ui::centreOnScreen(this);
}

void DbMessageWindow::refuseNewName(const QString& title, const QString& text, const QString& style)
{
    Ui::setFieldLook(m_txtNewNm, Ui::FieldLook::Highlighted);
    m_context.messages.show(title, text, style, this);
    m_txtNewNm->setFocus(Qt::OtherFocusReason);
}

void DbMessageWindow::cmdOK_Click()
{
    if (m_optSave[0]->isChecked())
        return openConfirmation(DbAction::Change, QString());

    const MessageCatalogue& cat = m_context.messages.catalogue();
    const QString name = m_txtNewNm->text();
    if (name.isEmpty())
        return refuseNewName(cat.TitleIncompleteField, cat.MsgNotCompleted, cat.StyleInformation);
    // A name of blanks only would be stored as a row nobody can pick by name.
    if (name.trimmed().isEmpty())
        return refuseNewName(cat.TitleInvalidEntry, cat.MsgInvalidName, cat.StyleWarning);
    const std::optional<QString> stored = m_entry.storedName(name, this);
    if (!stored)
        return;
    if (!stored->isEmpty())
        return refuseNewName(QString(), cat.MsgNameInUse, cat.StyleInformation);
    openConfirmation(DbAction::Rename, name);
}

void DbMessageWindow::openConfirmation(DbAction action, const QString& newName)
{
    Ui::setTitleGrey(m_title, true);
    m_outcome = m_confirm(action, newName, this);
    Ui::setTitleGrey(m_title, false);
    accept();
}
