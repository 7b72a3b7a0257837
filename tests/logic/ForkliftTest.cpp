/*
 * Checks how XTruckModule gives parking spaces their forklifts and keeps the forklifts' properties
 * in step with the forklift factory. The fixture loads one forklift role, starts the yard with the
 * module and adds a factory whose effects supply capacity and speed. Each test adds spaces and
 * sends the building commands by hand, since adding a space alone is not what the tests rely on to
 * place a forklift. The results are read from the module's list and from the kernel object whose
 * id is the space's uid paired with 2.
 */
#include "logic/support/YardWorld.h"

#include "kernel/IKernel.h"
#include "logic/XTruckModule.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropName.h"
#include "tables/game/TDRole.h"
#include "tables/support/LoadRows.h"

using namespace Brell;
using namespace DruneEngine;
using Testing::LoadRows;

namespace {

class ForkliftTest : public Testing::YardWorld {
protected:
    void SetUp() override
    {
        LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type"}, {{"Forklift_1", 4}});
        m_Forklifts = Make<XTruckModule>();
        StartYard({m_Forklifts});
        m_Factory = AddBuilding(30, "ForkliftFactory");
        // The fraction is there to show the rounding: a capacity of 3.9 reaches the forklift as 3,
        // while the speed of 4.5 keeps its fraction.
        m_Yard->effects[{m_Factory, PropType::BagCapacity}] = 3.9f;
        m_Yard->effects[{m_Factory, PropType::MoveSpeed}] = 4.5f;
    }
    ObjectID AddSpace(int uid, bool activated = true)
    {
        const ObjectID space = AddBuilding(uid, "ParkingSpace", activated);
        // The x coordinate is the uid, so the forklift of space 40 is expected at (40, 0, 1).
        m_Outlets.forkliftPoints[space] = {Engine::Vec3(float(uid), 0, 1), 90};
        return space;
    }

    XTruckModule* m_Forklifts = nullptr;
    ObjectID m_Factory;
};

TEST_F(ForkliftTest, AnActivatedSpaceGetsOneForkliftWithTheFactorysSpeedAndWholeCapacity)
{
    const ObjectID space = AddSpace(40);
    KernelExtend::Command(kernel(), space, CommandID::OnStaticObjectReady);
    // A repeated ready command must not add a second forklift; the list below still has one entry.
    KernelExtend::Command(kernel(), space, CommandID::OnStaticObjectReady);

    const ObjectID forklift(40, 2);
    ASSERT_EQ(m_Forklifts->xTruckList(), std::vector<ObjectID>{forklift});
    EXPECT_EQ(kernel().GetInt(forklift, "BelongBuildingID"), 40);
    EXPECT_EQ(kernel().GetString(forklift, ObjectPropName::ConfigID), "Forklift_1");
    EXPECT_EQ(kernel().GetInt(forklift, ObjectPropName::BagMaxCapacity), 3);
    EXPECT_FLOAT_EQ(kernel().GetFloat(forklift, ObjectPropName::MoveSpeed), 4.5f);
    EXPECT_TRUE(Testing::IsNear(KernelExtend::GetPosition(kernel(), forklift), {40, 0, 1}));
}

TEST_F(ForkliftTest, AnInactiveSpaceWaitsForItsUnlockAndASpaceWithoutControllerPlacesNothing)
{
    const ObjectID space = AddSpace(40, false);
    KernelExtend::Command(kernel(), space, CommandID::OnStaticObjectReady);
    EXPECT_FALSE(kernel().Exists(ObjectID(40, 2)));
    // The yard has to report the space as activated before the unlock command is sent.
    m_Yard->activated.insert(space);
    KernelExtend::Command(kernel(), space, CommandID::OnBuildingUnlock);
    EXPECT_TRUE(kernel().Exists(ObjectID(40, 2)));

    const ObjectID bare = AddBuilding(41, "ParkingSpace");
    KernelExtend::Command(kernel(), bare, CommandID::OnStaticObjectReady);
    // This space has no forklift point. An object with its id still comes to exist, but the
    // module's list stays at one entry.
    EXPECT_TRUE(kernel().Exists(ObjectID(41, 2)));
    EXPECT_EQ(m_Forklifts->xTruckList().size(), 1u);
}

TEST_F(ForkliftTest, TheFactorysUpgradesAndEngineerButNotItsStarsRefreshEveryForklift)
{
    for (int uid : {40, 41})
        KernelExtend::Command(kernel(), AddSpace(uid), CommandID::OnStaticObjectReady);
    // The forklifts already exist with capacity 3, so the new value shows only after a command
    // that makes the module read the effects again. The star command leaves 3; the engineer
    // command brings both to 6.
    m_Yard->effects[{m_Factory, PropType::BagCapacity}] = 6;

    KernelExtend::Command(kernel(), m_Factory, CommandID::OnBuildingStarLevelChanged);
    EXPECT_EQ(kernel().GetInt(ObjectID(41, 2), ObjectPropName::BagMaxCapacity), 3);
    KernelExtend::Command(kernel(), m_Factory, CommandID::OnBuildingWorkEngineerChanged);
    EXPECT_EQ(kernel().GetInt(ObjectID(40, 2), ObjectPropName::BagMaxCapacity), 6);
    EXPECT_EQ(kernel().GetInt(ObjectID(41, 2), ObjectPropName::BagMaxCapacity), 6);
}

TEST_F(ForkliftTest, ASavedForkliftComesBackUnderItsId)
{
    const ObjectID forklift(40, 2);
    kernel().CreateObject(forklift, "XTruckNpc");
    kernel().SetInt(forklift, "BelongBuildingID", 40);
    m_Yard->saved[forklift] = kernel().GetPropListSerialized(forklift, VarList{"BelongBuildingID"});
    // The object is destroyed once its text is stored, so the one found later must have been
    // created again.
    kernel().Destroy(forklift);

    KernelExtend::Command(kernel(), AddSpace(40), CommandID::OnStaticObjectReady);
    EXPECT_EQ(m_Forklifts->xTruckList(), std::vector<ObjectID>{forklift});
    KernelExtend::Command(kernel(), forklift, CommandID::OnAvatarGenerate);
    EXPECT_TRUE(m_Outlets.bodies.empty());
}

} // namespace
