/*
 * Runs whole factories through simulated time, from stocked inputs through the machine to visible
 * products, and checks the queues of carriers that bring and fetch goods. Store contents live in
 * kernel records, while the render component consumes inputs, writes products and moves them along
 * the belt. Tests place a factory, stock it, wait for its model where production matters, and then
 * advance time while they count rows. The carrier tests use the same fixture but drive the portage
 * component, where a role has to stand in line and carry a ready flag before it is served.
 */
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "logic/BagModule.h"
#include "logic/BuildingModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/support/LoadRows.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/CarryInPos.h"
#include "world/buildings/FactoryBuildingController.h"
#include "world/buildings/FactoryMachineController.h"
#include "world/buildings/GOCCanPortage.h"
#include "world/buildings/GOCFactoryRender.h"
#include "world/buildings/StoreMono.h"
#include "world/support/BuildingWorld.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using namespace DruneEngine;
using Engine::Node;
using Engine::Vec3;

constexpr int Saw = 6;
constexpr int Press = 7;
constexpr int GlueMaker = 8;
constexpr int WoodMaker = 9;
const std::string In1(BuildingDefine::IN_STORE_REC_1);
const std::string In2(BuildingDefine::IN_STORE_REC_2);
const std::string Out(BuildingDefine::OUT_STORE_REC);

class FactoryTest : public Testing::BuildingWorld {
protected:
    // Tables, items and machine models are registered before StartBuildings, so they are there for
    // whatever the buildings look up by name or UID.
    void SetUp() override
    {
        // The rows form a small economy: the press needs wood and glue, and the glue and wood
        // makers each turn one of these into the other. The press yields two plates per batch but
        // has room for one, which gives a test its full store. Only the saw lists two models, so
        // it is the one used for a change of star level.
        Testing::LoadRows(TDBuildingTable::metaData(),
                          {"UID", "Script", "InStoreItem1", "InStoreItem2", "OutStoreItem", "OutItemCount",
                           "MaterialStoreCapacity", "StoreCapacity", "LvUpgradeID", "StarPrefabNames"},
                          {{Saw, "Factory", "ItemWood", "", "ItemBoard", 1, 5, 5, 1, "Pre_Saw_0;Pre_Saw_1"},
                           {Press, "Factory", "ItemWood", "ItemGlue", "ItemPlate", 2, 5, 1, 1, "Pre_Saw_0"},
                           {GlueMaker, "Factory", "ItemWood", "", "ItemGlue", 1, 5, 5, 1, "Pre_Saw_0"},
                           {WoodMaker, "Factory", "ItemGlue", "", "ItemWood", 1, 5, 5, 1, "Pre_Saw_0"}});
        // Machine efficiency 3 s with a 50 % bonus: a batch every 2 s.
        Testing::LoadRows(TDBuildingUpgradeTable::metaData(),
                          {"UID", "GroupID", "UpgradeType", "UpgradeLevel", "Param"},
                          {{1, 1, 1001, 1, 3.0f}, {2, 1, 1002, 1, 5000.0f}});
        for (const std::string item : {"ItemWood", "ItemGlue", "ItemBoard", "ItemPlate"})
            AddItem(item);
        for (const std::string model : {"Pre_Saw_0", "Pre_Saw_1"})
            AddMachineModel(model);
        StartBuildings();
    }

    // Registers a model whose belt points lie on the x axis at one height, with the blade at 0 and
    // the end at 3. A product's progress can therefore be read from its x position alone.
    void AddMachineModel(const std::string& name)
    {
        Node& root = AddModel(name);
        Node& machineNode = Node::Create("Machine", &root);
        auto point = [&machineNode](const char* pointName, float x) {
            Node& at = Node::Create(pointName, &machineNode);
            at.SetLocalPosition(Vec3(x, 0.5f, 0));
            return Base::Handle<Node>(at);
        };
        auto& machine = machineNode.AddComponent<FactoryMachine_Normal>();
        Testing::SetField(machine, "m_InPos", point("In", -2));
        Testing::SetField(machine, "m_MiddlePos", point("Middle", 0));
        Testing::SetField(machine, "m_OutPos", point("Out", 2));
        Testing::SetField(machine, "m_EndPos", point("End", 3));
    }

