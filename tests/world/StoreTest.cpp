/*
 * Checks stores from the pile of models up to the building that fills it. PileTest covers
 * ItemStackArea alone: its slots, the hiding of covered items, the reuse of models and the
 * animations. RawStoreTest places a controller with a pile and three triggers, for handing in,
 * taking out and the door, and lets workers and a player use them. The store's record holds the
 * truth: a unit gets its row when it is handed in, while the pile shows landed units and may show
 * fewer than the record holds. Frames or seconds must run before triggers, flights and the pile
 * catch up.
 */
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/InstancePool.h"
#include "engine/tween/Tweens.h"
#include "foundation/CommandID.h"
#include "logic/BagModule.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "tables/game/TDBuilding.h"
#include "tables/support/LoadRows.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/ItemFlights.h"
#include "world/buildings/RawStoreController.h"
#include "world/buildings/StoreMono.h"
#include "world/roles/Workplaces.h"
#include "world/support/BuildingWorld.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using namespace DruneEngine;
using Engine::Node;
using Engine::Vec3;

constexpr int WoodStore = 5;
const std::string In1(BuildingDefine::IN_STORE_REC_1);

class PileTest : public Testing::BuildingWorld {
protected:
    void SetUp() override
    {
        AddItem("ItemWood");
        // A renderer, for the pile to hide what no camera sees of its items.
        AddModel("Pre_ItemBoard").AddComponent<Engine::MeshRenderer>();
        AddItem("ItemBoard");
        StartBuildings();
    }

    // The slices count the items across, upwards and in depth. A capacity of 0 takes their product
    // as the limit, and -1 sets no limit.
    ItemStackArea& Pile(StackSlices slices, int capacity = 0, Vec3 itemSize = Vec3(1))
    {
        auto& pile = Node::Create("Pile").AddComponent<ItemStackArea>();
        pile.InitInfo(itemSize, slices, capacity);
        return pile;
    }
};

TEST_F(PileTest, SlotsFillAcrossThenInDepthThenUpwards)
{
    ItemStackArea& pile = Pile({2, 3, 2});
    EXPECT_EQ(pile.GetMaxCount(), 12);
    // A layer here holds 2 by 2 items, so index 4 starts the second layer right above index 0. The
    // pile is centred on x and z and grows up from y 0.
    const std::vector<std::pair<int, Vec3>> slots{
        {0, {-0.5f, 0, -0.5f}}, {1, {0.5f, 0, -0.5f}}, {2, {-0.5f, 0, 0.5f}}, {4, {-0.5f, 1, -0.5f}}};
    for (const auto& [index, expected] : slots)
        EXPECT_TRUE(Testing::IsNear(pile.GetLocalPos(index), expected)) << "slot " << index;
    EXPECT_TRUE(Testing::IsNear(pile.GetAreaSize(), Vec3(2, 3, 2)));
    EXPECT_TRUE(Testing::IsNear(pile.GetAreaStart(), Vec3(-1, 0, -1))) << "the corner of the whole pile";

    for (int i = 0; i < 12; ++i)
        ASSERT_NE(pile.PushItem("ItemWood"), nullptr);
    EXPECT_TRUE(pile.IsFull());
    EXPECT_EQ(pile.PushItem("ItemWood"), nullptr);
    EXPECT_TRUE(Testing::IsNear(pile.GetNextLocalPos(0), Vec3(0))) << "a full pile's next slot is its origin";
    EXPECT_EQ(pile.PushItem(""), nullptr);
}

TEST_F(PileTest, APileWithoutCapacityGrowsUpwardsForEver)
{
    ItemStackArea& pile = Pile({1, 1, 1}, -1);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(pile.PushItem("ItemWood"), nullptr);
    EXPECT_FALSE(pile.IsFull());
    // Slices of one item leave the height as the only way to grow, so the third item sits at y 2.
    EXPECT_TRUE(Testing::IsNear(pile.GetItemAt(2)->localPosition(), Vec3(0, 2, 0)));
}

