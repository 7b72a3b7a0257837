/*
 * Runs the player and role modules in a test yard world and checks what they store on the kernel's
 * objects. The fixture fills the role tables, starts both modules, and lets the load-finished
 * command create the main player. The tests then change roles, ownership, positions or time, and
 * read the results back as properties of the player and of the world object. The world outlives
 * the player within a test, so a position or vehicle stored there still counts after the player is
 * destroyed and created again.
 */
#include "logic/support/YardWorld.h"

#include "kernel/IKernel.h"
#include "logic/PlayerModule.h"
#include "logic/RoleModule.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropName.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/support/LoadRows.h"

using namespace Brell;
using namespace DruneEngine;
using namespace std::chrono_literals;
using Testing::LoadRows;

namespace {

class PlayerTest : public Testing::YardWorld {
protected:
    void SetUp() override
    {
        LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type", "UpgradeGroupId"}, {{"MainPlayer_001", 1, 1}});
        // The tables are filled before the modules start. The rows are three steps of group 1, the
        // group the role above names. The tests below see the 1004 entry as bag capacity: 5, then
        // 8, then a value too large for an int.
        LoadRows(TDRoleUpgradeTable::metaData(), {"UID", "GroupID", "Step", "Level", "Props"},
                 {{1, 1, 1, 1, "1004,5;1005,10;1017,5000"},
                  {2, 1, 2, 2, "1004,8;1005,10"},
                  {3, 1, 3, 3, "1004,3000000000"}});
        m_Roles = Make<RoleModule>();
        m_Player = Make<PlayerModule>();
        StartYard({m_Roles, m_Player});
    }

    ObjectID LoadSave()
    {
        // The player module answers this command by creating the main player, so the id is asked
        // for only afterwards.
        Broadcast(CommandID::LoadSaveDataFinish);
        return kernel().GetMainPlayer();
    }
    void OwnVehicle()
    {
        // The property alone is not enough here: the value is stored first, then the change is
        // announced, so listeners read the new value.
        kernel().SetInt(kernel().GetWorld(), "IsOwningVehicles", 1);
        Broadcast(CommandID::OnIsOwningVehiclesPropChanged, VarList{true});
    }
    // Looks the main player up at each call, so it also works after a player was destroyed and
    // created anew.
    bool driving() { return kernel().GetBool(kernel().GetMainPlayer(), ObjectPropName::IsDriving); }

