#pragma once

#include "world/roles/RoleLinks.h"

namespace Brell {

// The item piles' side of the roles: the stack on a role's back is an ItemStackArea, and items fly to it as pooled
// copies of their models. The application puts it into RoleLinks.
class ItemPileService final : public IItemPiles, public IItemFlights {
public:
    // One column of up to 50 items, 0.2 apart.
    IItemPile* FindOrAddBagPile(Engine::Node& bagPosition) override;
    bool PlayGetItem(DruneEngine::ObjectID role, std::string_view itemID, Engine::Vec3 from, Engine::Vec3 to,
                     float delay, Base::Delegate<void()> landed) override;
};

} // namespace Brell