    // Wires a factory's piles, triggers and points inside the placement callback, then makes it
    // ready. Goods enter on the negative x side and leave on the positive one, while carriers use
    // z 3 to enter and z -3 to exit. Each call overwrites m_Building, so a test with several
    // factories must keep the earlier ids itself. Pass 1 or 2 inputs, since any pile after the
    // first gets the second input's record.
    FactoryBuildingController& PlaceFactory(int uid, int inputs)
    {
        auto& factory = PlaceController<FactoryBuildingController>(Vec3(0), [&](FactoryBuildingController& f) {
            std::vector<Base::Handle<StoreMono>> ins;
            for (int i = 0; i < inputs; ++i)
                ins.emplace_back(&Pile(f.node(), i == 0 ? In1 : In2, Vec3(-5, 0, static_cast<float>(i) * 3)));
            Testing::SetField(f, "m_InStores", ins);
            Testing::SetField(f, "m_OutStore", Base::Handle<StoreMono>(&Pile(f.node(), Out, Vec3(5, 0, 0))));
            Testing::SetField(f, "m_ActiveRoot", Base::Handle<Node>(Node::Create("ActiveRoot", &f.node())));
            Testing::SetField(f, "m_InTrigger", TriggerOf(Vec3(-8, 0, 0), f.node()));
            Testing::SetField(f, "m_OutTrigger", TriggerOf(Vec3(8, 0, 0), f.node()));
            Testing::SetField(f, "m_EnterPoint", Point(f.node(), Vec3(0, 0, 3)));
            Testing::SetField(f, "m_ExitPoint", Point(f.node(), Vec3(0, 0, -3)));
        });
        m_Building = MakeReady(factory, uid, "Factory");
        return factory;
    }

    // Creates a pile and ties it to a building record by name. The same string names the node and
    // the record.
    StoreMono& Pile(Node& parent, const std::string& record, Vec3 at)
    {
        Node& node = Node::Create(record, &parent);
        node.SetLocalPosition(at);
        auto& pile = node.AddComponent<StoreMono>();
        pile.InitInfo(Vec3(1), {2, 2, 2}, 0);
        pile.SetStoreRecName(record);
        return pile;
    }

    static Base::Handle<Node> Point(Node& parent, Vec3 at)
    {
        Node& point = Node::Create("Point", &parent);
        point.SetLocalPosition(at);
        return point;
    }

    Base::Handle<BuildingTrigger> TriggerOf(Vec3 at, Node& parent)
    {
        return TriggerAt(at, Vec3(2), &parent).GetComponent<BuildingTrigger>();
    }

    // Adds units one by one, so a count of 3 gives three rows as long as the store has room. A
    // zero building id means the factory placed last.
    void Stock(std::string_view record, const std::string& item, int count, ObjectID building = {})
    {
        for (int i = 0; i < count; ++i)
            BuildingModule::S().AddItem(building.isZero() ? m_Building : building, record, item, true);
    }

    // Counts the units a player could see now. Column 1 holds the client time from which a unit is
    // shown, so a product still on the belt has a row with a later time. With times of now - 1,
    // now and now + 1 the result is 2. A missing record counts as 0.
    int Visible(const std::string& record)
    {
        int visible = 0;
        if (const RecordPtr rows = kernel().FindRecord(m_Building, record)) {
            for (int row = 0; row < rows->rowCount(); ++row)
                visible += rows->GetInt64(row, 1) <= clientNow() ? 1 : 0;
        }
        return visible;
    }

    static std::int64_t clientNow() { return KernelExtend::GetClientTimeStamp(); }

    GOCFactoryRender* render() { return kernel().GetComponent<GOCFactoryRender>(m_Building); }
    // Production tests wait here because the render component or its model may still be null after
    // placement. The component is looked up again on each poll, and the wait gives up after 2
    // seconds.
    bool ModelLoaded()
    {
        return RunUntil([this] { return render() && render()->curModel(); }, 2);
    }

