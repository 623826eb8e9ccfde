// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AboutTexts.h"

#include "shell/AppContext.h"
#include "shell/UiBuilders.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace AboutTexts {

void addHeading(AppContext& context, QWidget* parent, QVBoxLayout* layout)
{
    const GeneralValues& general = context.state.General;

    auto* icon = new QLabel(parent);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(Ui::picture(context.imagePath(QStringLiteral("Fendrav2.ico"))).pixmap(48));
    auto* name = new QLabel(QStringLiteral("Fendra"), parent);
    name->setObjectName(QStringLiteral("lblName"));
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 2.6);
    big.setBold(true);
    name->setFont(big);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addWidget(name);
    top->addStretch();
    layout->addLayout(top);

    auto* title = new QLabel(QStringLiteral("Fate of Chemicals in Sewage Treatment Plants\n"
                                            "A Steady-State Fugacity Model"),
                             parent);
    title->setObjectName(QStringLiteral("lblTitleText"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto* version = new QLabel(
        Ui::qs(general.CopyrightText) + QLatin1Char('\n') + Ui::qs(general.VersionText), parent);
    version->setObjectName(QStringLiteral("lblVersion"));
    layout->addWidget(version);
}

} // namespace AboutTexts