TEST_F(PileTest, RemovingAnItemMovesThoseAboveIntoTheGap)
{
    ItemStackArea& pile = Pile({5, 1, 1});
    for (int i = 0; i < 5; ++i)
        pile.PushItem("ItemWood");
    // Items 3 and 4 move down to slots 2 and 3, so index 4 is out of range afterwards and gives
    // null, as -1 does.
    Node* removed = pile.RemoveItem(2);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(pile.count(), 4);
    EXPECT_TRUE(Testing::IsNear(pile.GetItemAt(2)->localPosition(), pile.GetLocalPos(2)));
    EXPECT_TRUE(Testing::IsNear(pile.GetItemAt(3)->localPosition(), pile.GetLocalPos(3)));
    EXPECT_EQ(pile.RemoveItem(4), nullptr);
    EXPECT_EQ(pile.RemoveItem(-1), nullptr);
    // RemoveItem hands the node to the caller detached, and the caller gives it back to the pool.
    Engine::InstancePool::Despawn(removed);
}

// What each item of the pile leaves undrawn: E for everything, B for its underside alone, - for nothing.
std::string Hidden(const ItemStackArea& pile)
{
    std::string sides;
    for (int i = 0; i < pile.count(); ++i) {
        // The renderer is used without a check, so this works for items whose model has one, like
        // the ItemBoard from SetUp.
        const Engine::BoxSides hidden = pile.GetItemAt(i)->GetComponent<Engine::MeshRenderer>()->hiddenSides();
        // BoxSide(1, false) is the lower side on the y axis. The '?' stands for other mixes of
        // sides, so that they fail the comparison visibly.
        sides += hidden == Engine::AllBoxSides         ? 'E'
                 : hidden == Engine::BoxSide(1, false) ? 'B'
                 : hidden == 0                         ? '-'
                                                       : '?';
    }
    return sides;
}

TEST_F(PileTest, AnItemEnclosedOnFourSidesAndAboveIsNotDrawnAndItsNeighboursFollowEveryChange)
{
    // Three by three on each layer: only the middle one of a layer can be enclosed, once the middle above is there.
    ItemStackArea& pile = Pile({3, 3, 3}, -1);
    // Slots 0 to 8 make the first layer and 9 to 12 start the second. Slot 4 has its four
    // neighbours but nothing above it yet; the next push fills slot 13, which is 9 + 4, right on
    // top of it.
    for (int i = 0; i < 13; ++i)
        pile.PushItem("ItemBoard");
    EXPECT_EQ(Hidden(pile), "BBBBBBBBBBBBB");
    pile.PushItem("ItemBoard");
    EXPECT_EQ(Hidden(pile), "BBBBEBBBBBBBBB");

    // The item's hidden sides must be cleared when it leaves, or it would be seen with parts
    // missing elsewhere.
    Node* top = pile.PopItem();
    EXPECT_EQ(Hidden(pile), "BBBBBBBBBBBBB") << "popping the middle above uncovers the one below";
    EXPECT_EQ(top->GetComponent<Engine::MeshRenderer>()->hiddenSides(), 0) << "what leaves the pile is whole";
    Engine::InstancePool::Despawn(top);

    // 13 and 10 make 23 items, so the last one is in slot 22, which is 18 + 4, the middle of the
    // third layer. It covers slot 13, and slot 13 still covers slot 4.
    for (int i = 0; i < 10; ++i)
        pile.PushItem("ItemBoard");
    EXPECT_EQ(Hidden(pile), "BBBBEBBBBBBBBEBBBBBBBBB") << "the middle of the third layer covers the second's";
    // 22 items are left, so slot 22 is empty and slot 13 is uncovered again, while slot 4 keeps
    // its cover.
    Node* removed = pile.RemoveItem(1);
    EXPECT_EQ(Hidden(pile), "BBBBEBBBBBBBBBBBBBBBBB") << "everything above the gap moves down a slot";
    EXPECT_EQ(removed->GetComponent<Engine::MeshRenderer>()->hiddenSides(), 0);
    Engine::InstancePool::Despawn(removed);

    // Switching the node off and on resets the renderers, so the pile has to apply its hidden
    // sides anew without a push or a pop.
    pile.node().SetActive(false);
    pile.node().SetActive(true);
    EXPECT_EQ(Hidden(pile), "BBBBEBBBBBBBBBBBBBBBBB") << "drawing forgets while off, the pile hides again";

    // A two-wide pile never encloses anything.
    ItemStackArea& narrow = Pile({2, 3, 3}, -1);
    // Two across by three deep by three high takes 18 items. Each item has an open side on x, so
    // just the undersides are hidden.
    for (int i = 0; i < 18; ++i)
        narrow.PushItem("ItemBoard");
    EXPECT_EQ(Hidden(narrow), std::string(18, 'B'));
}

