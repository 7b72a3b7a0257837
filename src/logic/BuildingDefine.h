#pragma once

#include "kernel/values/VarType.h"

#include <array>
#include <string_view>

namespace Brell {

// The records and properties of a building object, whose id is (3, the building's UID in the building table).
struct BuildingDefine {
    using VarType = DruneEngine::VarType;

    // What has been paid toward unlocking: one row per item.
    static constexpr std::string_view UNLOCK_NEED_REC = "Unlock_Need_Rec";
    static constexpr std::array UNLOCK_NEED_REC_TYPE{VarType::String, VarType::Int32};
    enum UNLOCK_NEED_REC_COL { UnlockItemID, CurCount };

    // Stores: one row per unit, the oldest first, with the client time in ms from which it counts as visible.
    static constexpr std::string_view IN_STORE_REC_1 = "In_Store_Rec_1";
    static constexpr std::string_view IN_STORE_REC_2 = "In_Store_Rec_2";
    static constexpr std::string_view OUT_STORE_REC = "Out_Store_Rec";
    static constexpr std::array STORE_REC_TYPE{VarType::String, VarType::Int64};
    enum STORE_REC_COL { ItemID, IsShow };

    // One row per upgraded effect type; a type without a row is at level 1.
    static constexpr std::string_view UPGRADE_INFO_REC = "Upgrade_Info_Rec";
    static constexpr std::array UPGRADE_INFO_REC_TYPE{VarType::Int32, VarType::Int32};
    enum UPGRADE_INFO_REC_COL { Type, Level };

    // Bool, set once the building is found activated; derived again after a load.
    static constexpr std::string_view IS_UNLOCK = "IsUnlock";
    // Int32, saved.
    static constexpr std::string_view STAR_LEVEL = "StarLevel";
    // User data on every static object: its engine component.
    static constexpr std::string_view STATIC_OBJECT = "StaticObject";
};

// Computed on demand: a building is hidden until it exists and its pre-building is activated, locked until its cost
// is paid.
enum class BuildingStateEnum { Hidden = 0, Locked = 1, Activated = 2 };

// Buildings that the rules look up by kind.
enum class BuildingType { Home = 0, TrashCan = 1, ForkliftFactory = 2 };

// The logic scripts that the rules test by name.
struct BuildingScript {
    static constexpr std::string_view Home = "Home";
    static constexpr std::string_view TrashCan = "TrashCan";
    static constexpr std::string_view Store = "Store";
    static constexpr std::string_view Factory = "Factory";
    static constexpr std::string_view ForkliftFactory = "ForkliftFactory";
    static constexpr std::string_view ParkingSpace = "ParkingSpace";
    static constexpr std::string_view Pub = "Deliciousness";
    static constexpr std::string_view CoinsFactory = "CoinsFactory";
};

} // namespace Brell
