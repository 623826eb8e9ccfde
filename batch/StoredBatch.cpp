// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/StoredBatch.h"

#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "analysis/modParallel.h"
#include "store/DbSchema.h"
#include "store/StoredInputs.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace StoredBatch {

using namespace Analysis;

namespace {

// About this many pairs make a block: enough to keep the threads busy, few enough that a
// block's records, results and rows stay in the processor's caches while they are made.
constexpr std::size_t BlockPairs = 2048;
// The pairs one thread takes at a time from a block.
constexpr std::size_t ChunkPairs = 128;

// One step of a block's work: items handed out in chunks to whichever thread asks. A step is
// done when every item is; the next step starts only then.
struct Step {
    std::size_t items = 0;
    std::size_t chunk = 1;
    std::function<void(std::size_t begin, std::size_t end)> work;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
};

// The work of one block: its steps in order. Any number of threads may work on it at once.
struct Job {
    std::vector<std::unique_ptr<Step>> steps;
    std::atomic<unsigned> inside{0};
    std::exception_ptr thrown;
    std::mutex thrownMutex;
    std::atomic<bool> failed{false};

    void add(std::size_t items, std::size_t chunk, std::function<void(std::size_t, std::size_t)> w)
    {
        auto s = std::make_unique<Step>();
        s->items = items;
        s->chunk = std::max<std::size_t>(chunk, 1);
        s->work = std::move(w);
        steps.push_back(std::move(s));
    }

    // Takes chunks until every step is done. A thread that meets an exception (memory that
    // cannot be had) marks its chunk done so that no one waits on it, and the first one is
    // thrown again on the calling thread.
    void help()
    {
        for (const std::unique_ptr<Step>& s : steps) {
            for (;;) {
                const std::size_t begin = s->next.fetch_add(s->chunk, std::memory_order_relaxed);
                if (begin >= s->items)
                    break;
                const std::size_t end = std::min(s->items, begin + s->chunk);
                if (!failed.load(std::memory_order_relaxed)) {
                    try {
                        s->work(begin, end);
                    } catch (...) {
                        const std::lock_guard lock(thrownMutex);
                        if (!thrown)
                            thrown = std::current_exception();
                        failed = true;
                    }
                }
                s->done.fetch_add(end - begin, std::memory_order_acq_rel);
            }
            while (s->done.load(std::memory_order_acquire) < s->items)
                std::this_thread::yield();
        }
    }
};

// Threads that work on the job they are given alongside the thread that gives it.
class Crew {
public:
    Crew(unsigned helpers, const RunControl& control)
    {
        try {
            for (unsigned i = 0; i < helpers; ++i)
                m_threads.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
        if (m_threads.size() < helpers && control.fewerThreads)
            control.fewerThreads(static_cast<unsigned>(m_threads.size()) + 1, helpers + 1);
    }
    ~Crew()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    // Hands the job to the helpers; the caller then helps (finish) when it has done its own
    // work in between.
    void start(Job& job)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_job = &job;
            ++m_generation;
        }
        m_wake.notify_all();
    }
    // Helps until the job is done and no helper is inside it any more.
    void finish(Job& job)
    {
        job.help();
        {
            const std::lock_guard lock(m_mutex);
            m_job = nullptr;
        }
        while (job.inside.load(std::memory_order_acquire) != 0)
            std::this_thread::yield();
        if (job.thrown)
            std::rethrow_exception(job.thrown);
    }

private:
    void serve()
    {
        std::uint64_t seen = 0;
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_ending || (m_job && m_generation != seen); });
                if (m_ending)
                    return;
                seen = m_generation;
                job = m_job;
                job->inside.fetch_add(1, std::memory_order_acq_rel);
            }
            job->help();
            job->inside.fetch_sub(1, std::memory_order_acq_rel);
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Job* m_job = nullptr;
    std::uint64_t m_generation = 0;
    bool m_ending = false;
};

// A chemical as read, before it is checked.
struct ReadRow {
    QString name;
    QResult<ChemicalRecord> read;
};

// A block on its way: the rows read, then what the run makes of them.
struct Work {
    std::size_t firstChemical = 0;
    std::vector<ReadRow> read;
    std::vector<ChemicalRecord> records; // prepared, without their names (the model never reads
                                         // them, and copies without them cost no allocation)
    std::vector<std::string> cells;      // the chemicals' name cells in the batch file
    std::vector<std::string> pieces;     // the rows of each chunk of pairs
    Block block;
    Job job;
};

// The plants of the run, prepared and adjusted, with their copies for the computation.
struct Plants {
    std::vector<BatchPlant> prepared;
    std::vector<PlantRecord> records;
    std::vector<std::string> cells;
};

QResult<QString> firstMissing(ModelDatabase& db, const char* table, const QStringList& names)
{
    for (const QString& name : names) {
        const auto row = db.findRow(table, name);
        if (!row)
            return row.error();
        if (!row.value())
            return name;
    }
    return QString();
}

