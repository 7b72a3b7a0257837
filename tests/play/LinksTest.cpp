/*
 * Launches the packaged game anew for each test and checks that its layers are joined: the link
 * objects behind the static Get() calls, the kernel's modules, the package's records and the
 * screens the rules can open. Each test builds a PlayGame from the fixture's options and must see
 * Launch succeed before it reads the kernel or a link, because both are filled by the running
 * game. Close is the other half of that contract, and the first test checks that it empties links
 * the launch had set.
 */
#include "ads/AdsPlayModule.h"
#include "app/GameLauncher.h"
#include "app/GameLinks.h"
#include "foundation/CommandID.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/AvatarModule.h"
#include "logic/SaveDataModule.h"
#include "logic/StructModule.h"
#include "logic/TruckModule.h"
#include "logic/YardBridgeModule.h"
#include "play/support/PlayGame.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropName.h"
#include "support/Paths.h"
#include "support/TempFolder.h"
#include "ui/UIModule.h"
#include "world/roles/GOCMainPlayerController.h"
#include "world/roles/RoleLinks.h"
#include "world/vehicles/VehicleLinks.h"

#include <gmock/gmock.h>

namespace {

using namespace Brell;
using DruneEngine::ObjectID;

class LinksTest : public testing::Test {
protected:
    // The data folder belongs to the fixture, which gtest constructs afresh for each test, so no
    // test starts from a save that another one left.
    Play::Options Options() const
    {
        Play::Options options;
        options.dataFolder = m_Folder.path();
        options.packageFile = Testing::ProgramPath("assets.zip");
        options.launchTimeout = 60;
        return options;
    }

    // Dereferences the launcher's current world, so call it only after Launch has succeeded.
    static DruneEngine::IKernel& Kernel() { return Brell::GameLauncher::gameWorld()->kernel(); }

    // As a fixture member it outlives the PlayGame local to a test body, so the folder is still
    // there while the game shuts down.
    Testing::TempFolder m_Folder;
};

TEST_F(LinksTest, TheLaunchedGameConnectsEveryOutletAndClosingClearsThem)
{
    Play::PlayGame game(Options());
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;

    DruneEngine::IKernel& kernel = Kernel();
    EXPECT_NE(kernel.GetModule<YardBridgeModule>(), nullptr);
    EXPECT_NE(kernel.GetModule<AvatarModule>(), nullptr);
    EXPECT_NE(kernel.GetModule<TruckModule>(), nullptr);

    // Held by reference so that the checks after Close read the same object in its new state.
    const LogicLinks& logic = LogicLinks::Get();
    // The cast gives null for an unset link and also for one set to some other implementation, so
    // this checks the concrete type as well.
    EXPECT_NE(dynamic_cast<GameUILink*>(logic.ui), nullptr);
    EXPECT_NE(logic.worldLabels, nullptr) << "the world-label screen is open";
    EXPECT_NE(logic.analytics, nullptr);
    EXPECT_NE(logic.purchaseStore, nullptr);
    const WorldComponents& components = logic.components;
    for (const auto* component : {&components.roleBag, &components.parkingMoneyArea, &components.mainPlayerController,
                                  &components.engineerController, &components.lumberjackController,
                                  &components.porterController, &components.coinsFactoryMoneyArea})
        EXPECT_TRUE(component->has_value());
    EXPECT_NE(dynamic_cast<YardWorldLink*>(YardLinks::Get().world), nullptr);
    EXPECT_NE(YardLinks::Get().screens, nullptr);
    EXPECT_NE(RoleLinks::Get().piles, nullptr);
    EXPECT_NE(RoleLinks::Get().flights, nullptr);
    EXPECT_NE(BuildingLinks::Get().sounds, nullptr);
    EXPECT_NE(BuildingLinks::Get().bubbles, nullptr);
    EXPECT_NE(BuildingLinks::Get().offers, nullptr);
    EXPECT_NE(VehicleLinks::Get().sites, nullptr);

    // Closed explicitly, not left to the end of the scope, because the checks below need the state
    // after shutdown.
    game.Close();
    EXPECT_EQ(logic.ui, nullptr);
    EXPECT_EQ(logic.purchaseStore, nullptr);
    EXPECT_FALSE(logic.components.mainPlayerController.has_value());
    EXPECT_EQ(YardLinks::Get().world, nullptr);
    EXPECT_EQ(RoleLinks::Get().piles, nullptr);
    EXPECT_EQ(BuildingLinks::Get().sounds, nullptr);
    EXPECT_EQ(VehicleLinks::Get().sites, nullptr);
    EXPECT_EQ(logic.worldLabels, nullptr);
    EXPECT_EQ(BuildingLinks::Get().bubbles, nullptr);
}

TEST_F(LinksTest, ANewGameCreatesTheMainPlayerAndTheRulesGiveItTheWorldsController)
{
    Play::PlayGame game(Options());
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    game.Wait(1);

    DruneEngine::IKernel& kernel = Kernel();
    SaveDataModule* save = kernel.GetModule<SaveDataModule>();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isLoaded()) << "the scene switch loads the save";
    const ObjectID player = kernel.GetMainPlayer();
    // Asserted, since the reads below need an existing object.
    ASSERT_TRUE(kernel.Exists(player)) << "a new game creates the main player";
    EXPECT_EQ(kernel.GetScript(player), "MainPlayer");
    EXPECT_GE(kernel.GetInt(player, NameOf(ObjectPropName::BagMaxCapacity)), 1);
    EXPECT_NE(kernel.GetComponent<GOCMainPlayerController>(player), nullptr)
        << "the world's controller, named to the rules by the application, set up when the avatar appears";
    game.Close();
}

