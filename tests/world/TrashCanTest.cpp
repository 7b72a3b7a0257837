/*
 * Drives a trash can controller in a small building world and checks its selling through the
 * player's bag, the coin balance, the lid and the help bubble. SetUp loads the table rows, the
 * item price and the model before the buildings start. Place then puts one can at the origin and
 * keeps its id in m_Can, from which the bubble keys are built. The tests move roles in and out of
 * range, run time forward and compare what has changed.
 */
#include "engine/scene/Node.h"
#include "foundation/CommandID.h"
#include "logic/BagModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/support/LoadRows.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/TrashCanController.h"
#include "world/support/BuildingWorld.h"

namespace Brell {
namespace {

using namespace DruneEngine;
using Engine::Node;
using Engine::Vec3;

constexpr int Can = 30;
constexpr int LockedCan = 31;

class TrashCanTest : public Testing::BuildingWorld {
protected:
    void SetUp() override
    {
        Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "UnlockCost", "StarPrefabNames"},
                          {{Can, "TrashCan", "", "Pre_Can_0"}, {LockedCan, "TrashCan", "ItemCash,10", "Pre_Can_0"}});
        // One wood brings 5 ItemCoins, so the balance also counts sales: 5 after one item, 15
        // after three.
        AddItem("ItemWood", 5);
        Node& model = AddModel("Pre_Can_0");
        Node& lid = Node::Create("Lid", &model);
        auto& entity = model.AddComponent<TrashCanEntity>();
        Testing::SetField(entity, "m_Cover", Base::Handle<Node>(lid));
        Testing::SetField(entity, "m_OpenAngles", Vec3(-80, 0, 0));
        StartBuildings();
    }

    TrashCanController& Place(int uid)
    {
        // The trigger sits on the can itself, so a role at the origin is in range and one at x =
        // 30 is not.
        auto& can = PlaceController<TrashCanController>(Vec3(0), [this](TrashCanController& c) {
            Testing::SetField(c, "m_ActiveRoot", Base::Handle<Node>(Node::Create("ActiveRoot", &c.node())));
            Testing::SetField(
                c, "m_MainTrigger",
                Base::Handle<BuildingTrigger>(TriggerAt(Vec3(0), Vec3(2), &c.node()).GetComponent<BuildingTrigger>()));
        });
        m_Can = MakeReady(can, uid, "TrashCan");
        return can;
    }

    int Carried(ObjectID role) { return BagModule::S().GetItemCount(role); }

    ObjectID m_Can;
};

TEST_F(TrashCanTest, AnIdlePlayerSellsOneItemEveryIntervalOnceTheLidIsOpen)
{
    TrashCanController& can = Place(Can);
    ASSERT_TRUE(RunUntil([&] { return can.trashCan() != nullptr; }, 2)) << "the lid comes with the model";
    int trashed = 0;
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnPlayerTrash,
                                    [&trashed](ObjectID, ObjectID, const IVarList&) { ++trashed; });
    // Starting out of range lets the bag be filled first, so the times below count from the
    // player's arrival.
    const ObjectID player = AddPlayer(Vec3(30, 0, 0));
    FillBag(player, "ItemWood", 3);
    MovePlayer(Vec3(0));
    RunFrames(1);
    EXPECT_TRUE(m_Bubbles.IsShown("help " + m_Can.ToString() + " 0"));

    RunSeconds(0.6);
    EXPECT_EQ(Carried(player), 3) << "the countdown, then the lid";
    EXPECT_FALSE(can.isTrashCanOpen());
    // The first sale has to come between 0.6 and 0.9 seconds after arrival.
    ASSERT_TRUE(RunUntil([&] { return Carried(player) == 2; }, 0.3));
    EXPECT_TRUE(can.isTrashCanOpen());
    EXPECT_EQ(Balance("ItemCoins"), 5) << "sold when the flight starts";
    // The second item is still held 0.45 seconds after the first sale, which sets a lower bound on
    // the interval; the last two must be gone 1.2 seconds later.
    RunSeconds(0.45);
    EXPECT_EQ(Carried(player), 2);
    ASSERT_TRUE(RunUntil([&] { return Carried(player) == 0; }, 1.2));
    EXPECT_EQ(Balance("ItemCoins"), 15);
    EXPECT_EQ(trashed, 3);
    RunSeconds(1);
    EXPECT_EQ(m_Bubbles.popups.size(), 3u) << "each price pops up as its item lands";

    m_Bubbles.helpClicks.at("help " + m_Can.ToString() + " 0")();
    EXPECT_EQ(m_Outlets.messages.size(), 1u);
    MovePlayer(Vec3(30, 0, 0));
    RunFrames(2);
    EXPECT_FALSE(m_Bubbles.IsShown("help " + m_Can.ToString() + " 0"));
    EXPECT_TRUE(can.recycleList().empty());
    EXPECT_FALSE(can.isTrashCanOpen());
}

TEST_F(TrashCanTest, TheLidStaysOpenWhileAnotherRoleStillUsesIt)
{
    TrashCanController& can = Place(Can);
    ASSERT_TRUE(RunUntil([&] { return can.trashCan() != nullptr; }, 2));
    const ObjectID forklift = AddWorker(ObjectID(Can, 2), Vec3(3, 0, 0));
    FillBag(forklift, "ItemWood", 1);
    // Joining the list does not sell the forklift's item: it is still there for the RecycleItem
    // call below, which brings the 5 coins.
    can.AddRecycle(forklift);
    AddPlayer(Vec3(0));
    RunSeconds(1);
    MovePlayer(Vec3(30, 0, 0));
    RunFrames(2);
    EXPECT_TRUE(can.isTrashCanOpen());
    EXPECT_TRUE(can.RecycleItem(forklift));
    EXPECT_FALSE(can.RecycleItem(forklift)) << "an empty bag sells nothing";
    EXPECT_EQ(Balance("ItemCoins"), 5);
    can.RemoveRecycle(forklift);
    EXPECT_FALSE(can.isTrashCanOpen());
}

TEST_F(TrashCanTest, ALockedCanReactsToNothing)
{
    Place(LockedCan);
    const ObjectID player = AddPlayer(Vec3(0));
    FillBag(player, "ItemWood", 2);
    // Two seconds is well past the 0.9 by which the unlocked can has made its first sale.
    RunSeconds(2);
    EXPECT_EQ(Carried(player), 2);
    EXPECT_FALSE(m_Bubbles.IsShown("help " + m_Can.ToString() + " 0"));
}

} // namespace
} // namespace Brell
