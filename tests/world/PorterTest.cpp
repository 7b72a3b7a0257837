/*
 * Drives a porter role through its round trip of fetching at a source building and delivering at
 * its home, with fake hand-over points that queue roles and give out slots. The fixture makes home
 * 50 and source 51, and the porter learns its source from the home's answer. A point steers the
 * porter by writing target floats on the role object. The points move no goods, so the tests load
 * and unload the bag themselves and watch the state follow.
 */
#include "world/support/RoleWorld.h"

#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "kernel/containers/ICacheAble.h"
#include "kernel/objects/ComponentBase.h"
#include "logic/BagModule.h"
#include "shell/ObjectPropName.h"
#include "world/roles/GOCPorterController.h"
#include "world/roles/Workplaces.h"

using namespace Brell;
using namespace DruneEngine;
using Engine::Vec3;

namespace {

// A building's hand-over point: it gives each queued porter one slot; the test plays its part of handing over.
class FakePortage final : public ComponentBase, public IPutBuilding, public IOutBuilding {
public:
    Vec3 slotPosition{0};
    ObjectID source;
    int outItems = 0;
    int asked = 0;
    int removedOut = 0;
    std::vector<ObjectID> outQueue;
    std::vector<ObjectID> putQueue;

    // Returns the role's place in the queue, counted from 0, or -1 for a role that is already
    // queued, which then gets no new slot.
    int AddOutRole(ObjectID role) override
    {
        if (std::ranges::find(outQueue, role) != outQueue.end())
            return -1;
        outQueue.push_back(role);
        GiveSlot(role);
        return static_cast<int>(outQueue.size()) - 1;
    }
    // The count goes up for each call, also when the role is not in the queue.
    void RemoveOutRole(ObjectID role) override
    {
        ++removedOut;
        std::erase(outQueue, role);
    }
    int GetOutItemCount(ObjectID) override { return outItems; }

    // Unlike AddOutRole, a repeated call writes the slot again, while the role stays in the queue
    // once.
    void AddPutRole(ObjectID role) override
    {
        if (std::ranges::find(putQueue, role) == putQueue.end())
            putQueue.push_back(role);
        GiveSlot(role);
    }
    void RemovePutRole(ObjectID role) override { std::erase(putQueue, role); }
    ObjectID GetGoToTargetBuilding(ObjectID) override
    {
        ++asked;
        return source;
    }

private:
    // Passes on x and z alone; the height of the slot is dropped.
    void GiveSlot(ObjectID role)
    {
        m_Kernel->SetFloat(role, "ToTargetPosX", slotPosition.x);
        m_Kernel->SetFloat(role, "ToTargetPosZ", slotPosition.z);
    }
};

class PorterTest : public Testing::RoleWorld {
protected:
    void SetUp() override
    {
        StartRoles();
        m_Home = Portage(AddBuilding(50, "Factory"), {0, 0, -5});
        m_SourceID = AddBuilding(51, "Store");
        m_Source = Portage(m_SourceID, {5, 0, 5});
    }

    FakePortage* Portage(ObjectID building, Vec3 slot)
    {
        auto* portage = kernel().AddComponent<FakePortage>(building);
        portage->slotPosition = slot;
        return portage;
    }

    // The owner, speed and bag contents are set before the controller is added, because the
    // controller picks its first state from them: a porter with a load is on its way home as soon
    // as this returns.
    ObjectID Porter(int loaded = 0)
    {
        const ObjectID porter(50, 1);
        AddRole(porter, "PorterNpc", PorterRole);
        kernel().SetObjectID(porter, "Owner", BuildingObjectOf(50));
        kernel().SetFloat(porter, NameOf(ObjectPropName::MoveSpeed), 4);
        SetBag(porter, 2);
        for (int unit = 0; unit < loaded; ++unit)
            m_Bags->AddItem(porter, Log, true);
        kernel().AddComponent<GOCPorterController>(porter, true);
        return porter;
    }

    ProterState State(ObjectID porter)
    {
        return kernel().GetComponent<GOCPorterController>(porter)->proterFSM()->curStateID();
    }

