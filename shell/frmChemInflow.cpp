// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmChemInflow.h"

#include "core/NumberText.h"
#include "shell/AppContext.h"
#include "shell/FieldCheck.h"
#include "shell/UiBuilders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmChemInflow::frmChemInflow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    Ui::prepareDialog(this, QStringLiteral("frmChemInflow"), tr("Chemical Inflow"));

    m_title = Ui::makeTitleStrip(tr("Chemical Inflow"), this);
    auto* label = new QLabel(tr("Inflow -- Chemical Conc."), this);
    label->setObjectName(QStringLiteral("lblInflow(0)"));
    m_inflow = new QLineEdit(this);
    m_inflow->setObjectName(QStringLiteral("txtInflow"));
    m_inflow->setAlignment(Qt::AlignRight);
    label->setBuddy(m_inflow);
    auto* unit = new QLabel(QStringLiteral("g/m") + Ui::qs(context.state.General.CubedSign), this);
    unit->setObjectName(QStringLiteral("lblInflow(1)"));

    auto* cmdOK = Ui::makeButton(QStringLiteral("cmdOK"), tr("O&K"), this, true);
    auto* cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), tr("&Help"), this);
    auto* cmdCancel = Ui::makeButton(QStringLiteral("cmdCancel"), tr("&Cancel"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmChemInflow::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { m_context.help(33, this, m_title); });
    connect(m_inflow, &QLineEdit::textChanged, this,
            [this] { Ui::setFieldLook(m_inflow, Ui::FieldLook::Normal); });
    Ui::setArrowFocus(m_inflow, cmdHelp, cmdOK);

    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_inflow, 1);
    field->addWidget(unit);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdCancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addLayout(field);
    body->addSpacing(12);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addLayout(body);

    const float remembered = context.state.Dialogs.RememberedInflow;
    m_inflow->setText(remembered != 0 ? NumberText::EntryForm(remembered) : QStringLiteral("0.01"));

    setFixedSize(400, sizeHint().height());
    Ui::centreOnScreen(this);
    m_inflow->setFocus();
    m_inflow->selectAll();
}

void frmChemInflow::Reset(DialogMemory& memory)
{
    memory.RememberedInflow = 0;
}

void frmChemInflow::ok()
{
    if (!modErrOps::CheckNumericField(m_inflow, InputFields::EntryRule::Positive,
                                      m_context.messages))
        return;
    const float value = NumberText::ReadEntry(m_inflow->text());
    m_context.state.Dialogs.RememberedInflow = value;
    m_context.state.Totals.InflowChemConc_gm3 = value;
    accept();
}