    ObjectID m_Building;
};

TEST_F(FactoryTest, AFactoryTurnsEachInputIntoProductsAtItsMachineSpeed)
{
    PlaceFactory(Saw, 1);
    Stock(In1, "ItemWood", 3);
    ASSERT_TRUE(ModelLoaded());
    // The base time of 3 s is divided by 1 plus the bonus of 5000 / 10000, which gives 3 / 1.5 = 2
    // s.
    EXPECT_FLOAT_EQ(render()->prodDuration(), 2);
    ASSERT_EQ(render()->machines().size(), 1u);
    EXPECT_FLOAT_EQ(render()->machines()[0]->maxSpeed(), 4) << "a belt of 8 units in 2 s";

    // The first batch takes one log and writes its board in the same step, so the output row
    // exists while Visible still returns 0.
    ASSERT_TRUE(RunUntil([this] { return Rows(m_Building, In1).size() == 2; }, 1));
    EXPECT_EQ(Rows(m_Building, Out).size(), 1u) << "the product is stored at once, hidden";
    EXPECT_EQ(Visible(Out), 0);
    EXPECT_TRUE(render()->machines()[0]->isRunning());
    RunSeconds(1.3);
    EXPECT_EQ(Rows(m_Building, In1).size(), 2u) << "the next check comes 1.4 s after a batch";
    // Brings the time since the batch to about 1.5 s, just past the 1.4 s check, so exactly one
    // more log is gone.
    RunSeconds(0.2);
    EXPECT_EQ(Rows(m_Building, In1).size(), 1u);

    // Waits on visibility and not on row count, as the third row appears well before its board has
    // landed.
    ASSERT_TRUE(RunUntil([this] { return Visible(Out) == 3; }, 8)) << "each board shows when it lands";
    EXPECT_EQ(Rows(m_Building, In1).size(), 0u);
    EXPECT_EQ(Rows(m_Building, Out).size(), 3u) << "one board for each log, none made or lost";
    EXPECT_EQ(render()->flyingCount(), 0);
    RunSeconds(1);
    EXPECT_FALSE(render()->machines()[0]->isRunning()) << "the machine stops without wood";
}

TEST_F(FactoryTest, AnEmptyInputStopsTheMachineAndTakesNothingFromTheOther)
{
    PlaceFactory(Press, 2);
    Stock(In1, "ItemWood", 2);
    // With wood but no glue, a batch must not start at all: taking the wood first and then failing
    // on the glue would lower the first count below 2.
    ASSERT_TRUE(ModelLoaded());
    RunSeconds(2);
    EXPECT_EQ(Rows(m_Building, In1).size(), 2u);
    EXPECT_FALSE(render()->machines()[0]->isRunning());

    Stock(In2, "ItemGlue", 1);
    ASSERT_TRUE(RunUntil([this] { return Rows(m_Building, In2).empty(); }, 1));
    EXPECT_EQ(Rows(m_Building, In1).size(), 1u) << "one unit of each input per batch";
    // One batch makes two plates, but the output holds one, so a single row remains. The inputs
    // are spent all the same.
    EXPECT_EQ(Rows(m_Building, Out).size(), 1u) << "the second product finds the store full";
}

