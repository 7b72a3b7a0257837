/*
 * Follows buildings from the scene into the kernel. Place puts a node with a building component
 * into the scene; a creation pass then makes kernel objects for those whose conditions hold and
 * leaves the others registered and hidden for a later pass, which an unlock command brings about.
 * The conditions come from the building table that Start loads, where a row can name a building
 * that must stand first and a price. Tests that need another table or a saved building call
 * Relaunch before they call Start again. The hooks added in Start write to m_Heard, so that the
 * order of init and ready can be checked.
 */
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/files/PackageFaults.h"
#include "kernel/IKernel.h"
#include "logic/AbstractStaticObject.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/SaveDataModule.h"
#include "logic/StaticObjectModule.h"
#include "logic/support/LogicWorld.h"
#include "shell/KernelExtend.h"
#include "tables/format/FieldData.h"
#include "tables/game/TDBuilding.h"
#include "tables/support/LoadRows.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using namespace DruneEngine;
using testing::ElementsAre;

// A building whose kernel object may exist once its pre-building is activated.
class TestBuilding final : public AbstractStaticObject {
public:
    std::string scriptType() const override { return "Factory"; }
    int ident() const override { return 3; }
    // Asked again in later passes, and the answer can change from false to true once the building
    // before it is paid for.
    bool IsCreateObject() override { return BuildingModule::S().PreBuildingIsMeet(UID()); }
    // Offset in x and z, then size in x and z: the frame of a building at (10, 0, 20) lies at x =
    // 11, z = 22 and measures 4 by 6.
    std::optional<LockArea> lockArea() const override { return LockArea{1, 2, 4, 6}; }
    void OnObjectReady() override { ++readyCalls; }

    int readyCalls = 0;
};

// A building whose first look at its conditions throws, as a damaged table row does.
class BrokenBuilding final : public AbstractStaticObject {
public:
    std::string scriptType() const override { return "Factory"; }
    int ident() const override { return 3; }
    bool IsCreateObject() override
    {
        // The flag is cleared before the throw, so the second call gets past it and the building
        // can be made in the next pass.
        if (std::exchange(throws, false))
            throw std::runtime_error("Type Mismatch");
        return true;
    }

    bool throws = true;
};

// UIDs in the building table. The kernel id joins one to the ident of the component, so the home
// is ObjectID(3, 4), written as [3-4].
constexpr int Home = 4;
constexpr int Store = 5;
constexpr int Saw = 6;

class StaticObjectTest : public Testing::LogicWorld {
protected:
    // A chain: the home needs no other building, the store needs the home and 10 cash, the saw
    // needs the store.
    void SetUp() override { Start({{Home, 0, ""}, {Store, Home, "ItemCash,10"}, {Saw, Store, ""}}); }

    void Start(const std::vector<std::vector<FieldData>>& buildings)
    {
        Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "PreBuildingUID", "UnlockCost"}, buildings);
        StartLogic({&DataBaseModule::S(), &SaveDataModule::S(), &StaticObjectModule::S(), &BuildingModule::S()},
                   [this] {
                       // Hooked on "Building", yet heard for objects of the script "Factory" as
                       // well. The note " alone" marks an init that came without its component as
                       // user data; the expected lists contain none.
                       KernelExtend::AddCommandHook(kernel(), "Building", CommandID::OnInitStateicObjectData,
                                                    [this](ObjectID self, ObjectID, const IVarList& args) {
                                                        const bool component = args.GetVarType(0) == VarType::UserData;
                                                        m_Heard.push_back("init " + self.ToString() +
                                                                          (component ? "" : " alone"));
                                                    });
                       KernelExtend::AddCommandHook(kernel(), "Building", CommandID::OnStaticObjectReady,
                                                    [this](ObjectID self, ObjectID, const IVarList&) {
                                                        m_Heard.push_back("ready " + self.ToString());
                                                    });
                   });
        // Comes after the start and before any pass, so that a building saved by an earlier run is
        // known when CreateAllStaticObject looks for it.
        SaveDataModule::S().Load();
    }

    TestBuilding& Place(int uid, Engine::Vec3 position = Engine::Vec3(0))
    {
        Engine::Node& node = Engine::Node::Create("Building" + std::to_string(uid));
        node.SetPosition(position);
        TestBuilding& building = node.AddComponent<TestBuilding>();
        building.SetUID(uid);
        return building;
    }

    StaticObjectModule& statics() { return StaticObjectModule::S(); }

    std::vector<std::string> m_Heard;
};

