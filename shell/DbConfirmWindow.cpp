// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DbConfirmWindow.h"

#include "shell/AppContext.h"
#include "shell/DbTableEntry.h"
#include "shell/UiBuilders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

DbConfirmWindow::DbConfirmWindow(AppContext& context, DbTableEntry& entry, DbAction action,
                                 int helpTopic, const QString& newName, QWidget* parent)
    : QDialog(parent), m_context(context), m_entry(entry), m_action(action), m_helpTopic(helpTopic)
{
    Ui::BusyPointer busy;
    const DbWindowTexts& texts = entry.texts();
    const ActionCaptions& captions = captionsFor(texts, action);
    const QString title = QString::fromLatin1(captions.title);
    // No window controls of its own: it closes through its buttons.
    Ui::prepareDialog(this, QString::fromLatin1(texts.confirmName), title);
    setModal(true);
    m_name = nameActedOn(newName);
    m_title = Ui::makeTitleStrip(title, this);

    auto* icon = new QLabel(this);
    icon->setObjectName(QString::fromLatin1(texts.iconName));
    QPixmap picture(m_context.imagePath(QStringLiteral("W95Info.ico")));
    if (picture.isNull())
        picture = style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
    icon->setPixmap(picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* intro = new QLabel(QString::fromLatin1(captions.intro), this);
    intro->setObjectName(QString::fromLatin1(texts.introName));
    intro->setWordWrap(true);
    intro->setMinimumWidth(480);
    auto* introRow = new QHBoxLayout;
    introRow->setSpacing(12);
    introRow->addWidget(icon, 0, Qt::AlignTop);
    introRow->addWidget(intro, 1);

    auto* check = new QLabel(QString::fromLatin1(captions.check), this);
    check->setObjectName(QString::fromLatin1(texts.checkName));
    check->setWordWrap(true);

    m_cmdOK = Ui::makeButton(QStringLiteral("cmdDB_OK"), QString::fromLatin1(captions.button), this,
                             true);
    QPushButton* cancel =
        Ui::makeButton(QStringLiteral("cmdDB_Canc"), QStringLiteral("&Cancel"), this);
    QPushButton* help = Ui::makeButton(QStringLiteral("cmdDB_Help"), QStringLiteral("&Help"), this);
    auto* content = new QVBoxLayout;
    content->setSpacing(8);
    content->addLayout(introRow);
    content->addWidget(m_entry.makeView(m_name, this));
    content->addWidget(check);
    Ui::addButtonRow(content, {m_cmdOK, cancel, help});
    Ui::setTitledLayout(this, m_title, content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdOK, &QPushButton::clicked, this, &DbConfirmWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &DbConfirmWindow::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        m_cmdOK->setFocus(Qt::OtherFocusReason);
        m_context.help(m_helpTopic, this, m_title);
    });
}

QString DbConfirmWindow::nameActedOn(const QString& newName)
{
    const QString entryName = m_entry.name();
    switch (m_action) {
    case DbAction::Rename:
        return newName;
    case DbAction::Change:
    case DbAction::DeleteFromDatabase: {
        // The stored row keeps its own spelling, whatever letter case was typed; the action then
        // acts on exactly the row the user is shown.
        const std::optional<QString> stored = m_entry.storedName(entryName, this);
        return stored && !stored->isEmpty() ? *stored : entryName;
    }
    case DbAction::Add:
    case DbAction::DeleteFromSimulation:
    case DbAction::ReturnOriginal:
        break;
    }
    return entryName;
}

void DbConfirmWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Ui::centreOnScreen(this);
}

void DbConfirmWindow::confirm()
{
    m_outcome.done = m_entry.carryOut(m_action, m_name, m_outcome, this);
    if (m_outcome.done)
        accept();
    else
        reject();
}
