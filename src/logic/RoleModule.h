#pragma once

#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarType.h"
#include "logic/ModuleLinks.h"
#include "tables/game/PropHelper.h"
#include "tables/game/TDProp.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Brell {

struct RoleDefine {
    // On the world: the upgrade step reached by each role whose step was ever set.
    static constexpr std::string_view ROLE_LEVEL_REC = "role_level_rec";
    static constexpr std::array ROLE_LEVEL_REC_TYPE{DruneEngine::VarType::String, DruneEngine::VarType::Int32};
    enum ROLE_LEVEL_REC_COL { RoleID, Step };

    // On the world: the pieces of each engineer that ever received some.
    static constexpr std::string_view CHIP_REC = "chip_rec";
    static constexpr std::array CHIP_REC_TYPE{DruneEngine::VarType::String, DruneEngine::VarType::Int32,
                                              DruneEngine::VarType::Int32};
    enum CHIP_REC_COL { ChipRoleID, Usable, Total };
};

// Reads an effect text of (effect id, value) pairs, such as "1004,5;1005,12.5". An odd last token is ignored.
void ParsePropList(std::string_view props, std::vector<PropData>& list);

// The progress of the roles that the player levels up: the main player's and the engineers'. It keeps each role's
// upgrade step and each engineer's pieces, and derives levels and effects from the tables. It checks no cost: the
// screens pay and then set the next step here.
class RoleModule final : public DruneEngine::ILogicModule, public IRoleInfo {
public:
    // Steps and levels. An unknown or empty role id reads as step 0 and level 0; steps 0 and 1 read the same row.

    int GetStep(std::string_view roleID) const;
    int GetLevel(std::string_view roleID) override { return LevelOf(roleID); }
    int LevelOf(std::string_view roleID) const;
    // Broadcasts OnRoleLevelChanged with the role, the old and the new step. False for an empty id.
    bool SetStep(std::string_view roleID, int step);

    // Pieces

    // The values of the last row of the role; both 0 without one.
    void GetCanUseChipNum(std::string_view roleID, int& usable, int& total) const;
    // Adds to the usable and the total pieces. Returns whether the role had a row before, so false for the first
    // pieces of an engineer, though they are added.
    bool AddChipNum(std::string_view roleID, int count);
    // False for a negative count or too few usable pieces; true at once, changing nothing, for 0.
    bool UseChipNum(std::string_view roleID, int count);

    // Effects

    // The effects of the role's current step.
    void GetPropList(std::string_view roleID, std::vector<PropData>& list) const;
    // The special effects of the role's current level; empty for a role without an effect group.
    void GetSpecialPropList(std::string_view roleID, std::vector<PropData>& list) const;
    // The sum of one effect, with the special effects when asked.
    float GetPropInfo(std::string_view roleID, PropType type, bool isAddSpecialProp) override;

protected:
    void OnInit() override;

private:
    void OnWorldCreate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnRoleChipRecLateChanged(DruneEngine::ObjectID self, std::string_view record);

    std::vector<PropData> m_TempPropList;
};

} // namespace Brell
