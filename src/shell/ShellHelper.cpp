/*
 * Finds the kernel object behind a player's node, and the loaded model template behind an item id.
 */
#include "shell/ShellHelper.h"

#include "engine/scene/Template.h"
#include "shell/LocalBehaviour.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDItem.h"

namespace Brell::Helper {

DruneEngine::ObjectID GetPlayer(NodeRef tran)
{
    // The layer is tested first, so a node off the player layer gives zero even under a
    // LocalBehaviour.
    if (!IsPlayer(tran))
        return DruneEngine::ObjectID::zero;
    const auto* binding = tran->GetComponentInParent<LocalBehaviour>();
    return binding ? binding->objectID() : DruneEngine::ObjectID::zero;
}

std::shared_ptr<Engine::Template> GetItemPrefab(std::string_view itemID)
{
    const TDItem* item = TDItemTable::GetData(itemID);
    return item ? ResPath::GetResourceByName<Engine::Template>(&ResourceMgr::S(), item->prefabName()) : nullptr;
}

} // namespace Brell::Helper
