/*
 * Checks two Helper lookups: from a scene node to the player that owns it, and from an item's id
 * to its loaded model.
 */
#include "shell/ShellHelper.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"
#include "shell/LocalBehaviour.h"
#include "shell/LocalHelper.h"
#include "shell/res/ResourceMgr.h"
#include "shell/support/ResWorld.h"
#include "tables/game/TDItem.h"
#include "tables/support/LoadRows.h"

using namespace Brell;
using namespace DruneEngine;

namespace {

class ShellHelperTest : public Testing::ResWorld {};

TEST_F(ShellHelperTest, APlayerIsKnownByItsLayerAndTheObjectAboveIt)
{
    constexpr int PlayerLayer = 8;
    Engine::Layers::SetName(PlayerLayer, "Player");
    StartWorld();
    const ObjectID player = Spawn({1, 1});
    Engine::Node& body = *LocalHelper::GetTransform(kernel(), player);
    // The inner node is created first: Model under the body, then Collider under Model, two levels
    // below the player.
    Engine::Node& collider = Engine::Node::Create("Collider", &Engine::Node::Create("Model", &body));

    // Being under the player is not enough while the layer is missing.
    EXPECT_TRUE(Helper::GetPlayer(collider).isZero());
    collider.SetLayer(PlayerLayer);
    EXPECT_EQ(Helper::GetPlayer(collider), player);
    EXPECT_TRUE(Helper::GetPlayer(nullptr).isZero());
}

TEST_F(ShellHelperTest, AnItemsModelComesFromTheLoadedResources)
{
    WriteBundles({{"prefab/items", {"Pre_ItemWood_01"}}});
    StartResources();
    Testing::LoadRows(TDItemTable::metaData(), {"ConfigID", "PrefabName"}, {{"ItemWood", "Pre_ItemWood_01"}});
    // The row and the bundle list are there, but nothing has been loaded yet.
    EXPECT_EQ(Helper::GetItemPrefab("ItemWood"), nullptr);

    // WriteBundles stores only binary assets, so the model is published by hand, under the full
    // name the list gives.
    ResourceMgr::S().SetResource("prefab/items Pre_ItemWood_01",
                                 std::make_shared<Engine::Template>(Engine::Node::Create("Wood")));
    EXPECT_NE(Helper::GetItemPrefab("ItemWood"), nullptr);
    // No table row has this id.
    EXPECT_EQ(Helper::GetItemPrefab("ItemNone"), nullptr);
}

} // namespace