TEST_F(FactoryTest, ANewStarLevelReplacesTheModelAndLandsTheFlyingProducts)
{
    PlaceFactory(Saw, 1);
    Stock(In1, "ItemWood", 1);
    ASSERT_TRUE(ModelLoaded());
    ASSERT_TRUE(RunUntil([this] { return Rows(m_Building, In1).empty(); }, 1));
    // The old model may be gone by the time the wait ends, so this pointer is only compared and
    // must not be followed.
    Node* first = render()->curModel();
    EXPECT_GT(render()->flyingCount(), 0);

    kernel().SetInt(m_Building, "StarLevel", 1);
    // The null test matters because there can be a gap between the old model and the new one, and
    // a null model also differs from the first.
    ASSERT_TRUE(RunUntil([&] { return render()->curModel() && render()->curModel() != first; }, 2));
    EXPECT_EQ(render()->flyingCount(), 0);
    // The product's row was written with a later show time, so a count of 1 means the cut flight
    // made it visible instead of leaving it hidden.
    EXPECT_EQ(Visible(Out), 1) << "the product of the cut flight is shown";
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(FactoryTest, AProductRunsDownTheBeltLyingAcrossIt)
{
    PlaceFactory(Saw, 1);
    Stock(In1, "ItemWood", 1);
    ASSERT_TRUE(ModelLoaded());
    ASSERT_TRUE(RunUntil([this] { return Rows(m_Building, In1).empty(); }, 1));
    // The board waits 1.1 s for the log to reach the blade, then runs from the middle to the end for 1.2 s.
    RunSeconds(1.5);
    std::vector<const Node*> boards;
    // Flying products are scene roots, not children of the factory. Inactive nodes of the same
    // name are skipped so that only a board in use is counted.
    for (const auto& root : Engine::Scenes::roots()) {
        if (root->name() == "Pre_ItemBoard" && root->activeSelf())
            boards.push_back(root.get());
    }
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_GT(boards[0]->position().x, 0.5f) << "past the blade";
    EXPECT_TRUE(Testing::IsNear(boards[0]->right(), Vec3(1, 0, 0))) << "its right side leads the way";
}

TEST_F(FactoryTest, TheIdlePlayerHandsWoodInAndTakesBoardsOut)
{
    PlaceFactory(Saw, 1);
    ASSERT_TRUE(ModelLoaded());
    const ObjectID player = AddPlayer(Vec3(30, 0, 0), 3);
    FillBag(player, "ItemWood", 3);
    // The player starts at x 30, away from both triggers, so nothing is handed over before this
    // move onto the input trigger.
    MovePlayer(Vec3(-8, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return BagModule::S().IsBagEmpty(player); }, 1));
    // The factory may already have turned some wood into boards when the bag runs empty, so inputs
    // and outputs are added up.
    EXPECT_GE(Rows(m_Building, In1).size() + Rows(m_Building, Out).size(), 1u);

    // The boards must be visible before the player moves to the output side, otherwise part of
    // them would still be on the belt.
    ASSERT_TRUE(RunUntil([this] { return Visible(Out) == 3; }, 10));
    MovePlayer(Vec3(8, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return BagModule::S().GetItemCount(player) == 3; }, 1));
    EXPECT_EQ(BagModule::S().GetItemNum(player, "ItemBoard"), 3);
    EXPECT_TRUE(Rows(m_Building, Out).empty());
}

TEST_F(FactoryTest, TheMachineEasesItsSpeedAndScrollsItsBelt)
{
    FactoryMachine_Normal& machine = Node::Create("M").AddComponent<FactoryMachine_Normal>();
    // The machine is driven by hand here, without a factory, so its running state and its top
    // speed are set separately and both are needed for motion.
    machine.SetMachineState(true);
    machine.UpdateMachine(0.5f);
    EXPECT_EQ(machine.curSpeed(), 0) << "no speed until the factory sets one";

    machine.SetMaxSpeed(4);
    machine.UpdateMachine(0.5f);
    // Half a second covers half the way from 0 to 4. The following step of 2 s must end at 4 and
    // not overshoot.
    EXPECT_FLOAT_EQ(machine.curSpeed(), 2);
    machine.UpdateMachine(2);
    EXPECT_FLOAT_EQ(machine.curSpeed(), 4) << "a long frame reaches the target at once";
    EXPECT_EQ(m_Bubbles.sounds[machine.machineAudioId()], "playing");

    machine.SetMachineState(false);
    // Stopping changes the target at once, while the current speed follows in later updates. The
    // sound is therefore checked only after further updates.
    EXPECT_FLOAT_EQ(machine.targetSpeed(), 0);
    machine.UpdateMachine(2);
    machine.UpdateMachine(0.02f);
    EXPECT_EQ(m_Bubbles.sounds[machine.machineAudioId()], "paused");
}

