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

Engine::Vec3 PairedCarryInPos(Engine::Vec3 origin, int index)
{
    const int pair = index / 2;
    const float shift = static_cast<float>(pair);
    return origin + Engine::Axis::Right * (index % 2 == 0 ? shift : -shift);
}

} // namespace Brell
