// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/frmChart.h"

#include "shell/AppContext.h"
#include "shell/UiBuilders.h"
#include "views/ImageExport.h"
#include "views/RemovalChart.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int HelpCharts = 44;

QLabel* framedLabel(const QString& name, const QString& text, QWidget* parent)
{
    QLabel* label = Ui::makeValueLabel(name, parent, 320, Qt::AlignLeft | Qt::AlignVCenter);
    label->setMargin(2);
    label->setText(text);
    return label;
}

} // namespace

frmChart::frmChart(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_context(context)
{
    setObjectName(QStringLiteral("frmChart"));
    setWindowTitle(QStringLiteral("Charts"));
    const SimulationState& state = context.state;

    lblChemNameValue =
        framedLabel(QStringLiteral("lblChemNameValue"), Ui::qs(state.Chemical.Name), this);
    lblSysNameValue =
        framedLabel(QStringLiteral("lblSysNameValue"), Ui::qs(state.Plant.Name), this);
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("Chemical:"), this), 0, 0);
    names->addWidget(lblChemNameValue, 0, 1);
    names->addWidget(new QLabel(QStringLiteral("Treatment Plant:"), this), 1, 0);
    names->addWidget(lblSysNameValue, 1, 1);
    names->setColumnStretch(2, 1);

    chartRemoval = new RemovalChart(QStringLiteral("Chemical Removal"), this);
    chartRemoval->setObjectName(QStringLiteral("chartRemoval"));
    chartRemoval->setFixedSize(600, 380);

    auto* frame = new QGroupBox(QStringLiteral("Select Chart"), this);
    frame->setObjectName(QStringLiteral("fraChart"));
    auto* options = new QHBoxLayout(frame);
    const int tanks = state.Plant.NumberOfTanks;
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(
            i == 0 ? QStringLiteral("System") : QStringLiteral("Tank %1").arg(i), frame);
        option->setObjectName(QStringLiteral("optChart(%1)").arg(i));
        option->setVisible(i <= tanks);
        connect(option, &QRadioButton::clicked, this, [this, i] { optChart_Click(i); });
        options->addWidget(option);
        optChart[static_cast<std::size_t>(i)] = option;
    }
    options->addStretch();

    cmdOK = new QPushButton(QStringLiteral("O&K"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    connect(cmdHelp, &QPushButton::clicked, this, [this] { m_context.help(HelpCharts, this); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(frame, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdHelp);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(names);
    layout->addWidget(chartRemoval);
    layout->addLayout(bottom);

    ImageExport::Source picture;
    picture.painting = [this] {
        return [this](QPainter& painter, const QSize& size) { paintShown(painter, size); };
    };
    picture.screenSize = [this] { return chartRemoval->size(); };
    picture.title = [this] {
        return QStringLiteral("Chemical Removal - ") +
               optChart[static_cast<std::size_t>(m_shown)]->text();
    };
    picture.fileName = [this] {
        return (Ui::qs(m_context.state.General.SimID) + QStringLiteral(" Removal ") +
                optChart[static_cast<std::size_t>(m_shown)]->text())
            .trimmed();
    };
    ImageExport::addImageActions(this, {chartRemoval}, context, picture);

    optChart[0]->setChecked(true);
    optChart_Click(0);
    adjustSize();
    Ui::centreOnScreen(this);
}

void frmChart::optChart_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(optChart.size()))
        return;
    m_shown = index;
    fillRemovalChart(*chartRemoval, m_context.state, index, true);
}

void frmChart::paintShown(QPainter& painter, const QSize& size) const
{
    // A chart of its own at the size asked for, so that axes, labels and legend are laid out for
    // that size rather than stretched; it is never shown on the screen.
    RemovalChart chart(QStringLiteral("Chemical Removal"));
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.setFrameShape(QFrame::NoFrame);
    chart.resize(size);
    fillRemovalChart(chart, m_context.state, m_shown, true);
    chart.show();
    chart.scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), chart.sceneRect());
}
