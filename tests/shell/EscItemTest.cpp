/*
 * Checks the shared list of enabled items, kept in the order of enabling, and whether one of them
 * holds the Esc key.
 */
#include "shell/diag/EscItem.h"
#include "engine/scene/Node.h"
#include "engine/support/EngineTest.h"

using Brell::EscItem;

namespace {

class EscItemTest : public Testing::EngineTest {};

TEST_F(EscItemTest, EnabledItemsAreListedOnceNewestLast)
{
    Engine::Node& first = Engine::Node::Create("first");
    EscItem& item = first.AddComponent<EscItem>();
    Engine::Node& second = Engine::Node::Create("second");
    second.AddComponent<EscItem>();
    // Disabling takes the item out and enabling puts it at the end, behind the second; enabling it
    // again must not list it twice.
    item.SetEnabled(false);
    item.SetEnabled(true);
    item.SetEnabled(true);
    EXPECT_EQ(EscItem::allItems(), (std::vector<Engine::Node*>{&second, &first}));

    item.SetEnabled(false);
    EXPECT_EQ(EscItem::allItems(), std::vector<Engine::Node*>{&second});
    second.Destroy();
    RunFrames();
    EXPECT_TRUE(EscItem::allItems().empty());
}

TEST_F(EscItemTest, OneHoldingItemHoldsTheKey)
{
    EXPECT_FALSE(EscItem::isHoldEsc());
    Engine::Node::Create("plain").AddComponent<EscItem>();
    EXPECT_FALSE(EscItem::isHoldEsc());
    // The plain item is still enabled, so one holder among several is enough.
    Engine::Node::Create("holding").AddComponent<EscItem>().SetHoldEsc(true);
    EXPECT_TRUE(EscItem::isHoldEsc());
}

} // namespace
