/*
 * Runs one batch of table jobs on its own thread, from a queue filled beforehand. Once Start has
 * made the thread, the queue belongs to it, and the owner talks to it through atomics:
 * m_IsNeedStop asks it to end between tables, and m_IsDone tells that it has ended. An error in
 * reading or parsing one table is logged, and the next one follows.
 */
#include "tables/core/TableReadThreadWork.h"

#include "base/Log.h"
#include "foundation/files/FileMgr.h"
#include "kernel/log/Debugger.h"

namespace Brell {

using DruneEngine::Debugger;

TableReadThreadWork::~TableReadThreadWork()
{
    Stop();
    Join();
}

void TableReadThreadWork::AddJob(std::string_view tableName, DTableOnParse onParse)
{
    if (!onParse) {
        Debugger::LogError("[TableReadThreadWork:AddJob]onParse can't be null.");
        return;
    }
    m_RequestFilePathQueue.push(
        {{std::move(onParse), std::string(tableName)}, std::nullopt, TableHelper::GetTableFilePath(tableName)});
}

void TableReadThreadWork::Start()
{
    m_IsDone = false;
    m_FinishedCount = 0;
    m_IsNeedStop = false;
    // Taken before the thread runs, because the queue shrinks as it works.
    m_ReadMaxCount = static_cast<int>(m_RequestFilePathQueue.size());
    Debugger::LogDebug(m_SdcardPath);
    FileMgr::S();
    try {
        m_Thread = std::thread(&TableReadThreadWork::Work, this);
    } catch (const std::exception& error) {
        Debugger::LogErrorF("[TableReadThreadWork:Start]no thread: {0}", error.what());
        // With no thread to set it, the flag is set here, or a caller polling isDone would wait
        // forever.
        m_IsDone.store(true, std::memory_order_release);
    }
}

void TableReadThreadWork::Stop()
{
    if (!isDone())
        m_IsNeedStop = true;
}

void TableReadThreadWork::Join()
{
    // A thread that was not started or is already joined isn't joinable, so Join may be called
    // again.
    if (m_Thread.joinable())
        m_Thread.join();
}

void TableReadThreadWork::Work()
{
    // Whatever goes wrong, the batch must end.
    Base::Guard("TableReadThreadWork:Work", [this] { ReadAll(); });
    // Must come last: the release store pairs with the acquire in isDone and publishes what the
    // parse steps wrote.
    m_IsDone.store(true, std::memory_order_release);
}

void TableReadThreadWork::ReadAll()
{
    while (!m_IsNeedStop && !m_RequestFilePathQueue.empty()) {
        ReadParams job = std::move(m_RequestFilePathQueue.front());
        m_RequestFilePathQueue.pop();
        std::string fullPath;
        try {
            job.fileData = FileMgr::S().ReadSync(job.filePath);
            fullPath = FileMgr::S().GetResPathInPersistentOrStream(job.filePath);
        } catch (...) {
            Debugger::LogError(Base::CurrentExceptionMessage());
            continue;
        }
        ReadTable(job.tableInfo, std::move(job.fileData), fullPath);
        m_FinishedCount.fetch_add(1, std::memory_order_release);
    }
}

void TableReadThreadWork::ReadTable(const TableInfo& tableInfo, TableBytes fileData, const std::string& filePath)
{
    try {
        tableInfo.parseRun(std::move(fileData), filePath);
    } catch (...) {
        Debugger::LogErrorF("Parse table error TD{0}", tableInfo.fileName);
        Debugger::LogError(Base::CurrentExceptionMessage());
    }
}

} // namespace Brell
