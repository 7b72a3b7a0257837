#pragma once

#include "kernel/modules/ILogicModule.h"
#include "logic/YardLinks.h"

namespace Brell {

class BagModule;
class BuildingModule;
class DataBaseModule;
class SaveDataModule;

// Answers what the modules of the yard's people and vehicles ask of the buildings, the save, the bags and the
// currencies, by asking those modules. It belongs in the module list beside them; each that is missing answers
// neutrally.
class YardBridgeModule final : public DruneEngine::ILogicModule,
                               public IBuildingQueries,
                               public ISavedObjects,
                               public IBagItems,
                               public ICurrencyAccount {
public:
    bool IsActivated(DruneEngine::ObjectID building) override;
    float GetAdditiveInfo(DruneEngine::ObjectID building, PropType type) override;
    int GetUpgradeTypeLevel(DruneEngine::ObjectID building, int upgradeType) override;
    float GetFixedMoveSpeed(DruneEngine::ObjectID building) override;
    std::vector<DruneEngine::ObjectID> GetActiveBuildings() override;
    DruneEngine::ObjectID GetBuildingObject(std::string_view script) override;
    DruneEngine::ObjectID FindNearestBuilding(std::string_view script) override;
    DruneEngine::ObjectID deliciousnessObj() override;
    int GetOutputItemNum(DruneEngine::ObjectID building) override;

    std::string GetSerializeInfo(DruneEngine::ObjectID objID) override;

    int GetItemCount(DruneEngine::ObjectID role) override;
    std::string GetItemID(DruneEngine::ObjectID role, int slot) override;
    bool RemoveItemAt(DruneEngine::ObjectID role, int slot) override;

    bool AddCurrency(std::string_view currencyID, std::int64_t amount, std::string_view source) override;

protected:
    void OnInit() override;

private:
    BuildingModule* m_BuildingModule = nullptr;
    SaveDataModule* m_SaveDataModule = nullptr;
    BagModule* m_BagModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
};

} // namespace Brell