// A load carried by a figure with a silhouette takes part in it while carried, and is a plain item again once it
// leaves, also when its model is reused for a store's pile.
TEST_F(PileTest, ACarriedLoadTakesTheCarriersPassesOnlyWhileItIsCarried)
{
    auto figure = std::make_shared<Engine::Material>();
    figure->passes = {{"BackProjection", Engine::Color::White}};
    ItemStackArea& carried = Pile({1, 8, 1});
    // Set before the first push, so that each item gets the passes as it joins the load.
    carried.SetItemPasses(figure);
    ItemStackArea& store = Pile({1, 8, 1});
    const auto passes = [](const Node& item) {
        return item.GetComponent<Engine::MeshRenderer>()->activeMaterial().passes.size();
    };

    Node* first = carried.PushItem("ItemBoard");
    Node* second = carried.PushItem("ItemBoard");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(passes(*first), 1u);
    EXPECT_NE(second->GetComponent<Engine::MeshRenderer>()->activeMaterial().FindPass("BackProjection"), nullptr);

    // The popped item loses the extra pass, while the one still carried keeps it.
    Node* taken = carried.PopItem();
    EXPECT_EQ(passes(*taken), 0u) << "what leaves the load is a plain item";
    EXPECT_EQ(passes(*first), 1u);
    Engine::InstancePool::Despawn(taken);
    // Clear sends the other model back to the pool, and the store's pushes may get both used
    // models again; a pass left on either would show up there.
    carried.Clear();
    for (int i = 0; i < 3; ++i)
        store.PushItem("ItemBoard");
    for (int i = 0; i < store.count(); ++i)
        EXPECT_EQ(passes(*store.GetItemAt(i)), 0u) << "item " << i << " of the store, from the pool";
}

TEST_F(PileTest, ItemsJumpingInAreDrawnWholeAndCoverNothingUntilTheLastHasLanded)
{
    ItemStackArea& pile = Pile({3, 3, 3}, -1);
    // The last three arguments are the new units, the units already there and the models for each
    // unit: 14 new, none old, one model each.
    ItemStackArea::PlayRefreshItemAreaAnimation(&pile, Vec3(10, 0, 0), "ItemBoard", 14, 0, 1);
    ASSERT_EQ(pile.count(), 14);
    EXPECT_EQ(Hidden(pile), std::string(14, '-'));
    // Hiding waits for the whole group: items that have landed must not hide sides that can be
    // seen while others are still on their way. After 0.9 s in all, the result is the same as for
    // 14 plain pushes.
    RunSeconds(0.3);
    EXPECT_EQ(Hidden(pile), std::string(14, '-')) << "the last is still in the air";
    RunSeconds(0.6);
    EXPECT_EQ(Hidden(pile), "BBBBEBBBBBBBBB");
}

TEST_F(PileTest, ARefillJumpsOnlyTheNewItemsInFromTheStart)
{
    ItemStackArea& pile = Pile({5, 4, 1}, 20);
    const Vec3 start(10, 0, 0);
    // Three new units on top of one old, with five models each, make a target of 3 x 5 = 15
    // models. The first five belong to the old unit and stand in place at once; slots 5 to 14
    // start from the given point.
    ItemStackArea::PlayRefreshItemAreaAnimation(&pile, start, "ItemWood", 3, 1, 5);
    ASSERT_EQ(pile.count(), 15);
    EXPECT_TRUE(Testing::IsNear(pile.GetItemAt(4)->position(), pile.GetPosAt(4)));
    EXPECT_TRUE(Testing::IsNear(pile.GetItemAt(5)->position(), start));
    EXPECT_TRUE(Testing::IsNear(pile.GetItemAt(14)->position(), start)) << "the last waits 0.45 s";
    // 0.45 s of waiting leaves 0.25 s of the 0.7 s for the last item's jump.
    RunSeconds(0.7);
    EXPECT_TRUE(Testing::IsNear(pile.GetItemAt(14)->position(), pile.GetPosAt(14)));

    // The target is now 1 x 5 = 5 models, so ten of the 15 are taken off and none jumps in.
    ItemStackArea::PlayRefreshItemAreaAnimation(&pile, start, "ItemWood", 1, 1, 5);
    EXPECT_EQ(pile.count(), 5) << "a smaller count takes models off";
}

