/*
 * Makes the building classes known in two places: the engine's component registry, and the
 * WorldComponents table that names the money piles for the rules. The two functions do not depend
 * on each other, and each only fills in the structure it is given.
 */
#include "world/buildings/BuildingsRegistration.h"

#include "engine/core/Registry.h"
#include "logic/LogicLinks.h"
#include "world/buildings/BuildingController.h"
#include "world/buildings/BuildingLockItem.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/CashBoxController.h"
#include "world/buildings/FactoryBuildingController.h"
#include "world/buildings/FactoryMachineController.h"
#include "world/buildings/ItemStackArea.h"
#include "world/buildings/MoneyAreas.h"
#include "world/buildings/RawStoreController.h"
#include "world/buildings/StoreMono.h"
#include "world/buildings/TrashCanController.h"

namespace Brell {

void RegisterWorldBuildings(Engine::Registry& registry)
{
    // Base and derived classes stand side by side, each under its own type, as
    // ModelBuildingController does beside BuildingController.
    registry.components
        .Add<BuildingTrigger, BuildingLockItem, ItemStackArea, StoreMono, BuildingController, ModelBuildingController,
             HomeBaseController, HomeController, CoinsFactoryController, RawStoreController>();
    registry.components.Add<FactoryBuildingController, FactoryBuildingController_Normal, FactoryMachineController,
                            FactoryMachine_Normal, FactoryMachine_Plate, ItemMaterialController, TrashCanController,
                            TrashCanEntity, CashBoxController>();
}

void LinkWorldBuildingComponents(WorldComponents& components)
{
    // Only type handles are stored here, no component is created.
    components.parkingMoneyArea = DruneEngine::ComponentType::Of<GOCParkingMoneyArea>();
    components.coinsFactoryMoneyArea = DruneEngine::ComponentType::Of<GOCCoinsFactoryMoneyArea>();
}

} // namespace Brell