TEST_F(FactoryTest, ExtrudersMoveBetweenTheirHeightsOnlyWhileTheMachineRuns)
{
    Node& machineNode = Node::Create("Plate");
    // The node stays inactive until the extruder list is set, so the component does not become
    // active with an empty list.
    machineNode.SetActive(false);
    auto& plate = machineNode.AddComponent<FactoryMachine_Plate>();
    Node& extruder = Node::Create("Extruder", &machineNode);
    extruder.SetLocalPosition(Vec3(1, 0.83f, 2));
    Testing::SetField(plate, "m_Extruders", std::vector<Base::Handle<Node>>{extruder});
    machineNode.SetActive(true);

    plate.SetMachineState(true);
    plate.UpdateMachine(0.1f);
    EXPECT_FLOAT_EQ(extruder.localPosition().y, 0.83f) << "still until the factory sets a speed";
    plate.SetMaxSpeed(4);
    // The start values lie on the wrong side of the expected range, so the first sample replaces
    // both. The 200 steps of 0.02 s cover 4 s of motion.
    float lowest = 1;
    float highest = 0;
    for (int frame = 0; frame < 200; ++frame) {
        plate.UpdateMachine(0.02f);
        lowest = std::min(lowest, extruder.localPosition().y);
        highest = std::max(highest, extruder.localPosition().y);
    }
    // The extruder starts at its upper height of 0.83 and dips 0.25 below it.
    EXPECT_NEAR(lowest, 0.58f, 0.01f);
    EXPECT_NEAR(highest, 0.83f, 0.01f);
    EXPECT_FLOAT_EQ(extruder.localPosition().x, 1) << "only the height changes";
    EXPECT_FLOAT_EQ(extruder.localPosition().z, 2);
}

using CarrierTest = FactoryTest;

// CarrierTest is an alias of the factory fixture, so these tests share its setup but run under
// their own suite name.
TEST_F(CarrierTest, PortersHandInSideBySideAtTheEnterPoint)
{
    PlaceFactory(Saw, 1);
    // Indices 0 and 1 both get the enter point itself, 2 stands one unit to its right on x and 3
    // one unit to its left. A missing position becomes 99 on each axis, which fails the comparison
    // instead of throwing.
    const std::vector<std::pair<int, Vec3>> spots{{0, {0, 0, 3}}, {1, {0, 0, 3}}, {2, {1, 0, 3}}, {3, {-1, 0, 3}}};
    for (const auto& [index, expected] : spots)
        EXPECT_TRUE(Testing::IsNear(GetCarryInPos(kernel(), m_Building, index).value_or(Vec3(99)), expected)) << index;
    EXPECT_FALSE(GetCarryInPos(kernel(), ObjectID(3, 99), 0).has_value());
}

TEST_F(CarrierTest, CarriersQueueNearestFirstOneUnitApart)
{
    PlaceFactory(Saw, 1);
    auto& portage = *kernel().GetComponent<GOCCanPortage>(m_Building);
    const ObjectID far = AddWorker(ObjectID(Saw, 1), Vec3(40, 0, 0));
    const ObjectID near = AddWorker(ObjectID(Saw, 2), Vec3(10, 0, 0));
    const ObjectID middle = AddWorker(ObjectID(Saw, 3), Vec3(20, 0, 0));
    // The return value is the place in line at the time of adding. The far worker gets 0 because
    // the line is empty, the near one takes 0 from it, and the middle one slots in at 1. A role
    // already in line gets -1.
    EXPECT_EQ(portage.AddOutRole(far), 0);
    EXPECT_EQ(portage.AddOutRole(near), 0);
    EXPECT_EQ(portage.AddOutRole(middle), 1);
    EXPECT_EQ(portage.AddOutRole(middle), -1) << "once only";
    EXPECT_THAT(portage.outRoles(), testing::ElementsAre(near, middle, far));
    // The line starts at the exit point and runs towards world -z.
    EXPECT_FLOAT_EQ(kernel().GetFloat(near, "ToTargetPosZ"), -3);
    EXPECT_FLOAT_EQ(kernel().GetFloat(middle, "ToTargetPosZ"), -4);
    EXPECT_FLOAT_EQ(kernel().GetFloat(far, "ToTargetPosZ"), -5);

    portage.RemoveOutRole(near);
    // Removal moves the others up at once: the far worker goes from third place at -5 to second at
    // -4.
    EXPECT_FLOAT_EQ(kernel().GetFloat(far, "ToTargetPosZ"), -4);

    const ObjectID porter = AddWorker(ObjectID(Saw, 4), Vec3(0, 0, 9));
    portage.AddPutRole(porter);
    EXPECT_FLOAT_EQ(kernel().GetFloat(porter, "ToTargetPosZ"), 3) << "the put line starts at the enter point";
}

