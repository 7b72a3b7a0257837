#pragma once

#include "engine/scene/Routine.h"
#include "kernel/modules/TLogicModule.h"
#include "tables/Define.h"
#include "tables/core/TDUniversallyTable.h"
#include "tables/core/TableReadThreadWork.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brell {

// Would name the schema-driven tables to load beside the fixed list; nothing supplies one in this game.
using GetExtendTableListFunc = std::function<std::vector<std::string>()>;

// The tables to load.
struct TableConfig {
    // Whether a lookup of a missing key is logged.
    static constexpr bool showErrorTips = Define::ENGINE_EDITOR || Define::DEVELOPMENT_BUILD;

    // Read first, by PreRead; none in this game.
    std::vector<TDTableMetaData> preLoadTableArray;
    // The main load, with the language file of the prefix at the time the list was made.
    std::vector<TDTableMetaData> delayLoadTableArray;
};

// Loads the tables in batches: every table's pre-parse step on the main thread, spread over frames; the files read and
// parsed on a worker thread, polled once a frame; then every table's post-parse step on the main thread. One batch
// runs at a time, whoever started it. A step that throws is logged and the batch goes on.
class TableMgr final : public DruneEngine::TLogicModule<TableMgr> {
public:
    // What the loader needs of the application shell.
    struct Services {
        // Starts a routine on the one persistent host, running its first step at once.
        std::function<Engine::RoutineHandle(Engine::Routine)> startCoroutineGlobal;
        // The language of the interface, as "en", "zh" or "tw"; by default the interface language module's.
        std::function<std::string()> languagePrefix;
    };

    TableMgr();
    // Stops the loads it started and waits for their worker: the tables and the file manager outlive it. A language
    // re-read belongs to whoever started it, and must end first.
    ~TableMgr() override;

    // Before the first read.
    void SetServices(Services services) { m_Services = std::move(services); }
    // Made on first use, with the language prefix of that moment.
    const TableConfig& tableConfig();

    // Finished tables of the main load, from 0 to 1.
    float tableReadProgress() const { return m_TableReadProgress; }
    // From the start of a pre-read or the main load until its end; a language re-read leaves it alone.
    bool isLoading() const { return m_IsLoading; }

    // The key tables, then OnKeyTableReady. Stops a load that runs.
    void PreRead();
    // The main load, then OnTableReady. Stops a load that runs.
    void DelayRead();
    // Both, one after the other.
    void Reload();
    // Ends a running load: the worker after its current table, and no post-parse step.
    void StopRead();
    // Reads the tables again, as for a new language; the caller starts it on the global host. It waits for a batch
    // that runs, so of several the last one started wins. The string database is not cleaned.
    Engine::Routine PreReadCoroutine(std::vector<TDTableMetaData> datas, std::function<void()> onFinish);

    TDUniversallyTable* FindExtendTable(std::string_view tableName) const;
    static std::unique_ptr<TableReadThreadWork> CreateTableReadJobs(const std::vector<TDTableMetaData>* tables);

    // Diagnostics that nothing calls: each step of the tables in one go, with the time it took.
    static void ExcuteOnPreParse(const std::vector<TDTableMetaData>& datas);
    static void ExcuteOnPostParse(const std::vector<TDTableMetaData>& datas);
    static void Dump(std::string_view dirPath) { static_cast<void>(dirPath); }
    static void WriteFile(std::string_view dirPath, std::string_view name, std::string_view content);

private:
    enum class Phase { PreParse, PostParse };
    struct BatchState;
    class BatchLease;

    Engine::RoutineHandle Start(Engine::Routine routine) const;
    void Broadcast(int commandID) const;

    Engine::Routine PreReadRoutine();
    Engine::Routine DelayReadRoutine();
    Engine::Routine ReloadRoutine();
    Engine::Routine StopRoutine();
    Engine::Routine WhileLoading();
    Engine::Routine RunBatch(std::vector<TDTableMetaData> tables, bool showsProgress);
    static Engine::Routine RunSteps(std::vector<TDTableMetaData> tables, Phase phase);
    void UpdateProgress(const TableReadThreadWork& work);

    Services m_Services;
    std::optional<TableConfig> m_TableConfig;
    float m_TableReadProgress = 0;
    bool m_IsLoading = false;
    // Shared with the routines, whose frames may end after this.
    std::shared_ptr<BatchState> m_Batches;
    std::map<std::string, std::unique_ptr<TDUniversallyTable>, std::less<>> m_ExtendTables;
    Engine::RoutineHandle m_ReadCoroutine;
    Engine::RoutineHandle m_ReloadCoroutine;
    Engine::RoutineHandle m_StopCoroutine;
};

} // namespace Brell