TEST_F(PileTest, ABurstEmptiesThePileAndPopsUpTheValue)
{
    ItemStackArea& pile = Pile({2, 2, 2});
    for (int i = 0; i < 4; ++i)
        pile.PushItem("ItemWood");
    ItemStackArea::PlayGetItemAnimation(&pile, "ItemCoins", 300, Vec3(0, 0, 10));
    // The pile counts as empty at once, although the burst itself is still playing.
    EXPECT_EQ(pile.count(), 0);
    RunSeconds(0.2);
    EXPECT_TRUE(m_Bubbles.popups.empty()) << "the popup waits 0.3 s";
    RunSeconds(1);
    ASSERT_EQ(m_Bubbles.popups.size(), 1u);
    EXPECT_EQ(m_Bubbles.popups[0].amount, 300);
    EXPECT_EQ(m_Bubbles.prizes, 1);

    // With a value of 0 the models still go, but no second popup and no second prize may follow.
    pile.PushItem("ItemWood");
    ItemStackArea::PlayGetItemAnimation(&pile, "ItemCoins", 0, Vec3(0, 0, 10));
    RunSeconds(1);
    EXPECT_EQ(m_Bubbles.popups.size(), 1u) << "nothing to show for 0";
    EXPECT_EQ(m_Bubbles.prizes, 1);
}

TEST_F(PileTest, AFlightWithoutAModelLandsAtOnce)
{
    int landed = 0;
    // Whoever starts a flight relies on the callback to finish the hand-over, so it must run even
    // when there is nothing to show. Here it runs before the call returns.
    Helper::PlayPutInItem("ItemNone", Vec3(0), Engine::NoRotation, Vec3(3), Engine::NoRotation,
                          [&landed] { ++landed; });
    EXPECT_EQ(landed, 1) << "the unit is never left in flight";
    // With a model the callback waits for the landing, so the count is still 1 right after the
    // call.
    Helper::PlayPutInItem("ItemWood", Vec3(0), Engine::NoRotation, Vec3(3), Engine::NoRotation,
                          [&landed] { ++landed; });
    EXPECT_EQ(landed, 1);
    RunSeconds(0.6);
    EXPECT_EQ(landed, 2);
}

class RawStoreTest : public Testing::BuildingWorld {
protected:
    void SetUp() override
    {
        // The table gives the store room for four units, while the pile below has 2 x 2 x 2 = 8
        // slots, so the store's own limit is reached first.
        Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "InStoreItem1", "MaterialStoreCapacity"},
                          {{WoodStore, "Factory", "ItemWood", 4}});
        AddItem("ItemWood");
        StartBuildings();
        m_Store = &PlaceController<RawStoreController>(Vec3(0), [this](RawStoreController& store) {
            auto& pile = Node::Create("Pile", &store.node()).AddComponent<StoreMono>();
            pile.InitInfo(Vec3(1), {2, 2, 2}, 0);
            // Ties the pile to the record that the controller fills; the pile takes its items from
            // there.
            pile.SetStoreRecName(In1);
            // The controller's parts are set by field name. Each trigger is 2 wide and they lie
            // well apart, so a role at the centre of one touches no other.
            Testing::SetField(store, "m_StoreMono", Base::Handle<StoreMono>(pile));
            Testing::SetField(store, "m_InTrigger",
                              Base::Handle<BuildingTrigger>(
                                  TriggerAt(Vec3(5, 0, 0), Vec3(2), &store.node()).GetComponent<BuildingTrigger>()));
            Testing::SetField(store, "m_OutTrigger",
                              Base::Handle<BuildingTrigger>(
                                  TriggerAt(Vec3(-5, 0, 0), Vec3(2), &store.node()).GetComponent<BuildingTrigger>()));
            Testing::SetField(store, "m_MainTrigger",
                              Base::Handle<BuildingTrigger>(
                                  TriggerAt(Vec3(0, 0, 8), Vec3(2), &store.node()).GetComponent<BuildingTrigger>()));
        });
        m_Building = MakeReady(*m_Store, WoodStore, "Factory");
        RunFrames();
    }

    std::vector<std::string> Stored() { return Rows(m_Building, In1); }
    int Carried(ObjectID role) { return BagModule::S().GetItemCount(role); }

    RawStoreController* m_Store = nullptr;
    ObjectID m_Building;
};