TEST_F(LinksTest, TheLaunchStartsTheAdsSoThatARewardedAdBecomesReady)
{
    Play::PlayGame game(Options());
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    AdsPlayModule* ads = Kernel().GetModule<AdsPlayModule>();
    ASSERT_NE(ads, nullptr);
    // Polls instead of waiting a fixed time: an ad ready after the third wait ends the loop at
    // second == 3, while one that never loads costs 30 waits and then fails the check below.
    for (int second = 0; second < 30 && !ads->IsRewardReady(); ++second)
        game.Wait(1);
    EXPECT_TRUE(ads->IsRewardReady()) << "the ad service was started and loaded a rewarded ad";
}

TEST_F(LinksTest, ThePackageDeclaresTheTrucksGoodsRecord)
{
    Play::PlayGame game(Options());
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    StructModule* structs = Kernel().GetModule<StructModule>();
    ASSERT_NE(structs, nullptr);
    const RecordStruct* goods = structs->GetRecordStruct("TruckNpc", "truck_goods_rec");
    ASSERT_NE(goods, nullptr);
    using DruneEngine::VarType;
    // Vector equality covers number and order, so an extra column or a String moved to second
    // place fails.
    EXPECT_EQ(goods->types, (std::vector<VarType>{VarType::String, VarType::Int32, VarType::Int32}));
}

TEST_F(LinksTest, TheRulesConfirmBoxAndToastAreTheGamesOwn)
{
    Play::PlayGame game(Options());
    std::string why;
    ASSERT_TRUE(game.Launch(why)) << why;
    game.Wait(1);

    // The box is requested through the link the rules use and then looked up in UIModule, which
    // shows that both ends meet.
    IGameUI* ui = LogicLinks::Get().ui;
    ASSERT_NE(ui, nullptr);
    // Counters, not flags, so a callback run twice shows as 2. The lambdas capture them by
    // reference, so they must outlive any call to either lambda.
    int confirmed = 0;
    int cancelled = 0;
    ui->ShowConfirm(
        "Buy", "Buy the pack?", [&] { ++confirmed; }, [&] { ++cancelled; });
    game.Wait(1);
    ASSERT_NE(UIModule::S().FindPanel(UIID::MsgBoxPanel), nullptr) << "the box opens from the package";
    ASSERT_TRUE(game.Tap("Ok", why)) << why;
    game.Wait(1);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(UIModule::S().IsOpened(UIID::MsgBoxPanel)) << "the button closes the box";

    ui->ShowMessage("Not enough coins");
    game.Wait(0.5);
    EXPECT_NE(UIModule::S().FindPanel(UIID::FloatMessagePanel), nullptr);
    game.Close();
}

} // namespace
