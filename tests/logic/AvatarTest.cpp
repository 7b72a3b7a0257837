/*
 * Checks that AvatarModule builds, attaches and rebuilds the models of players and NPCs from their
 * properties and table rows. SetUp fills the role table, writes a bundle, starts the world, loads
 * the bundle and then swaps its plain assets for small node trees. A test places an object, runs a
 * few frames so that its model can load, and looks at where the model hangs in the tree. Hooks on
 * the two base classes gather the IDs of objects whose avatar was generated.
 */
#include "shell/support/ResWorld.h"

#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/timing/ScheduleModule.h"
#include "kernel/IKernel.h"
#include "logic/AvatarModule.h"
#include "logic/YardLinks.h"
#include "logic/support/YardWorld.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropModule.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/res/ResLoader.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResStrategyModule.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDRole.h"
#include "tables/support/LoadRows.h"

#include <gmock/gmock.h>

using namespace Brell;
using namespace DruneEngine;
using Testing::LoadRows;

namespace {

constexpr std::string_view Bundle = "prefab/roles";

// Models are loaded from a bundle of the resource folder; the test gives each asset a small node tree.
class AvatarTest : public Testing::ResWorld {
protected:
    // The hooks below are set on "player" and "Npc" alone; the derived classes reach them through
    // the parents named here.
    AvatarTest()
    {
        for (const auto& [name, parent] : std::vector<std::pair<std::string, std::string>>{
                 {"player", ""}, {"MainPlayer", "player"}, {"Npc", ""}, {"XTruckNpc", "Npc"}, {"PorterNpc", "Npc"}})
            m_Classes.push_back({name, parent});
        // A global link to a member of this fixture, so it must be cleared again before the member
        // goes.
        YardLinks::Get().world = &m_Outlets;
    }
    ~AvatarTest() override
    {
        // The world is stopped while the outlets still exist, and the link to them is cleared
        // after that. Left to the base class, this would come too late, since the members here are
        // destroyed first.
        StopWorld();
        YardLinks::Get() = {};
    }

    void SetUp() override
    {
        LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type", "PrefabName", "AnimName"},
                 {{"MainPlayer_001", 1, "Pre_Player", ""},
                  {"Porter_1", 3, "Pre_Porter", "Anim_Porter"},
                  {"Forklift_1", 4, "Pre_Forklift", ""}});
        const std::vector<std::string> assets{"Pre_Player", "Pre_motobike001", "Pre_Porter", "Pre_Forklift",
                                              "Anim_Porter"};
        WriteBundles({{std::string(Bundle), assets}});
        // The world gets the same pointer below; it is kept so that tests can ask the module for
        // models.
        m_Avatars = Make<AvatarModule>();
        StartWorld({Make<ScheduleModule>(), &ResLoadMgr::S(), Make<ResStrategyModule>(), &AssetBundleDBMgr::S(),
                    Make<GlobalResMgrModule>(), Make<ObjectPropModule>(), m_Avatars},
                   [this] {
                       KernelExtend::AddCommandHook(
                           kernel(), "player", CommandID::OnAvatarGenerate,
                           [this](ObjectID self, ObjectID, const IVarList&) { m_Generated.push_back(self); });
                       KernelExtend::AddCommandHook(
                           kernel(), "Npc", CommandID::OnAvatarGenerate,
                           [this](ObjectID self, ObjectID, const IVarList&) { m_Generated.push_back(self); });
                   });
        AssetBundleDBMgr::S().OnStartLoad(GlobalResLoadStage::InSplash);
        // Loads the bundle once and keeps it, then puts model trees in place of its plain assets.
        m_Keeper = std::make_unique<ResLoader>();
        // All assets are added before the load starts, so that one callback reports the whole set.
        for (const std::string& asset : assets)
            ResPath::AddResByName(m_Keeper.get(), asset);
        bool loaded = false;
        m_Keeper->StartLoad([&] { loaded = true; });
        // Loading finishes in later frames, so frames are run until the callback has been called.
        ASSERT_TRUE(RunUntil([&] { return loaded; }));
        Engine::Node& ride = Engine::Node::Create("Ride");
        // The seat lies two levels below the root, so it is found only by a search that goes
        // deeper than direct children.
        Engine::Node::Create("SitPoint", &Engine::Node::Create("Frame", &ride));
        Engine::Node& forklift = Engine::Node::Create("Forklift");
        Engine::Node::Create("Seat001", &forklift);
        Provide("Pre_Player", Engine::Node::Create("Player"));
        Provide("Pre_motobike001", ride);
        // Has no child nodes and so no seat, which the forklift test relies on when it changes to
        // this model.
        Provide("Pre_Porter", Engine::Node::Create("Porter"));
        Provide("Pre_Forklift", forklift);
    }
    void TearDown() override { m_Keeper.reset(); }

