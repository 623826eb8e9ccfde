// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmSimID.h"

#include "shell/AppContext.h"
#include "shell/UiBuilders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmSimID::frmSimID(AppContext& context, bool startEmpty, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    Ui::prepareDialog(this, QStringLiteral("frmSimID"), tr("Simulation ID"));

    m_title = Ui::makeTitleStrip(tr("Simulation ID"), this);
    auto* lblSimID = new QLabel(tr("Enter a unique simulation identifier"), this);
    lblSimID->setObjectName(QStringLiteral("lblSimID"));
    m_simId = new QLineEdit(this);
    m_simId->setObjectName(QStringLiteral("txtSimID"));
    auto* lblAddComments = new QLabel(tr("Additional description/comments (optional)"), this);
    lblAddComments->setObjectName(QStringLiteral("lblAddComments"));
    m_comments = new QLineEdit(this);
    m_comments->setObjectName(QStringLiteral("txtAddComments"));
    lblSimID->setBuddy(m_simId);
    lblAddComments->setBuddy(m_comments);

    auto* cmdOK = Ui::makeButton(QStringLiteral("cmdOK"), tr("O&K"), this, true);
    auto* cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), tr("&Help"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmSimID::ok);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { m_context.help(30, this, m_title); });

    Ui::setArrowFocus(m_simId, cmdOK, m_comments);
    Ui::setArrowFocus(m_comments, m_simId, cmdOK);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdHelp);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 12);
    body->addWidget(lblSimID);
    body->addWidget(m_simId);
    body->addSpacing(8);
    body->addWidget(lblAddComments);
    body->addWidget(m_comments);
    body->addSpacing(8);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addLayout(body);

    // A confirmed identifier is shown again; before any, the remembered entries.
    const GeneralValues& general = context.state.General;
    const DialogMemory& memory = context.state.Dialogs;
    if (!startEmpty) {
        const bool confirmed = !general.SimID.empty();
        m_simId->setText(Ui::qs(confirmed ? general.SimID : memory.RememberedSimID));
        m_comments->setText(Ui::qs(confirmed ? general.Comments : memory.RememberedComments));
    }

    setFixedSize(440, sizeHint().height());
    Ui::centreOnScreen(this);
    m_simId->setFocus();
}

void frmSimID::Reset(DialogMemory& memory)
{
    memory.RememberedSimID.clear();
    memory.RememberedComments.clear();
}

void frmSimID::ok()
{
    // No check: an empty identifier is accepted.
    SimulationState& state = m_context.state;
    state.Dialogs.RememberedSimID = state.General.SimID = Ui::ss(m_simId->text());
    state.Dialogs.RememberedComments = state.General.Comments = Ui::ss(m_comments->text());
    accept();
}
