/*
 * Checks how buildings get their workers: lumberjacks for a store and porters for a factory. Each
 * test sets the building's effects and drop-off position, sends it a command through Notify and
 * then reads the workers' properties from the kernel. A worker's id joins the building's UID with
 * a number from 1, so the tests can look for a given worker directly.
 */
#include "logic/support/YardWorld.h"

#include "kernel/IKernel.h"
#include "logic/LumberjackNpcModule.h"
#include "logic/PorterModule.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropName.h"
#include "tables/game/TDRole.h"
#include "tables/support/LoadRows.h"

using namespace Brell;
using namespace DruneEngine;
using Testing::LoadRows;

namespace {

class WorkerTest : public Testing::YardWorld {
protected:
    void SetUp() override
    {
        // Type selects the role: lumberjacks draw from the two rows of type 2, while Porter_1 is
        // the sole choice for a porter.
        LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type"}, {{"Jack_1", 2}, {"Jack_2", 2}, {"Porter_1", 3}});
        StartYard({Make<LumberjackNpcModule>(), Make<PorterModule>()});
    }

    // Both values are floats, as effects can be fractional; the modules drop the fraction.
    void SetEffects(ObjectID building, float count, float bag)
    {
        m_Yard->effects[{building, PropType::WorkerNum}] = count;
        m_Yard->effects[{building, PropType::BagCapacity}] = bag;
    }
    void Notify(ObjectID building, CommandID command = CommandID::OnStaticObjectReady)
    {
        KernelExtend::Command(kernel(), building, command);
    }
};

TEST_F(WorkerTest, AStoreGetsAsManyLumberjacksAsItsWholeWorkerCountWithItsBagAndAttack)
{
    const ObjectID store = AddBuilding(10, "Store");
    // The drop-off position has to be known before the command, since workers are placed relative
    // to it.
    m_Outlets.carryInPos[store] = {5, 0, 5};
    // Rounded down: 2.9 gives 2 workers and 3.99 gives a bag of 3.
    SetEffects(store, 2.9f, 3.99f);
    m_Yard->effects[{store, PropType::Damage}] = 10;
    m_Yard->effects[{store, PropType::DamageBouns}] = 5000;
    m_Yard->moveSpeed = 2.5f;
    Notify(store);
    // A second command for the same building must not add workers, which the check for worker 3
    // covers.
    Notify(store, CommandID::OnBuildingUpgradeInfoRecChanged);

    for (int number : {1, 2}) {
        const ObjectID worker(10, number);
        ASSERT_TRUE(kernel().Exists(worker)) << number;
        EXPECT_EQ(kernel().GetScript(worker), "LumberjackNpc");
        EXPECT_EQ(kernel().GetInt(worker, ObjectPropName::BagMaxCapacity), 3);
        // The damage bonus is in ten-thousandths: 10 * (1 + 5000 / 10000) = 15.
        EXPECT_FLOAT_EQ(kernel().GetFloat(worker, ObjectPropName::Attack), 15);
        EXPECT_FLOAT_EQ(kernel().GetFloat(worker, ObjectPropName::MoveSpeed), 2.5f);
        EXPECT_EQ(kernel().GetObjectID(worker, "Owner"), store);
        EXPECT_EQ(kernel().GetInt(worker, "WorkerID"), number);
        // Workers stand side by side along x, one unit per number: 6 for the first and 7 for the
        // second.
        EXPECT_TRUE(Testing::IsNear(KernelExtend::GetPosition(kernel(), worker), {5.0f + number, 0.05f, 5}));
    }
    EXPECT_FALSE(kernel().Exists(ObjectID(10, 3)));
    EXPECT_EQ(m_Log.errors(), std::vector<std::string>());
}

TEST_F(WorkerTest, SavedLumberjacksComeBackAndOnlyTheMissingOnesAreNew)
{
    const ObjectID store = AddBuilding(10, "Store");
    for (int number : {1, 2}) {
        const ObjectID old(10, number);
        kernel().CreateObject(old, "LumberjackNpc");
        kernel().SetInt(old, "BelongBuildingID", 10);
        kernel().SetInt(old, "WorkerID", number);
        // Owner and ConfigID are left out of the saved data on purpose for the checks below: a
        // restored worker keeps an empty Owner, which tells it from the new worker 3, and gets a
        // role assigned because it has none.
        m_Yard->saved[old] = kernel().GetPropListSerialized(old, VarList{"BelongBuildingID", "WorkerID"});
        kernel().Destroy(old);
    }
    SetEffects(store, 3, 4);
    Notify(store);

    EXPECT_EQ(kernel().GetInt(ObjectID(10, 2), "WorkerID"), 2);
    EXPECT_TRUE(kernel().GetObjectID(ObjectID(10, 2), "Owner").isZero());
    EXPECT_EQ(kernel().GetObjectID(ObjectID(10, 3), "Owner"), store);
    EXPECT_EQ(kernel().GetInt(ObjectID(10, 3), "WorkerID"), 3);
    EXPECT_FALSE(kernel().GetString(ObjectID(10, 1), ObjectPropName::ConfigID).empty());
}

TEST_F(WorkerTest, OnlyAnActivatedFactoryInTheWorldGetsPortersAndALowerCountKeepsThemAll)
{
    // The factory starts inactive. Porters need both activation and a known drop-off position, and
    // each condition is added in turn.
    const ObjectID factory = AddBuilding(11, "Factory", false);
    SetEffects(factory, 2, 6);
    Notify(factory);
    EXPECT_FALSE(kernel().Exists(ObjectID(11, 1)));

    m_Yard->activated.insert(factory);
    Notify(factory, CommandID::OnBuildingUnlock);
    EXPECT_FALSE(kernel().Exists(ObjectID(11, 1))) << "no controller yet";

    m_Outlets.carryInPos[factory] = {0, 0, 0};
    Notify(factory, CommandID::OnBuildingUnlock);
    ASSERT_TRUE(kernel().Exists(ObjectID(11, 2)));
    EXPECT_EQ(kernel().GetString(ObjectID(11, 1), ObjectPropName::ConfigID), "Porter_1");
    EXPECT_EQ(kernel().GetObjectID(ObjectID(11, 1), "Owner"), factory);

    // Lowering the count from 2 to 1 removes nobody, but the new bag size reaches just the workers
    // within the count: porter 1 gets 8 and porter 2 keeps 6.
    SetEffects(factory, 1, 8);
    Notify(factory, CommandID::OnBuildingWorkEngineerChanged);
    EXPECT_TRUE(kernel().Exists(ObjectID(11, 2)));
    EXPECT_EQ(kernel().GetInt(ObjectID(11, 1), ObjectPropName::BagMaxCapacity), 8);
    EXPECT_EQ(kernel().GetInt(ObjectID(11, 2), ObjectPropName::BagMaxCapacity), 6);
}

TEST_F(WorkerTest, AWorkerWithAnUnknownRoleGetsOneOfItsKindAndItsBehaviourWithItsModel)
{
    const ObjectID porter(11, 1);
    // "Nobody" has no row in the role table, so the porter is given a role of its own type
    // instead.
    kernel().CreateObject(porter, "PorterNpc", "Nobody");
    kernel().PlaceTo(porter, 0, 0, 0, 0);
    EXPECT_EQ(kernel().GetString(porter, ObjectPropName::ConfigID), "Porter_1");

    // The body and the behaviour component are attached in answer to this command, not when the
    // porter is created.
    KernelExtend::Command(kernel(), porter, CommandID::OnAvatarGenerate);
    // A porter is not pushed by workers and vehicles: a forklift that waits for it to pass would hold it for good.
    EXPECT_EQ(m_Outlets.bodies, (std::vector<std::pair<ObjectID, int>>{{porter, 128}}));
    EXPECT_NE(kernel().GetComponent<Testing::PorterMarker>(porter), nullptr);
}

} // namespace
