// SPDX-License-Identifier: GPL-3.0-or-later
// Inventories at full scale: the table import of 100,000 chemicals into a new database, the
// Screening window with 100,000 stored chemicals (opening it and filtering its list of names),
// and the Database window with the same chemicals (opening it, and filtering its table as the
// user types, the view drawn after each change). The windows run on Qt's offscreen platform.
#include "analysis/NameChecklist.h"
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

#include <cstdlib>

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