TEST_F(StaticObjectTest, QualifyingBuildingsAreCreatedAndTheOthersWaitHiddenForAnUnlock)
{
    TestBuilding& home = Place(Home, Engine::Vec3(5, 0, 1));
    TestBuilding& store = Place(Store);
    TestBuilding& saw = Place(Saw);
    statics().CreateAllStaticObject();

    const ObjectID homeID(3, Home);
    EXPECT_EQ(home.objectID(), homeID);
    EXPECT_TRUE(home.node().activeSelf());
    EXPECT_EQ(GetStaticObject(kernel(), homeID), &home);
    EXPECT_EQ(KernelExtend::GetPosition(kernel(), homeID), Engine::Vec3(5, 0, 1));
    EXPECT_EQ(home.readyCalls, 1);
    // The store waits only for its payment, which needs its object; the saw waits for the store.
    EXPECT_TRUE(kernel().Exists(ObjectID(3, Store)));
    EXPECT_FALSE(kernel().Exists(ObjectID(3, Saw)));
    EXPECT_FALSE(saw.node().activeSelf());
    // Registered means still waiting: the entry goes once the building has been made.
    EXPECT_TRUE(statics().IsRegistered(ObjectID(3, Saw)));
    // Both inits come before the first ready, so a ready handler may rely on the other building of
    // its pass having had its init.
    EXPECT_THAT(m_Heard, ElementsAre("init [3-5]", "init [3-4]", "ready [3-5]", "ready [3-4]"));

    m_Heard.clear();
    // Pays the full 10, then raises the unlock by hand; the order matters, as the pass asks the
    // building module whether the conditions are met.
    BuildingModule::S().AddUnlockNeedValue(Store, "ItemCash", 10);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, VarList{ObjectID(3, Store)});
    EXPECT_TRUE(kernel().Exists(ObjectID(3, Saw)));
    EXPECT_TRUE(saw.node().activeSelf());
    EXPECT_EQ(saw.readyCalls, 1);
    EXPECT_EQ(store.readyCalls, 1);
    EXPECT_FALSE(statics().IsRegistered(ObjectID(3, Saw)));
    EXPECT_THAT(m_Heard, ElementsAre("init [3-6]", "ready [3-6]"));
}

// A free building raises no unlock of its own: those that need it are made whatever their order in the scene.
TEST_F(StaticObjectTest, FreeBuildingsBehindAPaidOneAreAllMadeOnItsUnlockWhateverTheSceneOrder)
{
    constexpr int Planer = 7;
    constexpr int Kiln = 8;
    // SetUp has already started a world with the three-building table; it has to end before the
    // longer chain is loaded.
    Relaunch();
    Start({{Home, 0, ""}, {Store, Home, "ItemCash,10"}, {Saw, Store, ""}, {Planer, Saw, ""}, {Kiln, Planer, ""}});
    // The kiln, last in the chain, is first in the scene, so one walk in scene order would meet it
    // before the planer that it needs is made.
    for (const int uid : {Kiln, Home, Planer, Store, Saw})
        Place(uid);
    statics().CreateAllStaticObject();
    EXPECT_TRUE(kernel().Exists(ObjectID(3, Store)));
    for (const int uid : {Saw, Planer, Kiln})
        EXPECT_TRUE(statics().IsRegistered(ObjectID(3, uid))) << uid;

    m_Heard.clear();
    BuildingModule::S().AddUnlockNeedValue(Store, "ItemCash", 10);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, VarList{ObjectID(3, Store)});
    for (const int uid : {Saw, Planer, Kiln}) {
        EXPECT_TRUE(kernel().Exists(ObjectID(3, uid))) << uid;
        EXPECT_FALSE(statics().IsRegistered(ObjectID(3, uid))) << uid;
    }
    // One pass each, in the order of the chain.
    EXPECT_THAT(m_Heard,
                ElementsAre("init [3-6]", "ready [3-6]", "init [3-7]", "ready [3-7]", "init [3-8]", "ready [3-8]"));
}

TEST_F(StaticObjectTest, ASavedBuildingIsCreatedWithItsDataWhateverItsConditions)
{
    SaveDataModule::S().ClearLoadInfo();
    // Makes a save by hand: the saw exists with StarLevel 3, Close stores it, and the world that
    // starts after Relaunch loads it.
    kernel().CreateObject(ObjectID(3, Saw), "Factory", "6");
    kernel().PlaceTo(ObjectID(3, Saw), 0, 0, 0, 0);
    kernel().SetInt(ObjectID(3, Saw), "StarLevel", 3);
    SaveDataModule::S().Close();
    Relaunch();
    Start({{Home, 0, ""}, {Store, Home, "ItemCash,10"}, {Saw, Store, ""}});

    Place(Saw);
    statics().CreateAllStaticObject();
    EXPECT_EQ(kernel().GetInt(ObjectID(3, Saw), "StarLevel"), 3);
    // Its conditions are unmet, as neither the store nor the home stands, yet the saved object and
    // its star level are kept.
    EXPECT_EQ(BuildingModule::S().GetBuildingState(Saw), BuildingStateEnum::Hidden);
}

