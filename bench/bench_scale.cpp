// SPDX-License-Identifier: GPL-3.0-or-later
// Inventories at full scale: the table import of 100,000 chemicals into a new database, the
// Screening window with 100,000 stored chemicals (opening it and filtering its list of names),
// and the Database window with the same chemicals (opening it, and filtering its table as the
// user types, the view drawn after each change). The windows run on Qt's offscreen platform.
#include "analysis/NameChecklist.h"
#include "analysis/ScreeningTable.h"
#include "analysis/frmScreening.h"
#include "database/frmDatabase.h"
#include "model/SimulationState.h"
#include "shell/AppContext.h"
#include "shell/MessageService.h"
#include "store/ModelDatabase.h"
#include "store/TableTransfer.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr int Chemicals = 100000;

QByteArray chemicalsFile(int rows)
{
    QByteArray csv = "Name,Type,MolarMass,DataTemperature_C,WaterSolubility_g,VapourPressure,"
                     "logKow,Kaw,Ksw,Kwa,Ksa,UseReadyTest,ReadyTestValue,HalfLife_h(Primary),"
                     "HalfLife_h(Aeration),HalfLife_h(Settling),HalfLife_h(LagoonAerated),"
                     "HalfLife_h(LagoonFacultative)\r\n";
    for (int i = 0; i < rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        csv += "Substance " + n + ",1,9" + n + ".5,25,1.5e-" + QByteArray::number(i % 9) + ",0." +
               n + "1,3.2,,,,,0,,4" + n + ",1" + n + ",48,200,1E+11\r\n";
    }
    return csv;
}

void BM_ImportChemicals(benchmark::State& state)
{
    const QByteArray csv = chemicalsFile(Chemicals);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ModelDatabase db;
        if (!db.open(dir.filePath(QStringLiteral("import.mdb"))))
            state.SkipWithError("the database could not be made");
        state.ResumeTiming();
        const QResult<TableTransfer::Imported> r =
            TableTransfer::ImportTable(db, TableTransfer::Table::Chemicals, csv, {});
        if (!r || !r->refusals.isEmpty() || r->added != Chemicals)
            state.SkipWithError("the import did not store every row");
    }
}
BENCHMARK(BM_ImportChemicals)->Unit(benchmark::kMillisecond)->Iterations(1);

QStringList manyNames()
{
    QStringList names;
    names.reserve(Chemicals);
    for (int i = 0; i < Chemicals; ++i)
        names << QStringLiteral("Substance %1 of the inventory").arg(i);
    return names;
}

void BM_ScreeningListFilter(benchmark::State& state)
{
    NameChecklist list;
    list.setNames(manyNames());
    int k = 0;
    for (auto _ : state) {
        list.setFilter(QStringLiteral("%1 OF").arg(k++ % 1000));
        benchmark::DoNotOptimize(list.rowCount());
    }
}
BENCHMARK(BM_ScreeningListFilter)->Unit(benchmark::kMillisecond);

// A database holding the chemicals of the file, made once.
class StoredInventory {
public:
    StoredInventory()
    {
        const QResult<> opened = m_db.open(m_dir.filePath(QStringLiteral("inventory.mdb")));
        const QResult<TableTransfer::Imported> r = TableTransfer::ImportTable(
            m_db, TableTransfer::Table::Chemicals, chemicalsFile(Chemicals), {});
        stored = opened && r && r->refusals.isEmpty() && r->added == Chemicals;
    }
    bool stored = false;
    ModelDatabase& db() { return m_db; }

private:
    QTemporaryDir m_dir;
    ModelDatabase m_db;
};

// The inventory the window benchmarks share, stored once.
StoredInventory& sharedInventory()
{
    static StoredInventory inventory;
    return inventory;
}

