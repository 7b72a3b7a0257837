/*
 * Checks that the models on a role's back follow its bag record. The tests change the record
 * through the bag module, and GOCRoleBag then pushes and pops models on a pile that it gets
 * through RoleLinks. The fake pile uses child nodes as items, so names and order can be read
 * straight from the scene. Changes to the record show up after RunFrames, not at once.
 */
#include "world/support/RoleWorld.h"

#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "shell/KernelExtend.h"
#include "world/roles/GOCRoleBag.h"
#include "world/roles/RoleLinks.h"

using namespace Brell;
using namespace DruneEngine;
using Engine::Vec3;

namespace {

// A pile that names its models after their items.
class FakePile final : public Engine::Component, public IItemPile {
public:
    int count() const override { return node().childCount(); }
    bool isFull() const override { return count() >= 3; }
    void Push(std::string_view itemID) override { Engine::Node::Create(std::string(itemID), &node()); }
    // Needs at least one item, since the top is the child at count() - 1. Detaching it before
    // Destroy makes the count drop right away.
    void Pop() override
    {
        Engine::Node& top = node().child(count() - 1);
        top.SetParent(nullptr);
        top.Destroy();
        ++popped;
    }
    // Each item is 0.2 high: with two items and an offset of 1 the place is 0.6 above the node.
    Vec3 GetNextPos(int offset) const override { return node().position() + Vec3(0, 0.2f * (count() + offset), 0); }
    Engine::Node* GetItemAt(int index) const override { return &node().child(index); }
    Engine::Node& pileRoot() const override { return node(); }

    int popped = 0;
};

class FakePiles final : public IItemPiles {
public:
    // Asking again for the same position gives the same pile, not a second one.
    IItemPile* FindOrAddBagPile(Engine::Node& bagPosition) override
    {
        return &bagPosition.GetOrAddComponent<FakePile>();
    }
};

class RoleBagTest : public Testing::RoleWorld {
protected:
    void SetUp() override
    {
        // The link must be set before a carrier gets its bag component, which asks for the pile
        // through it.
        RoleLinks::Get().piles = &m_Piles;
        StartRoles();
    }
    // The link points at a member of the fixture, so it is cleared before the fixture goes away.
    void TearDown() override { RoleLinks::Get() = {}; }

    ObjectID Carrier(bool withPosition = true)
    {
        const ObjectID jack = AddRole(ObjectID(10, 1), "LumberjackNpc", JackRole, {2, 0, 0});
        if (withPosition)
            Engine::Node::Create("BagPosition", NodeOf(jack).Find("Model"));
        // Room for ten units, well above the three the pile can show, so the pile and not the bag
        // sets the limit.
        SetBag(jack, 10);
        kernel().AddComponent<GOCRoleBag>(jack, true);
        return jack;
    }

    std::vector<std::string> Models(ObjectID role)
    {
        std::vector<std::string> names;
        const auto* bag = kernel().GetComponent<GOCRoleBag>(role);
        for (int i = 0; i < bag->itemCount(); ++i)
            names.push_back(bag->GetItemAt(i)->name());
        return names;
    }

    FakePiles m_Piles;
};

TEST_F(RoleBagTest, ThePileShowsAsManyModelsAsUnitsAreVisibleTakingTheirRowsItems)
{
    const ObjectID jack = Carrier();
    m_Bags->AddItem(jack, "A", true);
    m_Bags->AddItem(jack, "B", false);
    m_Bags->AddItem(jack, "C", true);
    RunFrames();
    // Two of the three units are visible, so there are two models; their names come from the first
    // rows, A and B, and not from the visible ones, A and C.
    EXPECT_EQ(Models(jack), (std::vector<std::string>{"A", "B"}));

    // Rows B and C are left, with C visible. One model has to go, and it is the top one, B, so A
    // stays although its row is gone.
    m_Bags->RemoveItemAt(jack, 0);
    RunFrames();
    EXPECT_EQ(Models(jack), std::vector<std::string>{"A"}) << "the top model goes; the others keep their kinds";
    EXPECT_EQ(kernel().GetComponent<GOCRoleBag>(jack)->PeekItem()->name(), "A");
}

TEST_F(RoleBagTest, APileStopsAtItsFullSizeAndEmptiesWithTheRecord)
{
    const ObjectID jack = Carrier();
    for (int unit = 0; unit < 5; ++unit)
        m_Bags->AddItem(jack, "A", true);
    RunFrames();
    EXPECT_EQ(Models(jack).size(), 3u);

    // Sent for a role that is not the carrier; it must leave this pile as it is.
    Broadcast(CommandID::OnRoleBagRecLateChanged, VarList{ObjectID(10, 2)});
    EXPECT_EQ(Models(jack).size(), 3u) << "another role's change";
    kernel().Find(jack)->FindRecord(BagDefine::BAG_REC)->Clear();
    RunFrames();
    EXPECT_TRUE(Models(jack).empty());
}

TEST_F(RoleBagTest, ARoleWithoutABagPositionCarriesUnseenAtItsOwnPlace)
{
    const ObjectID jack = Carrier(false);
    m_Bags->AddItem(jack, "A", true);
    RunFrames();
    const auto* bag = kernel().GetComponent<GOCRoleBag>(jack);
    EXPECT_EQ(bag->itemCount(), 0);
    EXPECT_EQ(bag->GetItemAt(-1), nullptr);
    EXPECT_EQ(bag->PeekItem(), nullptr);
    EXPECT_EQ(bag->GetBagRoot(), &NodeOf(jack));
    // Without a pile the offset has no effect: the answer is the role's own position.
    EXPECT_TRUE(Testing::IsNear(bag->GetNextPos(1), {2, 0, 0}));
}

} // namespace