// The block's steps: check and prepare its chemicals, then compute and format its pairs.
void plan(Work& w, const Plants& plants, const Request& request, const std::string& runCells)
{
    const std::size_t count = w.read.size();
    const std::size_t plantCount = plants.records.size();
    const std::size_t pairs = count * plantCount;
    w.block.firstChemical = w.firstChemical;
    w.block.chemicals.assign(count, {});
    w.block.pairs.assign(pairs, {});
    w.block.rows.clear();
    w.records.assign(count, {});
    w.cells.assign(count, {});
    // Cleared, not freed: the next block reuses the memory of this one's texts.
    w.pieces.resize(request.rows ? (pairs + ChunkPairs - 1) / ChunkPairs : 0);
    for (std::string& piece : w.pieces)
        piece.clear();
    w.job.steps.clear();
    w.job.add(count, 16, [&w, &request](std::size_t begin, std::size_t end) {
        for (std::size_t c = begin; c < end; ++c) {
            StoredInputs::Loaded<ChemicalRecord> row =
                StoredInputs::PrepareChemical(w.read[c].read, w.read[c].name);
            BatchChemical& chemical = w.block.chemicals[c];
            chemical = std::move(row.prepared);
            w.records[c] = chemical.record;
            w.records[c].Name.clear();
            if (request.rows)
                modAnalysisCsv::AppendTextCell(w.cells[c], chemical.record.Name);
        }
    });
    w.job.add(pairs, ChunkPairs,
              [&w, &plants, &request, &runCells, plantCount](std::size_t begin, std::size_t end) {
                  for (std::size_t i = begin; i < end; ++i) {
                      const std::size_t c = i / plantCount, p = i % plantCount;
                      modBatch::ComputePair(w.block.chemicals[c].problem, w.records[c],
                                            plants.prepared[p].problem, plants.records[p],
                                            request.inflowConc_gm3, request.dilution,
                                            w.block.pairs[i]);
                  }
                  if (!request.rows)
                      return;
                  // Chunks start at multiples of ChunkPairs: each writes its own piece.
                  std::string& out = w.pieces[begin / ChunkPairs];
                  out.reserve((end - begin) * 160);
                  for (std::size_t i = begin; i < end; ++i)
                      modAnalysisCsv::AppendBatchRow(out, w.cells[i / plantCount],
                                                     plants.cells[i % plantCount], w.block.pairs[i],
                                                     runCells);
              });
}

} // namespace

QResult<QString> FirstMissingChemical(ModelDatabase& db, const QStringList& names)
{
    return firstMissing(db, DbSchema::ChemicalsTable, names);
}

QResult<QString> FirstMissingPlant(ModelDatabase& db, const QStringList& names)
{
    return firstMissing(db, DbSchema::SystemsTable, names);
}

