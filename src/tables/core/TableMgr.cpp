/*
 * Loads the tables in batches, as routines on the main thread with a worker thread for the file
 * work. A load sets m_IsLoading and awaits RunBatch, which takes a BatchLease, runs the pre-parse
 * steps, polls the worker until it is done and runs the post-parse steps. Stopping a routine ends
 * its lease, which tells the worker to stop and keeps it in BatchState until its current table is
 * finished. StopRoutine then clears m_IsLoading, and a load started meanwhile goes on from
 * WhileLoading. A language re-read uses RunBatch too but leaves the flag alone, so the lease is
 * what keeps it apart from the loads.
 */
#include "tables/core/TableMgr.h"

#include "base/Log.h"
#include "base/Statics.h"
#include "foundation/CommandID.h"
#include "foundation/files/FileMgr.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "tables/I18nModule.h"
#include "tables/core/TableStringDB.h"
#include "tables/game/GameTables.h"

#include <chrono>

namespace Brell {
namespace {

using DruneEngine::Debugger;

// A step that throws is logged, and the others still run.
void RunStep(const std::function<void()>& step, std::string_view stepName, std::string_view tableName)
{
    try {
        if (step)
            step();
    } catch (...) {
        Debugger::LogErrorF("[Table Read]{0} of {1} failed: {2}", stepName, tableName, Base::CurrentExceptionMessage());
    }
}

void RunEveryStep(const std::vector<TDTableMetaData>& datas, bool isPreParse)
{
    const auto begin = std::chrono::steady_clock::now();
    for (const TDTableMetaData& table : datas) {
        if (isPreParse)
            RunStep(table.onPreParse, "PreParse", table.tableName);
        else
            RunStep(table.onPostParse, "PostParse", table.tableName);
    }
    const std::chrono::duration<double> cost = std::chrono::steady_clock::now() - begin;
    Debugger::LogErrorF("{0} cost {1}", isPreParse ? "ExcuteOnPreParse" : "ExcuteOnPostParse", cost.count());
}

} // namespace

struct TableMgr::BatchState {
    // The number of the batch that runs, or 0.
    int running = 0;
    // Grows with each lease and is never set back, so a lease can tell its own batch from a later
    // one.
    int lastNumber = 0;
    // The worker of the running batch, and that of a stopped one until it is done.
    std::shared_ptr<TableReadThreadWork> work;
    std::shared_ptr<TableReadThreadWork> stopped;