TEST_F(CarrierTest, WhatIsLeftForACarrierCountsTheFreeSpaceAheadOfIt)
{
    PlaceFactory(Saw, 1);
    auto& portage = *kernel().GetComponent<GOCCanPortage>(m_Building);
    Stock(Out, "ItemBoard", 3);
    // Bags of 2, 2 and 4 in line: 3, 1 and -1 units left for each.
    const ObjectID first = AddWorker(ObjectID(Saw, 1), Vec3(1, 0, 0), 2);
    const ObjectID second = AddWorker(ObjectID(Saw, 2), Vec3(2, 0, 0), 2);
    const ObjectID third = AddWorker(ObjectID(Saw, 3), Vec3(3, 0, 0), 4);
    const ObjectID outside = AddWorker(ObjectID(Saw, 4), Vec3(4, 0, 0), 4);
    for (ObjectID role : {first, second, third})
        portage.AddOutRole(role);
    // Each result is the stock of 3 minus the free space of the carriers ahead, not counting the
    // carrier's own bag. The third gets 3 - 2 - 2 = -1. A role outside the line counts as behind
    // everyone, so 3 - 2 - 2 - 4 = -5. Zero or less means nothing is left for it.
    const struct {
        ObjectID role;
        int left;
    } cases[] = {{first, 3}, {second, 1}, {third, -1}, {outside, -5}};
    for (const auto& c : cases) {
        EXPECT_EQ(portage.GetOutItemCount(c.role), c.left);
        EXPECT_EQ(portage.HasOutItemFor(c.role), c.left > 0) << c.left;
    }
}

TEST_F(CarrierTest, TheHeadIsServedOnlyWhenReadyAndLeavesWithAFullBag)
{
    PlaceFactory(Saw, 1);
    auto& portage = *kernel().GetComponent<GOCCanPortage>(m_Building);
    Stock(Out, "ItemBoard", 5);
    const ObjectID head = AddWorker(ObjectID(Saw, 1), Vec3(1, 0, 0), 2);
    const ObjectID next = AddWorker(ObjectID(Saw, 2), Vec3(5, 0, 0), 4);
    portage.AddOutRole(head);
    portage.AddOutRole(next);
    EXPECT_EQ(portage.GetOutItemCount(next), 3) << "the head's free space is spoken for";
    // Only the second carrier is ready, and the store has enough for it, so the unready head is
    // the sole reason that nothing moves.
    kernel().SetBool(next, "CanTakeOut", true);
    RunSeconds(0.5);
    EXPECT_EQ(Rows(m_Building, Out).size(), 5u) << "a head that is not ready blocks the line";

    kernel().SetBool(head, "CanTakeOut", true);
    RunSeconds(0.35);
    EXPECT_EQ(BagModule::S().GetItemCount(head), 2);
    EXPECT_THAT(portage.outRoles(), testing::ElementsAre(next)) << "a full bag leaves the line";
    // Once the head has left, the next carrier is ready and may already have taken boards, so the
    // test checks the total of 5 and not the remaining stock.
    EXPECT_EQ(Rows(m_Building, Out).size() + BagModule::S().GetItemCount(head) + BagModule::S().GetItemCount(next), 5u);
}