Outcome Run(ModelDatabase& db, const Request& request, const RunControl& control,
            const std::function<bool(Block& block)>& sink)
{
    Outcome outcome;

    // The plants: few, held for the whole run.
    QStringList plantNames = request.plants;
    if (plantNames.isEmpty()) {
        QResult<QStringList> stored = modDBTreatOps::SystemNames(db);
        if (!stored) {
            outcome.status = stored.error();
            return outcome;
        }
        plantNames = std::move(stored).value();
    } else {
        plantNames.removeDuplicates();
    }
    StoredInputs::Chosen chosen = StoredInputs::Load(db, {}, plantNames);
    if (!chosen.status) {
        outcome.status = chosen.status;
        return outcome;
    }
    // The plants in table order, as the chemicals are.
    if (!request.plants.isEmpty()) {
        QResult<QStringList> stored = modDBTreatOps::SystemNames(db);
        if (!stored) {
            outcome.status = stored.error();
            return outcome;
        }
        std::vector<BatchPlant> ordered;
        std::vector<bool> taken(chosen.plants.size(), false);
        for (const QString& name : stored.value()) {
            const qsizetype at = plantNames.indexOf(name);
            if (at >= 0 && !taken[std::size_t(at)]) {
                taken[std::size_t(at)] = true;
                ordered.push_back(std::move(chosen.plants[std::size_t(at)]));
            }
        }
        chosen.plants = std::move(ordered);
    }
    Plants plants;
    plants.prepared = std::move(chosen.plants);
    for (BatchPlant& p : plants.prepared) {
        if (request.adjustPlant)
            request.adjustPlant(p.record);
        // The model reads neither the name nor the texts; copies without them cost no
        // allocation per pair.
        plants.records.push_back(p.record);
        PlantRecord& copy = plants.records.back();
        copy.Name.clear();
        copy.Location.clear();
        copy.Notes.clear();
        copy.Source.clear();
        plants.cells.emplace_back();
        modAnalysisCsv::AppendTextCell(plants.cells.back(), p.record.Name);
    }
    outcome.plants = plants.prepared;
    if (plants.records.empty())
        return outcome;

    QSet<QString> asked;
    for (const QString& name : request.chemicals)
        asked.insert(name);
    std::size_t total = 0;
    if (request.chemicals.isEmpty()) {
        QSqlQuery q = db.prepare(QStringLiteral("SELECT count(*) FROM %1")
                                     .arg(DbSchema::quoted(DbSchema::ChemicalsTable)));
        QResult<> status;
        if (db.execute(q, status) && db.nextRow(q, status))
            total = std::size_t(q.value(0).toLongLong());
        if (!status) {
            outcome.status = status;
            return outcome;
        }
    } else {
        total = std::size_t(asked.size());
    }
    const std::size_t totalPairs = total * plants.records.size();
    const std::size_t blockChemicals = std::max<std::size_t>(1, BlockPairs / plants.records.size());
    const std::string runCells =
        modAnalysisCsv::BatchRunCells(request.inflowConc_gm3, request.dilution);

    const unsigned threads = modParallel::ThreadCount(control.threads, totalPairs);
    Crew crew(threads - 1, control);
    // Two blocks: one read while the other is computed.
    Work works[2];
    Work* reading = &works[0];
    Work* computing = nullptr;
    std::size_t chemicalsRead = 0;
    bool stop = false;

    const auto cancelled = [&control] {
        return control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed);
    };
    // Hands the computed block over in table order and counts it.
    const auto handOver = [&](Work& w) {
        if (request.rows) {
            std::size_t size = 0;
            for (const std::string& piece : w.pieces)
                size += piece.size();
            w.block.rows.reserve(size);
            for (const std::string& piece : w.pieces)
                w.block.rows += piece;
        }
        outcome.chemicals += w.block.chemicals.size();
        outcome.pairs += w.block.pairs.size();
        for (const PairResult& r : w.block.pairs) {
            if (!r.finished && !r.failure.empty())
                ++outcome.failures;
            if (!r.warnings.empty())
                ++outcome.warned;
        }
        if (!sink(w.block)) {
            outcome.sinkStopped = true;
            stop = true;
        }
        if (control.progress)
            control.progress(outcome.pairs, std::max(totalPairs, outcome.pairs));
    };
    // Finishes the block being computed, starts the block just read and only then hands the
    // finished one over, so that the crew computes while this thread writes and reads on.
    const auto turn = [&] {
        Work* finished = computing;
        if (finished != nullptr)
            crew.finish(finished->job);
        computing = nullptr;
        if (!stop && !reading->read.empty()) {
            plan(*reading, plants, request, runCells);
            crew.start(reading->job);
            computing = reading;
        }
        if (finished != nullptr && !stop)
            handOver(*finished);
        if (computing != nullptr) {
            reading = (computing == &works[0]) ? &works[1] : &works[0];
            reading->read.clear();
            reading->firstChemical = chemicalsRead;
        }
    };

    const QResult<> swept =
        modDBChemOps::ReadChemicalInputs(db, [&](QString name, QResult<ChemicalRecord>&& chem) {
            if (!asked.isEmpty()) {
                const auto at = asked.find(name);
                if (at == asked.end())
                    return true;
                asked.erase(at);
            }
            reading->read.push_back({std::move(name), std::move(chem)});
            ++chemicalsRead;
            if (reading->read.size() >= blockChemicals) {
                turn();
                if (cancelled()) {
                    outcome.cancelled = true;
                    stop = true;
                }
            }
            // Every name asked for is found: the rest of the table is not read.
            return !stop && (request.chemicals.isEmpty() || !asked.isEmpty());
        });
    // A name asked for that the table no longer holds (removed since it was chosen) fails its
    // pairs with the sentence that says so, after the stored rows, in the order asked.
    if (swept && !stop && !asked.isEmpty()) {
        for (const QString& name : request.chemicals) {
            const auto at = asked.find(name);
            if (at == asked.end())
                continue;
            asked.erase(at);
            reading->read.push_back({name, ChemicalRecord{}});
            ++chemicalsRead;
            if (reading->read.size() >= blockChemicals)
                turn();
        }
    }
    turn(); // the last rows read
    turn(); // the last block computed
    if (computing != nullptr)
        crew.finish(computing->job);
    if (!swept) {
        outcome.status = swept;
        return outcome;
    }
    return outcome;
}

Outcome WriteFile(ModelDatabase& db, const Request& request, const RunControl& control,
                  const std::function<bool(std::string_view text)>& write)
{
    const std::string header = modAnalysisCsv::BatchHeader() + '\n';
    if (!write(header)) {
        Outcome outcome;
        outcome.sinkStopped = true;
        return outcome;
    }
    Request rows = request;
    rows.rows = true;
    return Run(db, rows, control, [&write](Block& block) { return write(block.rows); });
}

} // namespace StoredBatch