TEST_F(RawStoreTest, QueuedLumberjacksHandInOneLogEveryTenthOfASecondInTurn)
{
    // Both workers stand far from the triggers; being queued is enough for them to hand in.
    const ObjectID first = AddWorker(ObjectID(WoodStore, 1), Vec3(20, 0, 0));
    const ObjectID second = AddWorker(ObjectID(WoodStore, 2), Vec3(20, 0, 5));
    FillBag(first, "ItemWood", 2);
    FillBag(second, "ItemWood", 1);
    m_Store->AddToWaitPutQueue(first);
    m_Store->AddToWaitPutQueue(second);

    ASSERT_TRUE(RunUntil([&] { return Carried(first) == 1; }, 0.2));
    EXPECT_EQ(Carried(second), 1);
    // 0.06 s is still inside the interval of 0.1 s, and a second 0.06 s takes it past, so exactly
    // one more log moves.
    RunSeconds(0.06);
    EXPECT_EQ(Carried(first), 1) << "one log every 0.1 s";
    RunSeconds(0.06);
    EXPECT_EQ(Carried(first), 0);
    EXPECT_EQ(Carried(second), 1) << "the second waits until the first is empty";
    RunSeconds(0.1);
    EXPECT_EQ(Carried(second), 0);
    EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(RawStoreTest, AFullStoreKeepsTheLumberjacksLogsAndServesItStill)
{
    const ObjectID worker = AddWorker(ObjectID(WoodStore, 1), Vec3(20, 0, 0));
    FillBag(worker, "ItemWood", 6);
    m_Store->AddToWaitPutQueue(worker);
    RunSeconds(1);
    // Six logs meet a store for four: a log leaves the bag when the store takes it, so two stay
    // and the worker keeps its turn.
    EXPECT_EQ(Stored().size(), 4u);
    EXPECT_EQ(Carried(worker), 2) << "no log is lost on a full store";
    EXPECT_EQ(m_Store->putRole(), worker);
}

TEST_F(RawStoreTest, AnIdlePlayerHandsInAndAMovingOneDoesNot)
{
    const ObjectID player = AddPlayer(Vec3(30, 0, 0));
    FillBag(player, "ItemWood", 6);
    SetWalking(player, true);
    // The player is on the spot but still in its walking state, and that state is what holds the
    // logs back.
    MovePlayer(Vec3(5, 0, 0));
    RunSeconds(0.5);
    EXPECT_EQ(Carried(player), 6) << "walking through hands in nothing";

    SetWalking(player, false);
    // The first log goes at once and two more follow after 0.1 s and 0.2 s, so 6 becomes 3.
    RunSeconds(0.25);
    EXPECT_EQ(Carried(player), 3) << "one log every 0.1 s";
    EXPECT_TRUE(m_Bubbles.IsShown("store " + m_Building.ToString() + " 0"));

    int full = 0;
    KernelExtend::AddDynamicCommand(kernel(), CommandID::OnPlayerCarryFullStore,
                                    [&full](ObjectID, ObjectID, const IVarList&) { ++full; });
    // Of the ten or so turns in this second, the first stores the fourth log and the others find
    // the store full, which makes about nine notices.
    RunSeconds(1);
    EXPECT_EQ(Stored().size(), 4u);
    EXPECT_EQ(Carried(player), 2);
    EXPECT_GE(full, 8);
    EXPECT_LE(full, 10) << "at most once every 0.1 s";
}

TEST_F(RawStoreTest, AWorkerStandingInTheSpotDoesNotShutThePlayerOut)
{
    const ObjectID worker = AddWorker(ObjectID(WoodStore, 1), Vec3(5, 0, 0));
    // The worker gets a collider so that the trigger really notices it; without one it would not
    // count as standing there.
    Brell::LocalHelper::GetTransform(kernel(), worker)->AddComponent<Engine::BoxCollider>().SetSize(Vec3(0.5f));
    const ObjectID player = AddPlayer(Vec3(30, 0, 0));
    FillBag(player, "ItemWood", 4);
    MovePlayer(Vec3(5.2f, 0, 0));
    // The same pace as above: three of the four logs go in 0.25 s.
    RunSeconds(0.25);
    EXPECT_EQ(Carried(player), 1) << "one log every 0.1 s, as when the player stands there alone";
}

TEST_F(RawStoreTest, OnlyThePlayerAtTheDoorShowsTheUpgradeBubble)
{
    const std::string bubble = "upgrade " + m_Building.ToString() + " 0";
    const ObjectID worker = AddWorker(ObjectID(WoodStore, 1), Vec3(20, 0, 8));
    Node& body = *Brell::LocalHelper::GetTransform(kernel(), worker);
    body.AddComponent<Engine::BoxCollider>().SetSize(Vec3(0.5f));
    body.SetPosition(Vec3(0, 0, 8));
    // Some frames have to run before the trigger reports who came in or left.
    RunFrames(3);
    EXPECT_FALSE(m_Bubbles.IsShown(bubble)) << "a worker at the door";

    AddPlayer(Vec3(30, 0, 8));
    MovePlayer(Vec3(0.3f, 0, 8));
    RunFrames(3);
    EXPECT_TRUE(m_Bubbles.IsShown(bubble));
    // The worker leaves while the player stays. Its exit must not count as the player's, or the
    // bubble would vanish too early.
    body.SetPosition(Vec3(20, 0, 8));
    RunFrames(3);
    EXPECT_TRUE(m_Bubbles.IsShown(bubble)) << "the worker who leaves takes nothing from the player";
    MovePlayer(Vec3(30, 0, 8));
    RunFrames(3);
    EXPECT_FALSE(m_Bubbles.IsShown(bubble));
}

TEST_F(RawStoreTest, AFlyingLogCannotBeTakenOutUntilItLands)
{
    const ObjectID player = AddPlayer(Vec3(30, 0, 0));
    FillBag(player, "ItemWood", 1);
    RunFrames(2); // the log shows on the player's back
    MovePlayer(Vec3(5, 0, 0));
    RunSeconds(0.05);
    // The row is written when the log takes off, so the record already holds one unit while the
    // pile still shows none.
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(m_Store->storeMono()->count(), 0) << "the pile shows only what has landed";

    // The same player moves to the side for taking out while its own log is in the air. The log
    // must land first, and then it comes back into the bag.
    MovePlayer(Vec3(-5, 0, 0));
    RunSeconds(0.2);
    EXPECT_EQ(Stored().size(), 1u) << "still in flight";
    RunSeconds(0.6);
    EXPECT_EQ(Stored().size(), 0u);
    EXPECT_EQ(Carried(player), 1);
}

TEST_F(RawStoreTest, TheWorkersFindTheStoreAndItsCarrierSide)
{
    IWoodStore* store = FindStaticObject<IWoodStore>(kernel(), m_Building);
    ASSERT_EQ(store, m_Store);
    // Places 0 and 1 are the same; 2 and 3 lie one unit to either side of the trigger's centre at
    // x 5.
    EXPECT_TRUE(Testing::IsNear(store->GetCarryInPos(0), store->GetCarryInPos(1)));
    EXPECT_TRUE(Testing::IsNear(store->GetCarryInPos(2), Vec3(6, 0, 0)));
    EXPECT_TRUE(Testing::IsNear(store->GetCarryInPos(3), Vec3(4, 0, 0)));
    EXPECT_NE(kernel().GetComponent<IOutBuilding>(m_Building), nullptr);
    EXPECT_NE(kernel().GetComponent<IPutBuilding>(m_Building), nullptr);
}

TEST_F(RawStoreTest, ThePileShowsTheVisibleRowsOnly)
{
    StoreMono& pile = *m_Store->storeMono();
    pile.PutIn("ItemWood", true);
    // Takes a row in the record but is not shown, as for a unit still on its way; ShowItem then
    // makes it visible.
    pile.PutIn("ItemWood", false);
    RunFrames(2);
    EXPECT_EQ(pile.count(), 1);
    pile.ShowItem("ItemWood");
    RunFrames(2);
    EXPECT_EQ(pile.count(), 2);
    EXPECT_TRUE(pile.TakeOut(true));
    RunFrames(2);
    EXPECT_EQ(pile.count(), 1);
}

TEST_F(RawStoreTest, AStoreHoldingMoreThanItsPileShowsKeepsThePileFullAndTheRecordTheTruth)
{
    // The store holds four; the pile shows two at most.
    StoreMono& pile = *m_Store->storeMono();
    // Sets up the pile anew with two slots, one above the other, while the store keeps its room
    // for four.
    pile.InitInfo(Vec3(1), {1, 2, 1}, 0);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(pile.PutIn("ItemWood", true));
    RunFrames(2);
    EXPECT_EQ(pile.GetItemCount(), 4);
    EXPECT_EQ(pile.count(), 2);
    EXPECT_TRUE(Testing::IsNear(pile.GetItemAt(1)->localPosition(), Vec3(0, 1, 0)));
    EXPECT_TRUE(Testing::IsNear(pile.GetNextPos(0), pile.node().position())) << "a flight into it ends at its origin";
    EXPECT_FALSE(pile.PutIn("ItemWood", true)) << "the store, not the pile, is full";

    // What leaves the store leaves the pile only once the record shows fewer rows than the pile.
    ASSERT_TRUE(pile.TakeOut(true));
    // Three rows are left and the pile has two slots, so no model has to go.
    RunFrames(2);
    EXPECT_EQ(pile.GetItemCount(), 3);
    EXPECT_EQ(pile.count(), 2);
    // The row is added hidden and then shown, as for a log that lands. The full pile cannot take
    // another model, but the record must still count it.
    ASSERT_TRUE(pile.PutIn("ItemWood", false));
    pile.ShowItem("ItemWood");
    RunFrames(2);
    EXPECT_EQ(pile.GetItemCount(), 4);
    EXPECT_EQ(pile.count(), 2);

    // A player takes out as long as the record holds rows, whatever the pile shows.
    const ObjectID player = AddPlayer(Vec3(30, 0, 0));
    MovePlayer(Vec3(-5, 0, 0));
    // At one unit every 0.1 s at least three are out after 0.35 s. The sum of store and bag is
    // checked midway, so that a unit lost or doubled on the way shows up.
    RunSeconds(0.35);
    EXPECT_EQ(pile.GetItemCount() + Carried(player), 4) << "no unit made or lost";
    EXPECT_GE(Carried(player), 3);
    RunSeconds(0.6);
    EXPECT_EQ(pile.GetItemCount(), 0);
    EXPECT_EQ(pile.count(), 0);
    EXPECT_EQ(Carried(player), 4);

    // A pile made again from the record, as at a launch from a save, shows as many as it can.
    MovePlayer(Vec3(30, 0, 0));
    // The player has left the spot by now, or it would take these units out again.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pile.PutIn("ItemWood", true));
    auto& reloaded = Node::Create("Reloaded", &m_Store->node()).AddComponent<StoreMono>();
    reloaded.InitInfo(Vec3(1), {1, 2, 1}, 0);
    // The record's name must be known before SetInfo, which builds the pile from that record at
    // once, without waiting for a frame: three rows, but just two models.
    reloaded.SetStoreRecName(In1);
    reloaded.SetInfo(m_Building, "ItemWood");
    EXPECT_EQ(reloaded.count(), 2);
    EXPECT_EQ(reloaded.GetItemCount(), 3);
    EXPECT_TRUE(Testing::IsNear(reloaded.GetItemAt(0)->localPosition(), Vec3(0)));
    EXPECT_TRUE(Testing::IsNear(reloaded.GetItemAt(1)->localPosition(), Vec3(0, 1, 0)));
}

} // namespace
} // namespace Brell