    RoleModule* m_Roles = nullptr;
    PlayerModule* m_Player = nullptr;
};

TEST_F(PlayerTest, ANewGameStartsThePlayerAtTheStartPositionAndASavedOneWhereItWas)
{
    const ObjectID player = LoadSave();
    ASSERT_EQ(player, ObjectID(1, 1));
    EXPECT_TRUE(Testing::IsNear(KernelExtend::GetPosition(kernel(), player), {87, 0.05f, 290}));
    EXPECT_NEAR(KernelExtend::GetOrient(kernel(), player), 180, 1e-3);
    EXPECT_EQ(kernel().GetString(player, ObjectPropName::ConfigID), "MainPlayer_001");

    // Without a player, the next LoadSave has to create one, this time from the position stored on
    // the world. Only x and z are stored, so y stays at 0.05.
    kernel().Destroy(player);
    kernel().SetFloat(kernel().GetWorld(), "MainPlayerPosX", 5);
    kernel().SetFloat(kernel().GetWorld(), "MainPlayerPosZ", -7);
    EXPECT_TRUE(Testing::IsNear(KernelExtend::GetPosition(kernel(), LoadSave()), {5, 0.05f, -7}));
    // A second load while the player still exists must not log an error.
    LoadSave();
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(PlayerTest, BagAttackAndSpeedFollowTheRoleLevelAndTheVehicle)
{
    const ObjectID player = LoadSave();
    EXPECT_EQ(kernel().GetInt(player, ObjectPropName::BagMaxCapacity), 5);
    EXPECT_FLOAT_EQ(kernel().GetFloat(player, ObjectPropName::Attack), 15);
    EXPECT_FLOAT_EQ(kernel().GetFloat(player, ObjectPropName::MoveSpeed), 3.5f);

    // A step of another role must leave this player's bag at 5.
    m_Roles->SetStep("Someone", 2);
    EXPECT_EQ(kernel().GetInt(player, ObjectPropName::BagMaxCapacity), 5);
    m_Roles->SetStep("MainPlayer_001", 2);
    EXPECT_EQ(kernel().GetInt(player, ObjectPropName::BagMaxCapacity), 8);

    // The vehicle adds 15 to the bag of step 2: 8 + 15 = 23.
    OwnVehicle();
    EXPECT_EQ(kernel().GetInt(player, ObjectPropName::BagMaxCapacity), 23);
    EXPECT_TRUE(driving());

    // A role without table rows gives no bag of its own, so only the vehicle's 15 remain, and
    // attack falls to 1.
    kernel().SetString(player, ObjectPropName::ConfigID, "Unknown");
    m_Player->RefreshPlayerInfo();
    EXPECT_EQ(kernel().GetInt(player, ObjectPropName::BagMaxCapacity), 15);
    EXPECT_FLOAT_EQ(kernel().GetFloat(player, ObjectPropName::Attack), 1);

    kernel().SetString(player, ObjectPropName::ConfigID, "MainPlayer_001");
    // Step 3 asks for 3000000000, above the int maximum of 2147483647, so the sum must be clamped
    // instead of wrapping to a negative capacity.
    m_Roles->SetStep("MainPlayer_001", 3);
    EXPECT_EQ(kernel().GetInt(player, ObjectPropName::BagMaxCapacity), std::numeric_limits<int>::max())
        << "a capacity beyond the whole numbers stays the largest";
}

TEST_F(PlayerTest, ThePositionIsRememberedOnlyOnceThePlayerHasMovedFarEnough)
{
    const ObjectID player = LoadSave();
    RunSeconds(3.1);
    const ObjectID world = kernel().GetWorld();
    EXPECT_FLOAT_EQ(kernel().GetFloat(world, "MainPlayerPosX"), 87);

    // A move of 0.05 along x and z is too small, so the stored x stays 87 and not 87.05.
    KernelExtend::SetPosition(kernel(), player, {87.05f, 0, 290.05f});
    RunSeconds(3.1);
    EXPECT_FLOAT_EQ(kernel().GetFloat(world, "MainPlayerPosX"), 87);

    KernelExtend::SetPosition(kernel(), player, {90, 0, 280});
    RunSeconds(3.1);
    EXPECT_FLOAT_EQ(kernel().GetFloat(world, "MainPlayerPosX"), 90);
    EXPECT_FLOAT_EQ(kernel().GetFloat(world, "MainPlayerPosZ"), 280);
}

TEST_F(PlayerTest, ATrialRideEndsAfterItsTimeUnlessTheVehicleWasBoughtMeanwhile)
{
    // The round without a purchase has to go first: OwnVehicle sets a property of the world, which
    // destroying the player does not clear, and the next round would then start out driving.
    for (const bool buys : {false, true}) {
        SCOPED_TRACE(buys);
        const ObjectID player = LoadSave();
        EXPECT_FALSE(driving());
        Heard& rideOff = Listen(CommandID::OnRoleRideOff);

        // The ride ends 10000 ms from now, so moving the clock by 11 s passes its end.
        kernel().SetInt64(player, "ProbationRideTime", clientNow() + 10'000);
        EXPECT_TRUE(m_Player->IsHasCar());
        EXPECT_TRUE(driving());
        if (buys)
            OwnVehicle();
        AdvanceClock(11s);
        // Moving the clock runs no frames; the heartbeat that notices the end needs these seconds.
        // It must be gone afterwards in both rounds, while the ride-off command is sent only when
        // nothing was bought.
        RunSeconds(5.1);
        EXPECT_EQ(driving(), buys);
        EXPECT_EQ(rideOff.count, buys ? 0 : 1);
        EXPECT_FALSE(kernel().FindHeartBeat(player, "PlayerModule:OnProbationRideTimeHB"));
        kernel().Destroy(player);
    }
}

TEST_F(PlayerTest, TheWorldBehaviourIsAttachedOnceTheModelExists)
{
    const ObjectID player = LoadSave();
    // Sent by hand in place of a finished model. It must lead to exactly one body for the player
    // and to the marker component on it.
    KernelExtend::Command(kernel(), player, CommandID::OnAvatarGenerate);
    EXPECT_EQ(m_Outlets.bodies, (std::vector<std::pair<ObjectID, int>>{{player, 260}}));
    EXPECT_NE(kernel().GetComponent<Testing::MainPlayerMarker>(player), nullptr);
}

} // namespace
