#pragma once

#include "tables/core/TDTableMetaData.h"

#include <atomic>
#include <queue>
#include <thread>

namespace Brell {

// Reads and parses the files of one batch of tables on a thread of its own. Fill it, start it, then poll isDone; the
// parse steps' work is visible to the thread that has seen isDone.
class TableReadThreadWork {
public:
    TableReadThreadWork() = default;
    TableReadThreadWork(const TableReadThreadWork&) = delete;
    TableReadThreadWork& operator=(const TableReadThreadWork&) = delete;
    // Stops the thread after its current table and waits for it.
    ~TableReadThreadWork();

    // Reads "config/<tableName>.xc", or tableName itself when it is a path.
    void AddJob(std::string_view tableName, DTableOnParse onParse);
    // Once. The file manager must exist before the thread can use it, so this makes it.
    void Start();
    // Ends the thread before its next table, unless it is done.
    void Stop();
    void Join();

    bool isDone() const { return m_IsDone.load(std::memory_order_acquire); }
    // Tables parsed, failed parses included.
    int finishedCount() const { return m_FinishedCount.load(std::memory_order_acquire); }
    int readMaxCount() const { return m_ReadMaxCount; }

private:
    struct TableInfo {
        DTableOnParse parseRun;
        std::string fileName;
    };

    struct ReadParams {
        TableInfo tableInfo;
        TableBytes fileData;
        // Relative to the package's assets.
        std::string filePath;
    };

    void Work();
    void ReadAll();
    static void ReadTable(const TableInfo& tableInfo, TableBytes fileData, const std::string& filePath);

    std::queue<ReadParams> m_RequestFilePathQueue;
    std::thread m_Thread;
    std::atomic<bool> m_IsDone = false;
    std::atomic<int> m_FinishedCount = 0;
    int m_ReadMaxCount = 0;
    std::string m_SdcardPath;
    std::atomic<bool> m_IsNeedStop = false;
};

} // namespace Brell
