// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A computed simulation for the tests of the read-only views: a state, a message service and a
// window context whose help opener records the topic, with chemicals and plants that the fate
// model has run on.

#include "model/SimulationState.h"
#include "shell/AppContext.h"
#include "shell/MessageService.h"
#include "tests/support/SampleSimulations.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace ViewTest {

// The sample chemicals and plants, reachable as ViewTest names.
using namespace Samples;

// The state of one run and the context windows are given; help calls are recorded.
struct Simulation {
    SimulationState state;
    MessageService messages{state.General};
    AppContext context{state, messages, QStringLiteral(FENDRA_APP_DIR), {}};
    int helpCalls = 0;
    QLabel* helpCallerTitle = nullptr;

    Simulation(ChemicalRecord chem, PlantRecord plant, float inflow = 1)
    {
        setUnitSigns(state.General);
        const Result<> result = computeInto(state, std::move(chem), std::move(plant), inflow);
        EXPECT_TRUE(result.ok()) << result.message();
        context.openHelp = [this](QWidget*, QLabel* title) {
            ++helpCalls;
            helpCallerTitle = title;
        };
    }
};

inline QString cell(const QWidget& window, const QString& grid, int row, int column)
{
    const auto* g = window.findChild<QTableWidget*>(grid);
    if (g == nullptr) {
        ADD_FAILURE() << "no grid " << grid.toStdString();
        return {};
    }
    const QTableWidgetItem* item = g->item(row, column);
    return item != nullptr ? item->text() : QString();
}

inline QString label(const QWidget& window, const QString& name)
{
    const auto* l = window.findChild<QLabel*>(name);
    if (l == nullptr) {
        ADD_FAILURE() << "no label " << name.toStdString();
        return {};
    }
    return l->text();
}

// Every text a grid cell or label of the window shows.
inline QStringList shownTexts(const QWidget& window)
{
    QStringList texts;
    for (const QTableWidget* grid : window.findChildren<QTableWidget*>())
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem* item = grid->item(r, c))
                    texts << item->text();
    for (const QLabel* l : window.findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

// No text reads as a non-finite number ("nan", "inf", "-inf", "1.#INF" ...).
inline void expectNoNonFiniteText(const QWidget& window)
{
    static const QRegularExpression nonFinite(QStringLiteral("\\b(nan|inf|infinity)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& text : shownTexts(window))
        EXPECT_FALSE(nonFinite.match(text).hasMatch()) << text.toStdString();
}

} // namespace ViewTest
