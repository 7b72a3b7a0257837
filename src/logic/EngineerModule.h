#pragma once

#include "engine/core/Color.h"
#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarType.h"
#include "logic/ModuleLinks.h"
#include "tables/game/TDBuildingPub.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {
class IVarList;
}

namespace Brell {

class IBuildingQueries;
class RoleModule;

struct EngineerDefine {
    // On the world: one row per building that ever had an engineer; a recall leaves the role id empty.
    static constexpr std::string_view ENGINEER_WORK_REC = "Engineer_Work_Rec";
    static constexpr std::array ENGINEER_WORK_REC_TYPE{DruneEngine::VarType::String, DruneEngine::VarType::Int32};
    enum ENGINEER_WORK_REC_COL { RoleID, BuildingUID };

    // The serial of a building's engineer character; its ident is the building UID.
    static constexpr std::uint32_t ENGINEER_SERIAL = 10000;
};

// The engineers: which works where, the characters that walk around their buildings, and what all of them add to
// the idle cash. An engineer is owned once it has pieces. The screens enforce who may be assigned where.
class EngineerModule final : public DruneEngine::ILogicModule, public IEngineerInfo {
public:
    // Empty when none works there.
    std::string GetBuildingWorkEngineer(int buildingUID) override;
    // 0 for an empty id or an engineer who works nowhere.
    int GetEngineerWorkingBuilding(std::string_view roleID) override;
    // An empty role id recalls. Broadcasts EngineerWorkBuildingChanged with the UID, the previous and the new role.
    bool AssignEngineerToBuilding(int buildingUID, std::string_view roleID);

    bool HasOwnEngineer(std::string_view roleID) const;
    // Replaces the list's contents by the owned engineers, in piece-record order.
    void GetAllOwnEngineer(std::vector<std::string>& roleIDs) const;
    // The main player's and every engineer's global cash bonus, in 1/10000.
    float GetAllMoneyOutputBouns() const;
    // True when no engineer can be upgraded any more; with `showMessage` the player is told so.
    bool IsAllEngineerFull(bool showMessage) override;

    // Makes the building's engineer character match its assignment.
    void RefreshEngineerInfo(int buildingUID);

protected:
    void OnInit() override;

private:
    void OnStaticObjectReady(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                             const DruneEngine::IVarList& args);
    void OnAvatarGenerate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnWorkBuildingChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                               const DruneEngine::IVarList& args);

    RoleModule* m_RoleModule = nullptr;
    IBuildingQueries* m_BuildingModule = nullptr;
};

// What the engineer screens show of an engineer's type and quality, and the order of their lists.
namespace EngineerHelper {

std::string GetEngineerTypeName(int type);
// Empty for a type outside 1 to 3.
std::string_view GetEngineerTypeIcon(int type);
std::string_view GetEngineerQualityIcon(int quality);
Engine::Color GetQualityColor(int quality);
// Opaque white for an empty text or one that is no colour.
Engine::Color ParseHtmlColor(std::string_view text);
// Roles without a row first, then by quality descending, type ascending, level descending and id.
void CommonSort(std::vector<std::string>& roleIDs, RoleModule& roles);

} // namespace EngineerHelper

} // namespace Brell