TEST_F(StaticObjectTest, ASavedBuildingThatTheSceneLacksAndACreationThatThrowsAreDamageToThePackage)
{
    SaveDataModule::S().ClearLoadInfo();
    kernel().CreateObject(ObjectID(3, Saw), "Factory", "6");
    kernel().PlaceTo(ObjectID(3, Saw), 0, 0, 0, 0);
    kernel().SetInt(ObjectID(3, Saw), "StarLevel", 3);
    SaveDataModule::S().Close();
    Relaunch();
    Start({{Home, 0, ""}, {Store, Home, "ItemCash,10"}, {Saw, Store, ""}});

    Place(Home);
    Engine::Node& node = Engine::Node::Create("Broken");
    BrokenBuilding& broken = node.AddComponent<BrokenBuilding>();
    // Takes the store's UID, so after the failure [3-5] is the building left to make; the saw is
    // left out of the scene to cause the first report.
    broken.SetUID(Store);
    statics().CreateAllStaticObject();
    EXPECT_THAT(PackageFaults::reports(), ElementsAre("the saved building [3-6] is not in the scene",
                                                      "creating the static objects failed (Type Mismatch)"));
    EXPECT_TRUE(kernel().Exists(ObjectID(3, Home)));

    // The next pass runs, and creates what the failed one did not.
    statics().TryCreateStaticObjects();
    EXPECT_TRUE(kernel().Exists(ObjectID(3, Store)));
    EXPECT_FALSE(statics().IsRegistered(ObjectID(3, Store)));
}

TEST_F(StaticObjectTest, AWaitingBuildingIsMarkedByAFrameUntilItStands)
{
    Place(Saw, Engine::Vec3(10, 0, 20));
    Place(Store);
    Place(Home);
    // The home comes last in the first pass, which made it: the next pass makes the store.
    statics().CreateAllStaticObject();
    EXPECT_TRUE(kernel().Exists(ObjectID(3, Store)));
    KernelExtend::CommandDynamic(kernel(), CommandID::OnCreateAllStaticObjectFinish);
    const Engine::Template model;
    statics().RefreshBuildingAreas(model);

    EXPECT_EQ(statics().GetBuildingArea(ObjectID(3, Store)), nullptr);
    Engine::Node* frame = statics().GetBuildingArea(ObjectID(3, Saw));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->name().starts_with("[3-6]"));
    EXPECT_TRUE(Testing::IsNear(frame->localScale(), Engine::Vec3(4, 1, 6)));
    EXPECT_TRUE(Testing::IsNear(frame->position(), Engine::Vec3(11, 0.03f, 22)));

    BuildingModule::S().AddUnlockNeedValue(Store, "ItemCash", 10);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, VarList{ObjectID(3, Store)});
    statics().RefreshBuildingAreas(model);
    EXPECT_EQ(statics().GetBuildingArea(ObjectID(3, Saw)), nullptr);
}

TEST_F(StaticObjectTest, AComponentAddsAListenerOnceAndTakesItBackWhenDisabled)
{
    TestBuilding& home = Place(Home);
    int heard = 0;
    const LogicEventCallBack listener = [&heard](ObjectID, ObjectID, const IVarList&) { ++heard; };
    home.AddDynamicCommand(static_cast<int>(CommandID::OnCurrencyChanged), listener);
    // The second add of the same listener changes nothing: one currency change is heard once, not
    // twice.
    home.AddDynamicCommand(static_cast<int>(CommandID::OnCurrencyChanged), listener);
    EXPECT_TRUE(home.Contains(static_cast<int>(CommandID::OnCurrencyChanged), listener));
    DataBaseModule::S().SetCurrency("ItemCash", 1);
    EXPECT_EQ(heard, 1);

    home.SetEnabled(false);
    // A new amount, so there is news to hear; the count stays at 1 because disabling the component
    // removed the listener.
    DataBaseModule::S().SetCurrency("ItemCash", 2);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(home.Contains(static_cast<int>(CommandID::OnCurrencyChanged), listener));
}

} // namespace
} // namespace Brell
