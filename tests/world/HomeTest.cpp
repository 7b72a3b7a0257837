/*
 * Checks the two bubbles of a home: the upgrade bubble at its main trigger and the offer of a
 * trial ride at its car spot. SetUp places a controller with both triggers, and the tests move a
 * player in and out, running a frame after each move so that the change is noticed. The trial is a
 * time stored on the player, and the car spot is hidden while it lasts.
 */
#include "engine/scene/Node.h"
#include "logic/PlayerModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/support/LoadRows.h"
#include "world/buildings/BuildingController.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/support/BuildingWorld.h"

namespace Brell {
namespace {

using namespace DruneEngine;
using Engine::Node;
using Engine::Vec3;

constexpr int Home = 3;

class HomeTest : public Testing::BuildingWorld {
protected:
    void SetUp() override
    {
        Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "StarPrefabNames"},
                          {{Home, "Home", "Pre_Home_0"}});
        AddModel("Pre_Home_0");
        StartBuildings({Make<PlayerModule>()});
        m_Home = &PlaceController<HomeController>(Vec3(0), [this](HomeController& home) {
            Testing::SetField(home, "m_ActiveRoot", Base::Handle<Node>(Node::Create("ActiveRoot", &home.node())));
            Testing::SetField(home, "m_MainTrigger",
                              Base::Handle<BuildingTrigger>(
                                  TriggerAt(Vec3(0), Vec3(2), &home.node()).GetComponent<BuildingTrigger>()));
            // This trigger is 2 wide at x 10 and the main one 2 wide at x 0, so they do not
            // overlap, and a player at x 30 is outside both.
            m_CarSpot = &TriggerAt(Vec3(10, 0, 0), Vec3(2), &home.node());
            Testing::SetField(home, "m_CarTrigger",
                              Base::Handle<BuildingTrigger>(m_CarSpot->GetComponent<BuildingTrigger>()));
        });
        m_Building = MakeReady(*m_Home, Home, "Home");
        m_Icon = "icon " + m_Building.ToString() + " 0";
    }

    HomeController* m_Home = nullptr;
    Node* m_CarSpot = nullptr;
    ObjectID m_Building;
    std::string m_Icon;
};

TEST_F(HomeTest, TheHomeShowsItsUpgradeBubbleToThePlayer)
{
    AddPlayer(Vec3(30, 0, 0));
    RunFrames(1);
    MovePlayer(Vec3(0));
    RunFrames(1);
    EXPECT_TRUE(m_Bubbles.IsShown("upgrade " + m_Building.ToString() + " 0"));
    MovePlayer(Vec3(30, 0, 0));
    RunFrames(1);
    EXPECT_FALSE(m_Bubbles.IsShown("upgrade " + m_Building.ToString() + " 0"));
}

TEST_F(HomeTest, AnAdBuysATrialRideAndTheCarSpotGoes)
{
    const ObjectID player = AddPlayer(Vec3(30, 0, 0));
    RunFrames(1);
    EXPECT_TRUE(m_CarSpot->activeSelf());
    MovePlayer(Vec3(10, 0, 0));
    RunFrames(1);
    ASSERT_TRUE(m_Bubbles.IsShown(m_Icon));
    EXPECT_EQ(m_Bubbles.shown[m_Icon], "ui_icon_shijia");

    // Runs the stored click handler directly; the offer box it opens is then accepted by calling
    // its onOK.
    m_Bubbles.iconClicks.at(m_Icon)();
    ASSERT_EQ(m_Offers.boxes.size(), 1u);
    m_Offers.boxes[0].onOK();
    EXPECT_EQ(m_Offers.ads, std::vector<std::string>{"Car_Probation"});
    // Times are in milliseconds, so more than 119 seconds of the ride must be left.
    EXPECT_GT(kernel().GetInt64(player, "ProbationRideTime"), KernelExtend::GetClientTimeStamp() + 119000);
    EXPECT_FALSE(m_Bubbles.IsShown(m_Icon));
    RunFrames(1);
    EXPECT_FALSE(m_CarSpot->activeSelf()) << "the rule's broadcast hides the spot";
}

TEST_F(HomeTest, TheCarSpotComesBackWhenTheTrialIsOver)
{
    const ObjectID player = AddPlayer(Vec3(30, 0, 0));
    // A trial of one second, over by the end of the two-second run below.
    kernel().SetInt64(player, "ProbationRideTime", KernelExtend::GetClientTimeStamp() + 1000);
    RunFrames(1);
    EXPECT_FALSE(m_CarSpot->activeSelf());
    RunSeconds(2);
    // The test sends the command itself once the time is up, and the spot must be back without
    // another frame.
    KernelExtend::CommandDynamic(kernel(), CommandID::OnSceneReady);
    EXPECT_TRUE(m_CarSpot->activeSelf());
}

} // namespace
} // namespace Brell
