/*
 * Gives a role's bag node its pile and starts the flight of an item between two points, leaving
 * layout to ItemStackArea and movement to Helper.
 */
#include "world/buildings/ItemPileService.h"

#include "engine/scene/Node.h"
#include "shell/ShellHelper.h"
#include "tables/game/TDItem.h"
#include "world/buildings/ItemFlights.h"
#include "world/buildings/ItemStackArea.h"

namespace Brell {

IItemPile* ItemPileService::FindOrAddBagPile(Engine::Node& bagPosition)
{
    if (auto* pile = bagPosition.GetComponent<ItemStackArea>())
        return pile;
    auto& pile = bagPosition.AddComponent<ItemStackArea>();
    // Capacity 0 makes the slot count the limit, 1 × 50 × 1 = 50. A pile already on the node keeps
    // its own layout.
    pile.InitInfo(Engine::Vec3(1, 0.2f, 0.2f), {1, 50, 1}, 0);
    return &pile;
}

bool ItemPileService::PlayGetItem(DruneEngine::ObjectID, std::string_view itemID, Engine::Vec3 from, Engine::Vec3 to,
                                  float delay, Base::Delegate<void()> landed)
{
    const TDItem* item = TDItemTable::GetData(itemID);
    // On false nothing flies and `landed` is dropped uncalled, so the caller must not wait for it.
    if (!item || !Helper::GetItemPrefab(itemID))
        return false;
    Helper::PlayGetItem(from, to, item->prefabName(), std::move(landed), delay);
    return true;
}

} // namespace Brell