    FakePortage* m_Home = nullptr;
    FakePortage* m_Source = nullptr;
    ObjectID m_SourceID;
};

TEST_F(PorterTest, APorterWithoutASourceStandsStillAndAsksAgainEveryTenthOfASecond)
{
    const ObjectID porter = Porter();
    RunSeconds(1);
    EXPECT_EQ(State(porter), ProterState::ToTargeting);
    EXPECT_EQ(MainState(porter), RoleStateEnum::Idle);
    EXPECT_TRUE(Testing::IsNear(NodeOf(porter).position(), Vec3(0)));
    // One question every 0.1 s makes about ten in a second; the upper bound catches a controller
    // that asks on each frame.
    EXPECT_GE(m_Home->asked, 10);
    EXPECT_LE(m_Home->asked, 12);

    m_Home->source = m_SourceID;
    // 0.2 s leaves time for at least one more question, and its answer must both start the walk
    // and queue the porter at the source.
    RunSeconds(0.2);
    EXPECT_EQ(MainState(porter), RoleStateEnum::Walk);
    EXPECT_EQ(m_Source->outQueue, std::vector<ObjectID>{porter});
}

TEST_F(PorterTest, APorterCarriesFromItsSourceToItsHomeAndGoesBack)
{
    m_Home->source = m_SourceID;
    const ObjectID porter = Porter();
    // The way from the origin to (5, 0, 5) is about 7.1 long, so at speed 4 it takes about 1.8 s
    // of the 5 s allowed.
    ASSERT_TRUE(RunUntil([&] { return State(porter) == ProterState::WaitMount; }, 5));
    EXPECT_TRUE(Testing::IsNear(NodeOf(porter).position(), {5, 0, 5}, 0.1f));
    EXPECT_TRUE(kernel().GetBool(porter, "CanTakeOut"));
    EXPECT_EQ(MainState(porter), RoleStateEnum::Idle);

    // The bag was set up for two units, so the first log leaves room and the second one fills it.
    m_Bags->AddItem(porter, Log, true);
    RunSeconds(0.5);
    EXPECT_EQ(State(porter), ProterState::WaitMount) << "a bag with room waits for more";
    m_Bags->AddItem(porter, Log, true);
    ASSERT_TRUE(RunUntil([&] { return State(porter) == ProterState::GoHomeing; }, 0.2))
        << static_cast<int>(State(porter)) << " " << BagCount(porter);
    EXPECT_FALSE(kernel().GetBool(porter, "CanTakeOut"));
    EXPECT_TRUE(m_Source->outQueue.empty());

    // From (5, 0, 5) to (0, 0, -5) is about 11.2, or 2.8 s at speed 4.
    ASSERT_TRUE(RunUntil([&] { return State(porter) == ProterState::WaitDump; }, 5));
    EXPECT_TRUE(Testing::IsNear(NodeOf(porter).position(), {0, 0, -5}, 0.1f));
    EXPECT_TRUE(kernel().GetBool(porter, "CanPut"));
    // The count returned proves that both logs were there and are gone, so the change of state
    // that follows comes from an empty bag.
    ASSERT_EQ(m_Bags->RemoveItems(porter, Log, 2), 2);
    ASSERT_TRUE(RunUntil([&] { return State(porter) == ProterState::ToTargeting; }, 0.2));
    EXPECT_FALSE(kernel().GetBool(porter, "CanPut"));
    EXPECT_TRUE(m_Home->putQueue.empty());
}

TEST_F(PorterTest, APorterGivesUpAnEmptySourceAfterItsChecksRunOut)
{
    m_Home->source = m_SourceID;
    const ObjectID porter = Porter();
    ASSERT_TRUE(RunUntil([&] { return State(porter) == ProterState::WaitMount; }, 5));
    // outItems stays 0, so each check finds nothing. The porter must still be queued 10.5 s after
    // its arrival and must have left the queue at least once by 14.5 s.
    RunSeconds(10.5);
    EXPECT_EQ(m_Source->removedOut, 0);
    RunSeconds(4);
    EXPECT_GE(m_Source->removedOut, 1) << "it chose its source again";
}

TEST_F(PorterTest, APorterMadeWithALoadedBagGoesHomeFirst)
{
    // One unit in a bag for two is enough: a new porter delivers a part load and does not fill up
    // first.
    const ObjectID porter = Porter(1);
    EXPECT_EQ(State(porter), ProterState::GoHomeing);
    ASSERT_TRUE(RunUntil([&] { return State(porter) == ProterState::WaitDump; }, 5));
}

} // namespace
