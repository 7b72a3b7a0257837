#pragma once

#include "tables/core/Indexes.h"
#include "tables/core/Table.h"

namespace Brell {

enum class RoleType { MainPlayer = 1, Lumberjack, Porter, XTruck, Truck, SuperTruck, Engineer };

// A kind of character or vehicle.
struct TDRole : TableRecord {
    Column<std::string> configID{this, "ConfigID"};
    Column<std::string> script{this, "Script"};
    Column<int> type{this, "Type"};
    Column<std::string> prefabName{this, "PrefabName"};
    Column<std::string> animName{this, "AnimName"};
    Column<std::string> maskName{this, "MaskName"};
    Column<std::string> roleName{this, "RoleName"};
    Column<std::string> roleIcon{this, "RoleIcon"};
    Column<std::string> rolePic{this, "RolePic"};
    Column<int> managerType{this, "ManagerType"};
    Column<int> managerQuality{this, "ManagerQuality"};
    Column<int> upgradeGroupId{this, "UpgradeGroupId"};
    Column<int> effectGroupID{this, "EffectGroupID"};
};

class TDRoleTable : public Table<TDRoleTable, TDRole, std::string_view> {
public:
    static constexpr std::string_view FileName = "role";

    TDRoleTable() : Table("TDRole", Records::OnFirstLookup) {}

    // The ids of a kind, in file order; null when it has none.
    static const std::vector<std::string>* GetConfigDataByType(RoleType roleType);
    // Drawn with the engine's generator; empty when the kind has none.
    static std::string RandomID(RoleType roleType);

private:
    void ClearExtend() override;
    void CompleteRowHead(std::string_view key, IDataStreamReader& row) override;

    ListIndex<std::string> m_TypeListDic;
};

} // namespace Brell
