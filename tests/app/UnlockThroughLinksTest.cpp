/*
 * Puts a building with a price into a small world, lets a player stand on its lock area and checks
 * that the money is taken and the building opens. Start has to run before Place, because it loads
 * the table row and the models and starts the buildings before a controller is made ready with
 * that row's id. From then on the frames do the work, and the test watches the unlock command, the
 * balance and the two roots.
 */
#include "app/GameLinks.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "foundation/CommandID.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/support/LoadRows.h"
#include "world/buildings/BuildingController.h"
#include "world/buildings/BuildingLockItem.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/support/BuildingWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace Brell;
using Engine::Node;
using Engine::Vec3;

constexpr int Sawmill = 10;

// The buildings' world with the game's own links in place of the fixture's fakes.
class UnlockThroughLinksTest : public Testing::BuildingWorld {
protected:
    // The links go first, while the kernel they were built on and the store and outlets they were
    // installed with still exist.
    ~UnlockThroughLinksTest() override { m_Links.reset(); }

    void Start()
    {
        // The cost of 100 ItemCash is what turns a balance of 1000 into 900 below.
        Testing::LoadRows(TDBuildingTable::metaData(),
                          {"UID", "Script", "PreBuildingUID", "UnlockCost", "StarPrefabNames"},
                          {{Sawmill, "Factory", 0, "ItemCash,100", "Pre_Sawmill_0"}});
        AddModel("Pre_Sawmill_0");
        Node& frame = AddModel("Pre_LockFrame");
        auto& box = frame.AddComponent<Engine::BoxCollider>();
        box.SetTrigger(true);
        frame.AddComponent<BuildingTrigger>().SetTrigger(&box);
        Node& icons = AddModel("Pre_UnlockNeedItems");
        Node::Create("Icon", &icons).AddComponent<BuildingLockItem>();
        StartBuildings();
        m_Links = std::make_unique<GameLinks>(kernel());
        m_Links->Install(m_Store, m_Analytics);
    }

    // The roots and the lock area are set by field name inside the callback, so that they are
    // there before MakeReady ties the controller to its uid.
    ModelBuildingController& Place(int uid)
    {
        auto& controller = PlaceController<ModelBuildingController>(Vec3(0), [](ModelBuildingController& c) {
            Testing::SetField(c, "m_LockRoot", Base::Handle<Node>(Node::Create("LockRoot", &c.node())));
            Testing::SetField(c, "m_ActiveRoot", Base::Handle<Node>(Node::Create("ActiveRoot", &c.node())));
            Testing::SetField(c, "m_LockArea", Engine::Rect{0, 0, 4, 4});
        });
        MakeReady(controller, uid, "Factory");
        return controller;
    }

    // Ignores purchase requests: the building is paid for from the balance, and a store is needed
    // just to install the links.
    struct NoStore final : IPurchaseStore {
        void RequestPurchase(std::string_view) override {}
    } m_Store;
    Testing::FakeOutlets m_Analytics;
    std::unique_ptr<GameLinks> m_Links;
};

TEST_F(UnlockThroughLinksTest, StandingInTheLockAreaPaysTheBuildingOpen)
{
    Start();
    DataBaseModule::S().AddCurrency("ItemCash", 1000, "Normal");
    ModelBuildingController& sawmill = Place(Sawmill);
    int unlocks = 0;
    KernelExtend::AddDynamicCommand(
        kernel(), CommandID::OnBuildingUnlock,
        [&unlocks](DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&) { ++unlocks; });
    RunFrames(3);
    // The lock has to show before the player arrives, or its absence at the end would prove
    // nothing.
    ASSERT_TRUE(sawmill.lockRoot()->activeSelf());

    AddPlayer(Vec3(0));
    ASSERT_TRUE(RunUntil([&] { return unlocks == 1; }, 8));
    // Two more frames give a second payment time to show in the balance.
    RunFrames(2);
    EXPECT_EQ(Balance("ItemCash"), 900);
    EXPECT_EQ(BuildingModule::S().GetBuildingState(Sawmill), BuildingStateEnum::Activated);
    EXPECT_FALSE(sawmill.lockRoot()->activeSelf());
    EXPECT_TRUE(sawmill.activeRoot()->activeSelf());
}

} // namespace
