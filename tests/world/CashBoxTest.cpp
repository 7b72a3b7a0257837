/*
 * Checks the bubble that a cash box shows while the player stands in its trigger. SetUp places one
 * box, and the tests move or add the player, run frames and read the bubble through the fake
 * description that counts its shows and hides.
 */
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "shell/LocalHelper.h"
#include "world/buildings/CashBoxController.h"
#include "world/support/BuildingWorld.h"

namespace Brell {
namespace {

using namespace DruneEngine;
using Engine::Node;
using Engine::Vec3;

class CashBoxTest : public Testing::BuildingWorld {
protected:
    void SetUp() override
    {
        StartBuildings();
        Node& box = Node::Create("CashBox");
        // With a size of 2 the trigger spans x from 3 to 5, so the player at 4 is inside and at 30
        // far outside.
        box.SetPosition(Vec3(4, 0, 0));
        auto& trigger = box.AddComponent<Engine::BoxCollider>();
        trigger.SetSize(Vec3(2));
        trigger.SetTrigger(true);
        m_Box = &box.AddComponent<CashBoxController>();
    }

    // Null until the box has shown its bubble for the first time, so callers check it before
    // reading the counters.
    Testing::FakeCashBoxDesc* Desc() const
    {
        Node* bubble = m_Box->cashBoxDesc();
        return bubble ? bubble->GetComponent<Testing::FakeCashBoxDesc>() : nullptr;
    }

    CashBoxController* m_Box = nullptr;
};

TEST_F(CashBoxTest, TheBubbleShowsWhileThePlayerStandsAtTheBoxAndIsReused)
{
    AddPlayer(Vec3(30, 0, 0));
    const ObjectID worker = AddWorker(ObjectID(40, 1), Vec3(4, 0, 0));
    auto& workerBody = *Brell::LocalHelper::GetTransform(kernel(), worker);
    // The worker gets a collider inside the trigger, so the absence of a bubble is not due to a
    // body that cannot touch it.
    workerBody.AddComponent<Engine::BoxCollider>().SetSize(Vec3(0.5f));
    RunFrames(2);
    EXPECT_EQ(Desc(), nullptr) << "workers do not count";

    MovePlayer(Vec3(4, 0, 0));
    RunFrames(1);
    ASSERT_NE(Desc(), nullptr);
    EXPECT_EQ(Desc()->shows, 1);
    EXPECT_TRUE(Testing::IsNear(Desc()->follows, Vec3(4, 0, 0)));
    EXPECT_TRUE(m_Box->cashBoxDesc()->activeSelf());

    MovePlayer(Vec3(30, 0, 0));
    RunFrames(1);
    EXPECT_EQ(Desc()->hides, 1);
    EXPECT_FALSE(m_Box->cashBoxDesc()->activeSelf());

    MovePlayer(Vec3(4, 0, 0));
    RunFrames(1);
    EXPECT_EQ(m_Bubbles.cashBoxDescs.size(), 1u) << "the same bubble again";
    EXPECT_EQ(Desc()->shows, 2);
}

TEST_F(CashBoxTest, RemovingTheBoxRemovesItsBubble)
{
    AddPlayer(Vec3(4, 0, 0));
    RunFrames(1);
    ASSERT_EQ(m_Bubbles.cashBoxDescs.size(), 1u);
    // m_Box must not be used from here on; the check goes through the fixture's list, whose entry
    // reads null once the bubble is gone.
    m_Box->node().Destroy();
    RunFrames(2);
    EXPECT_EQ(m_Bubbles.cashBoxDescs[0].get(), nullptr);
}

} // namespace
} // namespace Brell
