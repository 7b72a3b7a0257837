/*
 * Holds the one VehicleLinks instance that Get hands out.
 */
#include "world/vehicles/VehicleLinks.h"

#include "base/Statics.h"

namespace Brell {

namespace {
constinit Base::Static<VehicleLinks> s_Links;
}

VehicleLinks& VehicleLinks::Get()
{
    return *s_Links;
}

} // namespace Brell