    // A stopped worker may still be parsing its current table, so the slot stays taken until that
    // is done.
    bool isFree() const { return running == 0 && !(stopped && !stopped->isDone()); }
};

// Held by a running batch. Whether the batch ends or its routine is stopped, the next one may start; a worker that
// still runs is stopped, and the next batch waits for it.
class TableMgr::BatchLease {
public:
    // m_State is declared before m_Number and so is set first; the number is taken through it
    // because state has been moved from.
    explicit BatchLease(std::shared_ptr<BatchState> state) : m_State(std::move(state)), m_Number(++m_State->lastNumber)
    {
        m_State->running = m_Number;
        // isFree held just before the lease was made, so this worker is done and dropping it waits
        // for no table.
        m_State->stopped.reset();
    }
    BatchLease(const BatchLease&) = delete;
    BatchLease& operator=(const BatchLease&) = delete;
    ~BatchLease()
    {
        if (m_State->running != m_Number)
            return;
        m_State->running = 0;
        // A batch that ran to its end has already reset work; one cut short still holds it here.
        if (m_State->work) {
            m_State->work->Stop();
            m_State->stopped = std::move(m_State->work);
        }
    }

private:
    std::shared_ptr<BatchState> m_State;
    int m_Number;
};

TableMgr::TableMgr() : m_Batches(std::make_shared<BatchState>()) {}

TableMgr::~TableMgr()
{
    // The routines use this; stopping them also stops the worker of the batch they run.
    for (const Engine::RoutineHandle& routine : {m_ReadCoroutine, m_ReloadCoroutine, m_StopCoroutine})
        routine.Stop();
    for (const auto& work : {m_Batches->work, m_Batches->stopped}) {
        if (work) {
            // Stop comes before Join, so the wait lasts no longer than the table being parsed.
            work->Stop();
            work->Join();
        }
    }
}

const TableConfig& TableMgr::tableConfig()
{
    if (!m_TableConfig) {
        const std::string prefix =
            m_Services.languagePrefix ? m_Services.languagePrefix() : I18nModule::S().langugePrefix();
        m_TableConfig = TableConfig{{}, GameTables(prefix)};
    }
    return *m_TableConfig;
}

void TableMgr::PreRead()
{
    // StopRead leaves m_IsLoading set until the worker is done, so the new routine first waits in
    // WhileLoading.
    if (m_IsLoading)
        StopRead();
    m_ReadCoroutine = Start(PreReadRoutine());
}

void TableMgr::DelayRead()
{
    if (m_IsLoading)
        StopRead();
    m_ReadCoroutine = Start(DelayReadRoutine());
}

void TableMgr::Reload()
{
    if (m_IsLoading)
        StopRead();
    m_ReloadCoroutine = Start(ReloadRoutine());
}

void TableMgr::StopRead()
{
    if (!m_IsLoading || m_StopCoroutine.isRunning())
        return;
    for (Engine::RoutineHandle* routine : {&m_ReadCoroutine, &m_ReloadCoroutine})
        std::exchange(*routine, {}).Stop();
    // Started after the stops above, as it looks for the worker that the ended lease has put in
    // stopped.
    m_StopCoroutine = Start(StopRoutine());
}

TDUniversallyTable* TableMgr::FindExtendTable(std::string_view tableName) const
{
    const auto found = m_ExtendTables.find(tableName);
    return found == m_ExtendTables.end() ? nullptr : found->second.get();
}

std::unique_ptr<TableReadThreadWork> TableMgr::CreateTableReadJobs(const std::vector<TDTableMetaData>* tables)
{
    auto work = std::make_unique<TableReadThreadWork>();
    if (tables) {
        for (const TDTableMetaData& table : *tables)
            work->AddJob(table.tableName, table.onParse);
    }
    return work;
}

void TableMgr::ExcuteOnPreParse(const std::vector<TDTableMetaData>& datas)
{
    RunEveryStep(datas, true);
}

void TableMgr::ExcuteOnPostParse(const std::vector<TDTableMetaData>& datas)
{
    RunEveryStep(datas, false);
}

void TableMgr::WriteFile(std::string_view dirPath, std::string_view name, std::string_view content)
{
    FileMgr::S().WriteString2File(content, Base::Format("{0}{1}.txt", dirPath, name));
}

Engine::RoutineHandle TableMgr::Start(Engine::Routine routine) const
{
    if (!m_Services.startCoroutineGlobal) {
        Debugger::LogError("[Table Read]no routine host to read the tables on");
        return {};
    }
    return m_Services.startCoroutineGlobal(std::move(routine));
}

void TableMgr::Broadcast(int commandID) const
{
    if (m_Kernel)
        m_Kernel->CommandDynamic(commandID);
}

Engine::Routine TableMgr::PreReadRoutine()
{
    Debugger::LogInfo("[Table Read]pre read start");
    Broadcast(static_cast<int>(CommandID::OnKeyTableStartRead));
    co_await WhileLoading();
    TableStringDB::CleanAll();
    // Set before RunBatch, which may itself wait for a language re-read; StopRead can then end the
    // load in that time too.
    m_IsLoading = true;
    co_await RunBatch(tableConfig().preLoadTableArray, false);
    m_IsLoading = false;
    Debugger::LogInfo("[Table Read]pre read end");
    Broadcast(static_cast<int>(CommandID::OnKeyTableReady));
}

Engine::Routine TableMgr::DelayReadRoutine()
{
    Debugger::LogInfo("[Table Read]delay read start");
    co_await WhileLoading();
    m_IsLoading = true;
    // Frees the tables, so pointers got from FindExtendTable are dead from here on.
    m_ExtendTables.clear();
    m_TableReadProgress = 0;
    co_await RunBatch(tableConfig().delayLoadTableArray, true);
    TableStringDB::CleanTemp();
    m_IsLoading = false;
    Debugger::LogInfo("[Table Read]delay read end");
    Broadcast(static_cast<int>(CommandID::OnTableReady));
    // Memory is freed as it goes: there is nothing to collect.
}

// While this batch runs alone, StopRead returns at once, since m_IsLoading is not set here.
Engine::Routine TableMgr::PreReadCoroutine(std::vector<TDTableMetaData> datas, std::function<void()> onFinish)
{
    Debugger::LogInfo("[Table Read]PreReadLanguageCoroutine start");
    co_await RunBatch(std::move(datas), false);
    if (onFinish)
        RunStep(onFinish, "the end of the language read", "language");
    Debugger::LogInfo("[Table Read]PreReadLanguageCoroutine end");
}

Engine::Routine TableMgr::ReloadRoutine()
{
    Debugger::LogInfo("[Table Read]reload start");
    co_await WhileLoading();
    // Held in m_ReadCoroutine so that StopRead, which stops both handles, also ends the load
    // started here.
    m_ReadCoroutine = Start(PreReadRoutine());
    co_await m_ReadCoroutine;
    m_ReadCoroutine = Start(DelayReadRoutine());
    co_await m_ReadCoroutine;
    Debugger::LogInfo("[Table Read]reload end");
}

Engine::Routine TableMgr::StopRoutine()
{
    Debugger::LogInfo("[Table Read]stop all start");
    // Stopping the load's routine has asked its worker to stop.
    if (const std::shared_ptr<TableReadThreadWork> work = m_Batches->stopped) {
        while (!work->isDone())
            co_await Engine::NextFrame{};
    }
    // Cleared after the wait, so no new load gets past WhileLoading while the old worker still
    // parses.
    m_IsLoading = false;
    Debugger::LogInfo("[Table Read]stop all end");
}

Engine::Routine TableMgr::WhileLoading()
{
    while (m_IsLoading)
        co_await Engine::NextFrame{};
}

// The tables are taken by value because the routine outlives the call, and its frame must own them
// across each co_await.
Engine::Routine TableMgr::RunBatch(std::vector<TDTableMetaData> tables, bool showsProgress)
{
    while (!m_Batches->isFree())
        co_await Engine::NextFrame{};
    // No co_await stands between the test and the lease, so no other routine can take the slot in
    // between.
    const BatchLease lease(m_Batches);

    co_await RunSteps(tables, Phase::PreParse);
    // As waiting for a routine started apart would: no batch ends in the frame in which it starts.
    co_await Engine::NextFrame{};
    const std::shared_ptr<TableReadThreadWork> work = CreateTableReadJobs(&tables);
    // From here on the lease can find the worker and stop it.
    m_Batches->work = work;
    // The worker's statics are made here, so that a reset destroys them only after the hook below has stopped it.
    TableStringDB::GetHashCode({});
    work->Start();
    // The weak pointer doesn't keep a finished worker alive, and the hook then has nothing to do.
    Base::OnReset([weak = std::weak_ptr(work)] {
        if (const auto running = weak.lock()) {
            running->Stop();
            running->Join();
        }
    });
    while (!work->isDone()) {
        if (showsProgress)
            UpdateProgress(*work);
        co_await Engine::NextFrame{};
    }
    // Counts the tables finished since the last poll.
    if (showsProgress)
        UpdateProgress(*work);
    // isDone is set just before the thread returns; Join waits out the rest.
    work->Join();
    co_await RunSteps(tables, Phase::PostParse);
    co_await Engine::NextFrame{};
    // Otherwise the lease would put the finished worker in stopped.
    m_Batches->work.reset();
}

Engine::Routine TableMgr::RunSteps(std::vector<TDTableMetaData> tables, Phase phase)
{
    const bool isPreParse = phase == Phase::PreParse;
    const std::string_view stage = isPreParse ? "onPreParse" : "onPostParse";
    const std::size_t stepsPerFrame = isPreParse ? 6 : 3;
    Debugger::LogInfoF("[Table Read]{0} start {1}", stage, tables.size());
    for (std::size_t index = 0; index < tables.size(); ++index) {
        const TDTableMetaData& table = tables[index];
        if (isPreParse)
            RunStep(table.onPreParse, "PreParse", table.tableName);
        else
            RunStep(table.onPostParse, "PostParse", table.tableName);
        // Index 0 counts too: of 8 pre-parse steps, 1 runs before the first pause, 6 before the
        // second and 1 after it.
        if (index % stepsPerFrame == 0)
            co_await Engine::NextFrame{};
    }
    Debugger::LogInfoF("[Table Read]{0} end {1}", stage, tables.size());
}

void TableMgr::UpdateProgress(const TableReadThreadWork& work)
{
    const int total = work.readMaxCount();
    // 3 of 4 tables give 0.75; a batch with no tables counts as finished, and nothing is divided
    // by 0.
    m_TableReadProgress = total > 0 ? static_cast<float>(work.finishedCount()) / static_cast<float>(total) : 1.0f;
}

} // namespace Brell
