#include "foundation/UIID.h"

#include "base/Statics.h"

namespace Brell {

namespace {

struct LookupState {
    PanelNameLookup lookup = nullptr;
};

constinit Base::Static<LookupState> s_Lookup;

} // namespace

UIID PanelName2UIID(std::string_view name)
{
    if (const PanelNameLookup lookup = s_Lookup->lookup)
        return lookup(name);
    return EnumFromName<UIID>(name).value_or(UIID::NONE);
}

void SetPanelNameLookup(PanelNameLookup lookup)
{
    s_Lookup->lookup = lookup;
}

} // namespace Brell
