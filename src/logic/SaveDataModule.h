#pragma once

#include "kernel/modules/TLogicModule.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarList.h"
#include "logic/SaveFolder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
// The two files are one pair: both are written together, and carry one stamp (the world's "SaveTimeStamp" and the
// objects' first line), once more than 60 s of game time have passed since the first unsaved change of either, and at
// once when the game goes to the background or closes, and when the scene leaves. SaveFolder keeps them whole: a
// digest beside them, and the pair before as the backup pair. A pair that fails at load is never applied and never
// written over: it is set aside, the backup pair or a new game takes its place, and the player is told. A write that
// fails leaves the pair on the disk as it was and is tried again later.
class SaveDataModule final : public DruneEngine::TLogicModule<SaveDataModule> {
public:
    static constexpr bool ENCRY = true;
    // Seconds of game time from the first unsaved change to the write.
    static constexpr float SAVE_DELAY = 60;

    SaveDataModule() : TLogicModule(DruneEngine::ModuleStep::Update) {}

    // Reads the pair and keeps the scene objects' texts, or starts a new game; first it deletes what writes that were
    // cut short by the end of the process left beside the files. Writing stays off until ClearLoadInfo.
    void Load();
    // Drops the scene objects' texts, turns writing on and writes the pair.
    void ClearLoadInfo();
    // The saved text of a scene object; empty when there is none or the texts were dropped.
    std::string GetSerializeInfo(DruneEngine::ObjectID objID) const;
    // The scene objects that have a saved text, until the texts are dropped.
    std::vector<DruneEngine::ObjectID> savedObjects() const;

    // Writes the pair when anything is unsaved.
    void TrySaveData();
    // Writes the pair now; true when it was written, or writing is off.
    bool SavePair();
    // Each marks the pair as unsaved.
    void SetWorldDataDirty();
    void SetObjectsDataDirty();

    // Turns writing off for the rest of the run, with an error line that gives the reason: for a run that could not
    // read its own package, or trust what it loaded, and whose save would take the place of a sound one. Later calls
    // add their reason to the log and change nothing else. Telling the player is the caller's (SaveNotice).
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
    // The texts of a pair that was read and found sound.
    struct PairTexts {
        std::string main;
        std::unordered_map<std::int64_t, std::string> objects;
    };

    void OnWorldCreate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnObjectsCreate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnSceneLeave(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnWorldNeedSavePropChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnObjectNeedSavePropChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnWorldNeedSaveRecChanged(DruneEngine::ObjectID self, std::string_view record);
    void OnObjectNeedSaveRecChanged(DruneEngine::ObjectID self, std::string_view record);

    void MarkDirty();
    // Writes the pair, and keeps it unsaved for a later try when that fails.
    void Flush();
    void FlushAll();
    // Decrypts and parses a pair found on the disk; the reason it cannot be used, or none when it was taken.
    std::optional<std::string> ReadPair(const SaveFolder::Candidate& candidate, PairTexts& texts) const;
    // The objects' texts by id, or the reason when a line is damaged.
    static std::optional<std::string> ParseObjects(std::string_view text,
                                                   std::unordered_map<std::int64_t, std::string>& texts);
    void Apply(PairTexts& texts);
    void StartNewGame();
    // A system box with the text of that language key, formatted with `detail`.
    void TellPlayer(std::string_view key, std::string_view detail = {});

    DataBaseModule* m_DataBaseModule = nullptr;
    DruneEngine::VarList m_PropInfoList;
    SaveFolder m_Folder;
    std::string m_MainDataAbsPath;
    std::string m_ObjectDataAbsPath;
    bool m_Dirty = false;
    // Game time of the first unsaved change.
    float m_DirtySince = 0;
    bool m_CanSave = false;
    // Set by StopSaving: nothing is written for the rest of the run, resets included.
    bool m_SaveBlocked = false;
    // Whether the player was told in this run that a write failed.
    bool m_ToldWriteFailed = false;
    bool m_IsLoaded = false;
    std::unordered_map<std::int64_t, std::string> m_SaveDataMap;
    std::string m_StringBuilder;
};

} // namespace Brell