TEST_F(CarrierTest, AFullHeadTakesNothingFromTheStore)
{
    PlaceFactory(Saw, 1);
    auto& portage = *kernel().GetComponent<GOCCanPortage>(m_Building);
    Stock(Out, "ItemBoard", 3);
    const ObjectID head = AddWorker(ObjectID(Saw, 1), Vec3(1, 0, 0), 1);
    // Wood fills the bag of size 1 before the worker joins, so a board taken from the store would
    // have nowhere to go.
    FillBag(head, "ItemWood", 1);
    portage.AddOutRole(head);
    kernel().SetBool(head, "CanTakeOut", true);
    RunSeconds(0.3);
    EXPECT_EQ(Rows(m_Building, Out).size(), 3u) << "no board is lost";
    EXPECT_TRUE(portage.outRoles().empty());
}

TEST_F(CarrierTest, AReadyPorterHandsOverOneUnitOfEachInputPerStep)
{
    PlaceFactory(Press, 2);
    auto& portage = *kernel().GetComponent<GOCCanPortage>(m_Building);
    const ObjectID porter = AddWorker(ObjectID(Press, 1), Vec3(1, 0, 0));
    FillBag(porter, "ItemWood", 2);
    FillBag(porter, "ItemGlue", 2);
    portage.AddPutRole(porter);
    kernel().SetBool(porter, "CanPut", true);
    // One step takes a wood and a glue together, so the bag drops from 4 to 2. Two units of a
    // single kind would give the same count, which is why both records are checked next.
    ASSERT_TRUE(RunUntil([&] { return BagModule::S().GetItemCount(porter) == 2; }, 0.2));
    EXPECT_EQ(Rows(m_Building, In1).size(), 1u);
    EXPECT_EQ(Rows(m_Building, In2).size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return portage.putRoles().empty(); }, 0.5)) << "an empty bag leaves the line";
}

TEST_F(CarrierTest, ACarrierIsSentToTheSourceOfTheScarcestInput)
{
    PlaceFactory(Press, 2);
    // Later placements overwrite m_Building, so the press id is kept here and passed to Stock
    // explicitly.
    const ObjectID press = m_Building;
    auto& portage = *kernel().GetComponent<GOCCanPortage>(press);
    const ObjectID porter = AddWorker(ObjectID(Press, 1), Vec3(1, 0, 0));
    Stock(In1, "ItemWood", 3, press);
    Stock(In2, "ItemGlue", 1, press);
    // Glue is the scarcer input with 1 against 3, but no factory produces it. The answer is a zero
    // id, not the source of the other input.
    EXPECT_TRUE(portage.GetGoToTargetBuilding(porter).isZero()) << "nobody makes glue yet";

    PlaceFactory(GlueMaker, 1);
    const ObjectID glue = m_Building;
    PlaceFactory(WoodMaker, 1);
    const ObjectID wood = m_Building;
    EXPECT_EQ(portage.GetGoToTargetBuilding(porter), glue);

    // Glue rises to 4 against 3 wood, so the choice flips to the wood maker.
    Stock(In2, "ItemGlue", 3, press);
    EXPECT_EQ(portage.GetGoToTargetBuilding(porter), wood);
}

TEST_F(CarrierTest, NobodyIsServedBeforeTheBuildingIsUnlocked)
{
    PlaceFactory(Saw, 1);
    kernel().SetBool(m_Building, "IsUnlock", false);
    auto& portage = *kernel().GetComponent<GOCCanPortage>(m_Building);
    Stock(Out, "ItemBoard", 2);
    const ObjectID head = AddWorker(ObjectID(Saw, 1), Vec3(1, 0, 0));
    portage.AddOutRole(head);
    kernel().SetBool(head, "CanTakeOut", true);
    // The worker heads the line, is ready and has boards waiting. In an unlocked building a
    // shorter wait is enough to fill a bag of 2, so 0.5 s without a board points to the lock.
    RunSeconds(0.5);
    EXPECT_TRUE(BagModule::S().IsBagEmpty(head));
}

} // namespace
} // namespace Brell
