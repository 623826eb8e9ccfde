// SPDX-License-Identifier: GPL-3.0-or-later
// The model database at a size far beyond a user's library: 100,000 chemicals and 10,000
// treatment plants. Listing every name, loading, the lower-case "already stored" test, comparing,
// saving, deleting and adding single entries, each near the end of the table.
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Chemicals = 100000;
constexpr int Plants = 10000;

QString chemicalName(int i)
{
    return QStringLiteral("Chemical %1").arg(i, 6, 10, QLatin1Char('0'));
}
QString plantName(int i)
{
    return QStringLiteral("Plant %1").arg(i, 5, 10, QLatin1Char('0'));
}

ChemicalRecord chemical(const QString& name)
{
    ChemicalRecord c;
    c.Name = name.toStdString();
    c.Type = StoredType(ChemicalType::Properties);
    c.MolarMass = 92.14f;
    c.DataTemperature_C = 25;
    c.WaterSolubility_g = 526;
    c.VapourPressure = 3800;
    c.logKow = 2.73f;
    c.ReadyTestValue = -1;
    c.HalfLife_h = {10, 1, 1, 200, 1200};
    return c;
}

PlantRecord plant(const QString& name)
{
    PlantRecord p;
    p.Name = name.toStdString();
    p.NumberOfTanks = 3;
    p.InfluentFlow = 1000;
    p.InfluentVSSConc = 150;
    p.MTCLiquid = 0.05f;
    p.MTCGas = 5;
    const int types[] = {TankPrimary, TankAeration, TankSettling};
    for (int n = 0; n < 3; ++n) {
        TankRecord& t = p.Tanks[n];
        t.Type = types[n];
        t.Area = 1000;
        t.Depth = 4;
        t.OutflowVSSConc = 2500;
        t.BiosolidsFraction = 0.0025f;
        t.UseRemove = VbTrue;
        t.RemoveFlow = 0.01f;
        t.SludgeConc = 7500;
    }
    return p;
}

// Fills the tables in one transaction of a plain connection, as a large existing file would be.
bool fill(const QString& path)
{
    bool ok = true;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        ok = db.open() && db.transaction();
        QSqlQuery q(db);
        ok = ok && q.prepare(QStringLiteral(
                       "INSERT INTO \"Chemicals\" (\"Name\", \"Type\", \"MolarMass\", "
                       "\"UseReadyTest\", \"HalfLife_h(Aeration)\") VALUES (?, 1, ?, 0, 1)"));
        for (int i = 1; ok && i <= Chemicals; ++i) {
            q.bindValue(0, chemicalName(i));
            q.bindValue(1, 50.0 + i % 400);
            ok = q.exec();
        }
        ok = ok && q.prepare(QStringLiteral(
                       "INSERT INTO \"Systems\" (\"Name\", \"Number of Tanks\", \"Influent Flow\", "
                       "\"Type (Tank 0)\", \"Type (Tank 1)\", \"Type (Tank 2)\") VALUES (?, 3, ?, "
                       "0, 1, 2)"));
        for (int i = 1; ok && i <= Plants; ++i) {
            q.bindValue(0, plantName(i));
            q.bindValue(1, 1000.0 + i);
            ok = q.exec();
        }
        if (!ok)
            std::fprintf(stderr, "fill: %s\n", qPrintable(q.lastError().text()));
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

template <class T> void check(benchmark::State& state, const QResult<T>& status)
{
    if (!status.ok())
        state.SkipWithError(qPrintable(status.message()));
}

void registerAll(ModelDatabase& db)
{
    const QString lastChemical = chemicalName(Chemicals);
    const QString lastPlant = plantName(Plants);

    benchmark::RegisterBenchmark("ChemicalNames/100000", [&db](benchmark::State& state) {
        for (auto _ : state) {
            const auto names = modDBChemOps::ChemicalNames(db);
            benchmark::DoNotOptimize(names.value());
            check(state, names);
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SystemNames/10000", [&db](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(modDBTreatOps::SystemNames(db).value());
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("LoadChemical/last", [&db, lastChemical](benchmark::State& state) {
        for (auto _ : state) {
            const ChemicalRecord c = modDBChemOps::LoadChemical(db, lastChemical).value();
            if (c.Name.empty())
                state.SkipWithError("not found");
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("IsChemicalStored/last in other case",
                                 [&db, lastChemical](benchmark::State& state) {
                                     const QString upper = lastChemical.toUpper();
                                     for (auto _ : state)
                                         if (!modDBChemOps::IsChemicalStored(db, upper).value())
                                             state.SkipWithError("not found");
                                 })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FindChemicalFolded/absent", [&db](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(
                modDBChemOps::FindChemicalFolded(db, QStringLiteral("Absent")).value());
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SaveChemicalChanges/last", [&db, lastChemical](
                                                                 benchmark::State& state) {
        ChemicalRecord c = chemical(lastChemical);
        for (auto _ : state) {
            c.MolarMass += 1;
            check(state, modDBChemOps::SaveChemicalChanges(db, c));
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DeleteChemical/last", [&db,
                                                         lastChemical](benchmark::State& state) {
        const ChemicalRecord c = chemical(lastChemical);
        for (auto _ : state) {
            check(state, modDBChemOps::DeleteChemical(db, lastChemical));
            state.PauseTiming();
            check(state, modDBChemOps::AddChemical(db, c));
            state.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AddChemical/one", [&db](benchmark::State& state) {
        const ChemicalRecord c = chemical(QStringLiteral("Added chemical"));
        for (auto _ : state) {
            check(state, modDBChemOps::AddChemical(db, c));
            state.PauseTiming();
            check(state, modDBChemOps::DeleteChemical(db, QStringLiteral("Added chemical")));
            state.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("LoadSystem/last", [&db, lastPlant](benchmark::State& state) {
        for (auto _ : state)
            if (modDBTreatOps::LoadSystem(db, lastPlant).value().Name.empty())
                state.SkipWithError("not found");
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("CompareSystem/last in other case", [&db, lastPlant](
                                                                         benchmark::State& state) {
        const PlantRecord p = plant(lastPlant.toLower());
        for (auto _ : state)
            if (modDBTreatOps::CompareSystem(db, p).value() ==
                modDBTreatOps::StoredMatch::NotStored)
                state.SkipWithError("not found");
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DeleteSystem/last", [&db, lastPlant](benchmark::State& state) {
        const PlantRecord p = plant(lastPlant);
        for (auto _ : state) {
            check(state, modDBTreatOps::DeleteSystem(db, lastPlant));
            state.PauseTiming();
            check(state, modDBTreatOps::AddSystem(db, p));
            state.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AddSystem/one", [&db](benchmark::State& state) {
        const PlantRecord p = plant(QStringLiteral("Added plant"));
        for (auto _ : state) {
            check(state, modDBTreatOps::AddSystem(db, p));
            state.PauseTiming();
            check(state, modDBTreatOps::DeleteSystem(db, QStringLiteral("Added plant")));
            state.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
    ModelDatabase db;
    QResult<> status = db.open(path); // creates the tables and their indexes
    if (status.ok() && !fill(path))
        status = QFailure{QStringLiteral("The benchmark database could not be filled.")};
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(status.message()));
        return 1;
    }
    registerAll(db);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
