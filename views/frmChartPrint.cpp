// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/frmChartPrint.h"

#include "shell/AppContext.h"
#include "shell/UiBuilders.h"
#include "views/RemovalChart.h"

#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The page in pixels of 1/96 inch: 7.5 by 10 inches inside the margins of a letter or A4 sheet.
constexpr int PageWidth = 720;
constexpr int PageHeight = 960;
constexpr int HeaderWidth = 440; // the identification lines at the top right, wrapped

QLabel* pageLabel(const QString& name, QWidget* parent, bool bold = false, double points = 0)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(bold);
    if (points > 0)
        font.setPointSizeF(points);
    label->setFont(font);
    return label;
}

} // namespace

frmChartPrint::frmChartPrint(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmChartPrint"));
    setAttribute(Qt::WA_DontShowOnScreen);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setFixedSize(PageWidth, PageHeight);

    const SimulationState& state = context.state;
    lblModelName = pageLabel(QStringLiteral("lblModelName"), this, true, 16);
    lblModelName->setText(QStringLiteral("FENDRA MODEL"));
    lblVersion = pageLabel(QStringLiteral("lblVersion"), this);
    lblVersion->setText(Ui::qs(state.General.VersionText));
    for (int i = 0; i < 2; ++i) {
        lblSimId[static_cast<std::size_t>(i)] =
            pageLabel(QStringLiteral("lblSimId(%1)").arg(i), this);
        lblSimId[static_cast<std::size_t>(i)]->setWordWrap(true);
        lblSimId[static_cast<std::size_t>(i)]->setFixedWidth(HeaderWidth);
        lblSimId[static_cast<std::size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    lblSimId[0]->setText(QStringLiteral("Simulation ID:  ") + Ui::qs(state.General.SimID));
    lblSimId[1]->setText(QStringLiteral("Additional Description/Comments:  ") +
                         Ui::qs(state.General.Comments));
    lblDate = pageLabel(QStringLiteral("lblDate"), this);
    lblDate->setAlignment(Qt::AlignRight);
    lblDate->setFixedWidth(HeaderWidth);
    lblChemNameValue = pageLabel(QStringLiteral("lblChemNameValue"), this, true, 12);
    lblChemNameValue->setAlignment(Qt::AlignCenter);
    Ui::setNameText(lblChemNameValue,
                    Ui::qs(state.Chemical.Name) + QStringLiteral(" in ") + Ui::qs(state.Plant.Name),
                    Ui::WideNameWidth);
    Label1 = pageLabel(QStringLiteral("Label1"), this, true, 12);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setText(QStringLiteral("Chemical Removal"));

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(lblModelName);
    left->addWidget(lblVersion);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(lblSimId[0]);
    right->addWidget(lblSimId[1]);
    right->addWidget(lblDate);
    auto* header = new QHBoxLayout;
    header->addLayout(left);
    header->setAlignment(left, Qt::AlignTop);
    header->addStretch();
    header->addLayout(right);

    auto* tanks = new QHBoxLayout;
    const int inUse = state.Plant.NumberOfTanks;
    for (int i = 0; i < 4; ++i) {
        auto* chart = new RemovalChart(
            i == 0 ? QStringLiteral("System") : QStringLiteral("Tank %1").arg(i), this);
        chart->setObjectName(QStringLiteral("chartRemoval(%1)").arg(i));
        chart->setBackgroundBrush(Qt::white);
        chart->setFrameShape(QFrame::NoFrame);
        QSizePolicy policy = chart->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        chart->setSizePolicy(policy);
        chartRemoval[static_cast<std::size_t>(i)] = chart;
        if (i == 0) {
            chart->setFixedSize(560, 380);
        } else {
            // The small charts share one legend line under them (legendTanks): a legend of
            // their own would have to cut the names short.
            chart->setFixedSize(228, 290);
            chart->setValueFont(QFont(QStringLiteral("Arial"), 6));
            tanks->addWidget(chart);
        }
        chart->setVisible(i <= inUse);
        if (i <= inUse)
            fillRemovalChart(*chart, state, i, true);
        if (i > 0)
            chart->setShowLegend(false);
    }
    legendTanks = new RemovalLegend(this);
    legendTanks->setObjectName(QStringLiteral("legendTanks"));
    QStringList tankSeries;
    for (int column = 1; column <= RemovalSeries; ++column)
        tankSeries << chartRemoval[1]->columnLabel(column);
    legendTanks->setEntries(tankSeries);
    legendTanks->setFont(QFont(QStringLiteral("Arial"), 8));
    legendTanks->setVisible(inUse > 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addSpacing(24);
    layout->addWidget(lblChemNameValue);
    layout->addWidget(Label1);
    layout->addSpacing(8);
    layout->addWidget(chartRemoval[0], 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addLayout(tanks);
    layout->addSpacing(4);
    layout->addWidget(legendTanks);
    layout->addStretch();
}

void frmChartPrint::setDateStamp(bool on, const QDateTime& now)
{
    if (!on) {
        lblDate->clear();
        return;
    }
    const QLocale locale = QLocale::system();
    lblDate->setText(QStringLiteral("Date:  ") + locale.toString(now.date(), QLocale::ShortFormat) +
                     QStringLiteral("  Time:  ") +
                     locale.toString(now.time(), QLocale::ShortFormat));
}

void frmChartPrint::render(QPainter& painter, const QRectF& page)
{
    // Lay the page out and size the charts as if it were shown.
    if (!isVisible())
        show();
    const double scale = std::min(page.width() / width(), page.height() / height());
    painter.save();
    painter.translate(page.left() + (page.width() - width() * scale) / 2, page.top());
    painter.scale(scale, scale);
    // The labels come with the page; the charts are drawn from their scenes, which keeps
    // every bar, value and legend entry as vector graphics at any resolution.
    std::array<bool, 4> shown{};
    for (std::size_t i = 0; i < chartRemoval.size(); ++i) {
        shown[i] = chartRemoval[i]->isVisible();
        chartRemoval[i]->hide();
    }
    QWidget::render(&painter, QPoint(), QRegion(),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    for (std::size_t i = 0; i < chartRemoval.size(); ++i) {
        if (!shown[i])
            continue;
        RemovalChart* chart = chartRemoval[i];
        chart->show();
        chart->scene()->render(&painter, QRectF(chart->geometry()), chart->sceneRect());
    }
    painter.restore();
}
