#pragma once

#include "kernel/modules/TLogicModule.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarList.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Brell {

class DataBaseModule;

// What is saved of an object: exactly these properties and records, as far as the object has them.
struct SaveDataDefine {
    static constexpr std::array<std::string_view, 33> NEED_SAVE_PROP_NAMES{"SaveTimeStamp",
                                                                           "CreateGameTimeStamp",
                                                                           "LastLoginTimeStamp",
                                                                           "DaysSignIn",
                                                                           "TaskID",
                                                                           "TaskState",
                                                                           "TaskProgress",
                                                                           "StarLevel",
                                                                           "BelongBuildingID",
                                                                           "TruckType",
                                                                           "OrderPrice",
                                                                           "TruckState",
                                                                           "WaitPos",
                                                                           "WorkerID",
                                                                           "WorikgEngineer",
                                                                           "PubMultiple",
                                                                           "PubRefreshTimer",
                                                                           "PubTotalRecruitCount",
                                                                           "PubValidRecruitCount",
                                                                           "IsOwningVehicles",
                                                                           "IsNoAdsMode",
                                                                           "DailyRemoveAdCount",
                                                                           "LastRemoveAdTimestamp",
                                                                           "ReceiveDailyRewardCount",
                                                                           "ReceiveDailyRewardTimestamp",
                                                                           "CurCoinOutput",
                                                                           "CoinOutNumberTimes",
                                                                           "MainPlayerPosX",
                                                                           "MainPlayerPosZ",
                                                                           "AccumulateCoinsCount",
                                                                           "AccumulateCoinsValue",
                                                                           "AccumulateGemsCount",
                                                                           "AccumulateGemsValue"};
    static constexpr std::array<std::string_view, 13> NEED_SAVE_RECORD_NAMES{
        "truck_goods_rec",       "Unlock_Need_Rec",  "In_Store_Rec_1", "In_Store_Rec_2",
        "Out_Store_Rec",         "Upgrade_Info_Rec", "Currency_Rec",   "bag_rec",
        "Engineer_Work_Rec",     "chip_rec",         "role_level_rec", "Recruit_Info_Rec",
        "iap_purchased_info_rec"};

    // World properties. The save time (Int64, client ms) is saved; the other two are set by loading and are not.
    static constexpr std::string_view SAVE_TIME_STAMP = "SaveTimeStamp";
    static constexpr std::string_view LAST_OFFLINE_TIMESTAMP = "LastOfflineTimestamp";
    static constexpr std::string_view ONLINE_TIMESTAMP = "OnlineTimestamp";

    static constexpr std::string_view MAIN_DATA_FILE = "main_data.save";
    static constexpr std::string_view OBJECT_DATA_FILE = "object_data.save";
    static constexpr char SEPARATOR_1 = ',';
    static constexpr char SEPARATOR_2 = '|';
};

// Keeps the game's progress in two encrypted files under "cache/" in the writable data folder: the world object's
// saved names in "main_data.save", and those of every object in the scene in "object_data.save", one line of its id
// and one of its text each, after a first line with the time of writing.
//
// Each set is written once more than 60 s of game time have passed since its first unsaved change, and at once when
// the game goes to the background or closes, and when the scene leaves. A damaged save is never overwritten: the
// files are moved aside before a new game starts in their place, and a write that fails leaves the file as it was
// and is tried again later.
class SaveDataModule final : public DruneEngine::TLogicModule<SaveDataModule> {
public:
    static constexpr bool ENCRY = true;
    // Seconds of game time from a set's first unsaved change to its write.
    static constexpr float SAVE_DELAY = 60;

    SaveDataModule() : TLogicModule(DruneEngine::ModuleStep::Update) {}

    // Reads both files and keeps the scene objects' texts, or starts a new game; first it deletes what writes that
    // were cut short by the end of the process left beside them. Writing stays off until ClearLoadInfo.
    void Load();
    // Drops the scene objects' texts, turns writing on and writes both files.
    void ClearLoadInfo();
    // The saved text of a scene object; empty when there is none or the texts were dropped.
    std::string GetSerializeInfo(DruneEngine::ObjectID objID) const;

    // Writes each set that has unsaved changes, the world first.
    void TrySaveData();
    // Each true when the file was written.
    bool SaveWorld();
    bool SaveObjects();
    void SetWorldDataDirty();
    void SetObjectsDataDirty();

    // Turns writing off for the rest of the run, with an error line that gives the reason: for a run that could not
    // read its own package, or trust what it loaded, and whose save would take the place of a sound one. Later calls
    // add their reason to the log and change nothing else.
    void StopSaving(std::string_view reason);

    bool isLoaded() const { return m_IsLoaded; }
    // Whether writing is on.
    bool canSave() const { return m_CanSave && !m_SaveBlocked; }
    // Whether StopSaving was called in this run.
    bool isSavingStopped() const { return m_SaveBlocked; }
    const std::string& mainDataAbsPath() const { return m_MainDataAbsPath; }
    const std::string& objectDataAbsPath() const { return m_ObjectDataAbsPath; }

protected:
    void OnInit() override;
    void OnUpdate() override;
    void OnClose() override;
    void OnBackground() override;
    void OnReset() override;

private:
    struct DirtySet {
        bool dirty = false;
        float since = 0;
    };

    void OnWorldCreate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnObjectsCreate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnSceneLeave(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnWorldNeedSavePropChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnObjectNeedSavePropChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnWorldNeedSaveRecChanged(DruneEngine::ObjectID self, std::string_view record);
    void OnObjectNeedSaveRecChanged(DruneEngine::ObjectID self, std::string_view record);

    void MarkDirty(DirtySet& set);
    // Writes one set, and keeps it dirty for a later try when that fails.
    void Flush(DirtySet& set, bool (SaveDataModule::*save)());
    void FlushAll();
    bool Write(const std::string& path, std::string_view text, std::string_view what);
    // The file's text, or nothing when it cannot be read; a missing file reads as empty.
    std::optional<std::string> Read(const std::string& path, std::string_view errorText);
    // The objects' texts by id, or nothing when a line is damaged.
    static std::optional<std::unordered_map<std::int64_t, std::string>> ParseObjects(std::string_view text);
    void StartNewGame();
    // Moves every file of the save that is not empty to a name of its own; false when one could not be moved.
    bool MoveAsideSaveFiles();

    DataBaseModule* m_DataBaseModule = nullptr;
    DruneEngine::VarList m_PropInfoList;
    std::string m_MainDataAbsPath;
    std::string m_ObjectDataAbsPath;
    DirtySet m_World;
    DirtySet m_Objects;
    bool m_CanSave = false;
    // Set by StopSaving: nothing is written for the rest of the run, resets included.
    bool m_SaveBlocked = false;
    bool m_IsLoaded = false;
    std::unordered_map<std::int64_t, std::string> m_SaveDataMap;
    std::string m_StringBuilder;
};

} // namespace Brell
