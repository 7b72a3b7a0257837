#include "world/buildings/CarryInPos.h"

#include "logic/AbstractStaticObject.h"
#include "world/buildings/FactoryBuildingController.h"
#include "world/buildings/RawStoreController.h"

namespace Brell {

std::optional<Engine::Vec3> GetCarryInPos(DruneEngine::IKernel& kernel, DruneEngine::ObjectID building, int index)
{
    AbstractStaticObject* controller = GetStaticObject(kernel, building);
    if (const auto* store = dynamic_cast<const RawStoreController*>(controller))
        return store->GetCarryInPos(index);
    if (const auto* factory = dynamic_cast<const FactoryBuildingController*>(controller))
        return factory->GetCarryInPos(index);
    return std::nullopt;
}

} // namespace Brell