void BM_ScreeningOpen(benchmark::State& state)
{
    StoredInventory& inventory = sharedInventory();
    if (!inventory.stored) {
        state.SkipWithError("the inventory was not stored");
        return;
    }
    SimulationState simulation;
    MessageService messages(simulation.General);
    AppContext context{simulation, messages, QDir::tempPath(), {}};
    for (auto _ : state) {
        frmScreening window(context, inventory.db());
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ScreeningOpen)->Unit(benchmark::kMillisecond);

void BM_DatabaseWindowOpen(benchmark::State& state)
{
    StoredInventory& inventory = sharedInventory();
    if (!inventory.stored) {
        state.SkipWithError("the inventory was not stored");
        return;
    }
    SimulationState simulation;
    MessageService messages(simulation.General);
    AppContext context{simulation, messages, QDir::tempPath(), {}};
    for (auto _ : state) {
        frmDatabase window(context, inventory.db());
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DatabaseWindowOpen)->Unit(benchmark::kMillisecond);

// One change of the filter text as a key press makes it, until the view has drawn the rows it
// shows. Each text is new (not a longer form of the last), so every change looks at all rows.
void BM_DatabaseWindowFilter(benchmark::State& state)
{
    StoredInventory& inventory = sharedInventory();
    if (!inventory.stored) {
        state.SkipWithError("the inventory was not stored");
        return;
    }
    SimulationState simulation;
    MessageService messages(simulation.General);
    AppContext context{simulation, messages, QDir::tempPath(), {}};
    frmDatabase window(context, inventory.db());
    window.show();
    QApplication::processEvents();
    QLineEdit* filter = window.filterField(frmDatabase::Table::Chemicals);
    int k = 0;
    for (auto _ : state) {
        filter->setText(QStringLiteral("ce %1").arg(k++ % 1000));
        window.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DatabaseWindowFilter)->Unit(benchmark::kMillisecond);

// A click on a heading: the table sorted by the names, then by the molar masses, each time until
// the view has drawn the rows it shows.
void BM_DatabaseWindowSort(benchmark::State& state)
{
    StoredInventory& inventory = sharedInventory();
    if (!inventory.stored) {
        state.SkipWithError("the inventory was not stored");
        return;
    }
    SimulationState simulation;
    MessageService messages(simulation.General);
    AppContext context{simulation, messages, QDir::tempPath(), {}};
    frmDatabase window(context, inventory.db());
    window.show();
    QApplication::processEvents();
    QTableView* view = window.view(frmDatabase::Table::Chemicals);
    int k = 0;
    for (auto _ : state) {
        view->sortByColumn(k % 2 == 0 ? 0 : 2,
                           k % 4 < 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
        ++k;
        window.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DatabaseWindowSort)->Unit(benchmark::kMillisecond);

// The Screening window's results table with 100,000 chemicals in 4 plants (400,000 pairs, one in
// 50 failed, the sludge figures of one plant in four empty), in a view that draws its rows after
// each step: a click on a number heading (each time another column and order), and a change of
// the name filter.
struct ScreeningResults {
    Analysis::BatchInput input;
    Analysis::BatchResult result;
    ScreeningResults()
    {
        for (int c = 0; c < Chemicals; ++c) {
            Analysis::BatchChemical chemical;
            chemical.record.Name = "Substance " + std::to_string(c) + " of the inventory";
            input.chemicals.push_back(std::move(chemical));
        }
        for (int p = 0; p < 4; ++p) {
            Analysis::BatchPlant plant;
            plant.record.Name = "Plant " + std::to_string(p);
            input.plants.push_back(std::move(plant));
        }
        result.pairs.resize(std::size_t(Chemicals) * 4);
        std::uint32_t x = 12345;
        for (std::size_t k = 0; k < result.pairs.size(); ++k) {
            Analysis::PairResult& r = result.pairs[k];
            x = x * 1664525u + 1013904223u;
            r.finished = x % 50 != 0;
            if (!r.finished) {
                r.failure = "Cannot compute the overall mass balance.";
                continue;
            }
            for (std::size_t i = 0; i < r.values.size(); ++i)
                r.values[i] = float((x >> (i * 3)) % 10000) / 100.0f;
            for (std::size_t i = 0; i < r.figures.size(); ++i)
                r.figures[i] = k % 4 == 3 && (i == 1 || i == 2)
                                   ? std::numeric_limits<float>::quiet_NaN()
                                   : float((x >> (i * 5)) % 100000) / 1000.0f;
        }
    }
};

void BM_ScreeningTableSort(benchmark::State& state)
{
    static ScreeningResults results;
    QStringList headings;
    for (int c = 0; c < ScreeningTable::ColumnCount; ++c)
        headings << QStringLiteral("Column %1").arg(c);
    ScreeningTable table(headings);
    table.setRun(&results.input, &results.result);
    QTableView view;
    view.setModel(&table);
    view.setSortingEnabled(true);
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        view.sortByColumn(ScreeningTable::FirstValueColumn + k % 10,
                          k % 20 < 10 ? Qt::DescendingOrder : Qt::AscendingOrder);
        ++k;
        view.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ScreeningTableSort)->Unit(benchmark::kMillisecond);

void BM_ScreeningTableFilter(benchmark::State& state)
{
    static ScreeningResults results;
    QStringList headings;
    for (int c = 0; c < ScreeningTable::ColumnCount; ++c)
        headings << QStringLiteral("Column %1").arg(c);
    ScreeningTable table(headings);
    table.setRun(&results.input, &results.result);
    QTableView view;
    view.setModel(&table);
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        table.setFilter(QStringLiteral("%1 OF").arg(k++ % 1000));
        view.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ScreeningTableFilter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
