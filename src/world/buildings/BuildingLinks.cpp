/*
 * Holds the one BuildingLinks record that every caller of Get shares.
 */
#include "world/buildings/BuildingLinks.h"

#include "base/Statics.h"

namespace Brell {

namespace {
constinit Base::Static<BuildingLinks> s_Links;
}

BuildingLinks& BuildingLinks::Get()
{
    return *s_Links;
}

} // namespace Brell