    void Provide(std::string_view asset, Engine::Node& root)
    {
        // Replaces what the loader stored under the bundle and asset name joined by a space, so it
        // has to run after the load. The template is made before its source tree is destroyed.
        ResourceMgr::S().SetResource(std::string(Bundle) + " " + std::string(asset),
                                     std::make_shared<Engine::Template>(root));
        root.Destroy();
    }
    ObjectID Place(ObjectID id, std::string_view script, std::string_view role)
    {
        kernel().CreateObject(id, script, role);
        kernel().PlaceTo(id, 0, 0, 0, 0);
        // A model does not appear at once: these frames give it time to load and be built.
        RunFrames(3);
        return id;
    }
    Engine::Node* model(ObjectID id, std::string_view property = "AvatarObject")
    {
        return m_Avatars->GetModel(id, property);
    }

    AvatarModule* m_Avatars = nullptr;
    Testing::FakeYardOutlets m_Outlets;
    // Keeps the bundle loaded for the whole test, and with it the trees put in place of its
    // assets. It is released in TearDown, while the world still runs.
    std::unique_ptr<ResLoader> m_Keeper;
    std::vector<ObjectID> m_Generated;
};

TEST_F(AvatarTest, TheMainPlayerSitsOnItsRideWhileDrivingAndOnItsOwnNodeOtherwise)
{
    const ObjectID player = Place({1, 1}, "MainPlayer", "MainPlayer_001");
    ASSERT_NE(model(player), nullptr);
    // The ride is built as well, but the player is reported once only.
    EXPECT_EQ(m_Generated, std::vector<ObjectID>{player});
    Engine::Node* ride = model(player, "RideAvatarObject");
    ASSERT_NE(ride, nullptr);
    // While the player is not driving, the ride exists but is hidden, and both models hang on the
    // same node.
    EXPECT_FALSE(ride->activeSelf());
    EXPECT_EQ(model(player)->parent(), ride->parent());

    // Moving to the seat and back happens within the property change itself; no frame is run in
    // between.
    kernel().SetBool(player, ObjectPropName::IsDriving, true);
    EXPECT_TRUE(ride->activeSelf());
    EXPECT_EQ(model(player)->parent()->name(), "SitPoint");
    kernel().SetBool(player, ObjectPropName::IsDriving, false);
    EXPECT_EQ(model(player)->parent(), ride->parent());
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(AvatarTest, AForkliftGetsADriverOnItsSeatAndAChangedAvatarRebuildsTheModel)
{
    const ObjectID forklift = Place({40, 2}, "XTruckNpc", "Forklift_1");
    // The test never names a driver: the property is filled in while the forklift is placed. The
    // row of Porter_1 then supplies the driver's model and the animation name given to the
    // outlets.
    EXPECT_EQ(kernel().GetString(forklift, "DriverNpcID"), "Porter_1");
    Engine::Node* driver = model(forklift, "DriverObject");
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->parent()->name(), "Seat001");
    EXPECT_EQ(m_Outlets.seatedDrivers, std::vector<std::string>{"Anim_Porter"});

    // Changing the property after placing starts a rebuild, which needs frames of its own. The
    // object is reported a second time when the new model is ready.
    kernel().SetString(forklift, "Avatar", "Pre_Porter");
    RunFrames(3);
    EXPECT_EQ(model(forklift, "DriverObject"), nullptr) << "the porter model has no seat";
    ASSERT_NE(model(forklift), nullptr);
    EXPECT_EQ(m_Generated.size(), 2u);
}

TEST_F(AvatarTest, AMissingModelIsLoggedAndAnEmptyAvatarLoadsNothing)
{
    const ObjectID porter({11, 1});
    kernel().CreateObject(porter, "PorterNpc", "Nobody");
    // Set between creating and placing, which is why Place is not used here. No table row exists
    // for "Nobody", so the name comes from this line alone.
    kernel().SetString(porter, "Avatar", "Pre_Unknown");
    kernel().PlaceTo(porter, 0, 0, 0, 0);
    RunFrames(3);
    EXPECT_EQ(model(porter), nullptr);
    EXPECT_THAT(m_Log.errors(), testing::Contains("[AvatarModule:CreateAvatar] avatar is not exist! Pre_Unknown"));

    const ObjectID plain({11, 2});
    Place(plain, "PorterNpc", "Nobody");
    EXPECT_EQ(model(plain), nullptr);
    // Neither a failed model nor an empty avatar counts as generated.
    EXPECT_TRUE(m_Generated.empty());
}

} // namespace
