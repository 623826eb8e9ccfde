// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmAbout.h"

#include "core/modGeneral.h"
#include "shell/AboutTexts.h"
#include "shell/AppContext.h"
#include "shell/UiBuilders.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAbout::frmAbout(AppContext& context, QWidget* parent) : QDialog(parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Ui::prepareDialog(this, QStringLiteral("frmAbout"), tr("About Fendra"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    AboutTexts::addHeading(context, this, layout);

    auto* citation = new QLabel(
        tr("The model rests on: Fendra Modelling Group, \"A steady-state fugacity model of the "
           "fate of chemicals in sewage treatment plants of one to three tanks\", Technical "
           "Report FMG-2024-01, 2024."),
        this);
    citation->setObjectName(QStringLiteral("lblCitation"));
    citation->setWordWrap(true);
    layout->addWidget(citation);

    auto* maker = new QLabel(tr("Fendra Modelling Group\n"
                                "Environmental Modelling Laboratory\n"
                                "12 Riverside Road, Harbour Town\n\n"
                                "Programming: The Fendra developers"),
                             this);
    maker->setObjectName(QStringLiteral("lblMaker"));
    layout->addWidget(maker);

    auto* licence = new QLabel(modGeneral::LicenceSentence().replace(u'\n', u' '), this);
    licence->setObjectName(QStringLiteral("lblLicence"));
    licence->setWordWrap(true);
    layout->addWidget(licence);

    if (!context.databaseInUse.isEmpty()) {
        auto* database = new QLabel(context.databaseInUse, this);
        database->setObjectName(QStringLiteral("lblDatabase"));
        database->setWordWrap(true);
        database->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(database);
    }

    auto* cmdNewFeatures =
        Ui::makeButton(QStringLiteral("cmdNewFeatures"), tr("New &Features"), this);
    auto* cmdClose = Ui::makeButton(QStringLiteral("cmdClose"), tr("&Close"), this, true);
    auto* cmdHelp = Ui::makeButton(QStringLiteral("cmdHelp"), tr("&Help"), this);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdHelp, &QPushButton::clicked, this, [this, cmdClose, &context] {
        cmdClose->setFocus();
        context.help(50, this);
    });
    connect(cmdNewFeatures, &QPushButton::clicked, this, [this, cmdClose, &context] {
        cmdClose->setFocus();
        context.help(11, this);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdNewFeatures);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    setFixedSize(500, sizeHint().height());
    Ui::centreOnScreen(this);
    cmdClose->setFocus();
    QApplication::restoreOverrideCursor();
}
