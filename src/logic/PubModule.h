#pragma once

#include "kernel/IKernel.h"
#include "kernel/modules/ILogicModule.h"
#include "kernel/values/VarType.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Brell {

class IBuildingQueries;
class RoleModule;

struct RecruitDefine {
    // On the pub: the candidates on offer, one row per slot.
    static constexpr std::string_view RECRUIT_INFO_REC = "Recruit_Info_Rec";
    static constexpr std::array RECRUIT_INFO_REC_TYPE{DruneEngine::VarType::String, DruneEngine::VarType::Int32};
    enum RECRUIT_INFO_REC_COL { RoleID, IsGot };

    static constexpr int RecruitPeopleCount = 3;
};

// The pub, where engineers are recruited: its level, the recruits that count toward the next one, the refresh time
// and the three candidates, drawn by quality with the weights of the pub's level. The recruit and pub-upgrade screens
// pay and then call in here.
class PubModule final : public DruneEngine::ILogicModule {
public:
    // The pub's level, its StarLevel, at least 1.
    int GetLv() const;
    void AddLv();
    // At least 1.
    int GetMultiple() const;
    void SetMultiple(int multiple);
    int GetValidRecruitCount() const;
    int GetTotalRecruitCount() const;
    // Counts one recruit of the current multiple: the valid count stops at the level's target, the total does not.
    void AddRecruitCount();

    // Client time in milliseconds at which the candidates are redrawn.
    std::int64_t GetRecruitRefreshTime() const;
    void SetRecruitRefrehTimer();

    // Slots count from 0. Reading a slot draws the candidates first when there are none yet.
    std::string GetRecruitRoleData(int slot);
    bool IsGotRecruitRole(int slot);
    void SetGetRecruitRole(int slot);
    int GetRecruitCount() const;
    DruneEngine::RecordPtr CreateRecruitRec();
    // Nothing without the record.
    void ReloadEngineerData();

protected:
    void OnInit() override;

private:
    DruneEngine::ObjectID pub() const;
    void SetUpPub(DruneEngine::ObjectID pub);
    void CheckLoadedLv(DruneEngine::ObjectID pub);
    void GetRandomCardinality();
    std::string GetRoleRandomData();

    void OnPubCreate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnStarLevelChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                            const DruneEngine::IVarList& args);
    void OnValidRecruitCountChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnTotalRecruitCountChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnAutoRecruitTimeChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);

    IBuildingQueries* m_BuildingModule = nullptr;
    RoleModule* m_RoleModule = nullptr;
    // Quality to the engineers still on offer in the draw under way.
    std::map<int, std::vector<std::string>> m_EngineerConfigMap;
    std::vector<int> m_AllGetQuality;
};

} // namespace Brell
