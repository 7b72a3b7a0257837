#pragma once

#include "kernel/IKernel.h"
#include "tables/game/TDProp.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the modules of the yard's economy ask of the modules of its people and vehicles. Those modules implement these
// interfaces; a module that is not in the world reads as null, and its answers as neutral values.
namespace Brell {

class IEngineerInfo {
public:
    virtual ~IEngineerInfo() = default;

    // The role id of the engineer who works at the building; empty when none does.
    virtual std::string GetBuildingWorkEngineer(int buildingUID) = 0;
    // The UID of the building where the engineer works; 0 when none.
    virtual int GetEngineerWorkingBuilding(std::string_view roleID) = 0;
    // True when no more engineers can be taken on; with `showTips` the player is told so.
    virtual bool IsAllEngineerFull(bool showTips) = 0;
};

class IRoleInfo {
public:
    virtual ~IRoleInfo() = default;

    // The sum of the role's effect values of that type at its level, with its special effect when `special`.
    virtual float GetPropInfo(std::string_view roleID, PropType type, bool special) = 0;
    virtual int GetLevel(std::string_view roleID) = 0;
};

class ITruckPrice {
public:
    virtual ~ITruckPrice() = default;

    // What one normal truck order pays, in coins.
    virtual std::int64_t GetTruckOrderPrice() = 0;
};

// The first module of the world that implements the interface, or null.
template <class T>
T* FindModuleOf(const DruneEngine::IKernel& kernel)
{
    for (DruneEngine::ILogicModule* module : kernel.GetAllModule()) {
        if (auto* found = dynamic_cast<T*>(module))
            return found;
    }
    return nullptr;
}

} // namespace Brell
