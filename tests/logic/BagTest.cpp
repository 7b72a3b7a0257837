/*
 * Drives the real bag module together with the currency module in a simulated world. Each test
 * starts with a spawned player whose capacity property is 5, changes the bag through the module,
 * and reads the result back as counts, stack order, raw record values or the coin balance. Show
 * times and change notices depend on simulated time, so the tests about them run seconds or frames
 * before they look.
 */
#include "kernel/IKernel.h"
#include "kernel/objects/ComponentBase.h"
#include "logic/BagModule.h"
#include "logic/DataBaseModule.h"
#include "logic/support/LogicWorld.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDItem.h"
#include "tables/support/LoadRows.h"

#include <gtest/gtest.h>

namespace Brell {
namespace {

using namespace DruneEngine;

// Stands in for the bag view. It is empty because the test needs just a component type to register
// and look up.
class FakeRoleBag : public ComponentBase {};

class BagTest : public Testing::LogicWorld {
protected:
    void SetUp() override
    {
        StartLogic({&DataBaseModule::S(), &BagModule::S()});
        m_Player = Spawn(ObjectID(1, 1), Engine::Vec3(0), "MainPlayer");
        kernel().SetInt(m_Player, "BagMaxCapacity", 5);
    }

    // A failed ASSERT_TRUE leaves this helper but not the calling test, which then goes on with a
    // shorter bag.
    void Fill(std::initializer_list<std::string_view> items)
    {
        for (const std::string_view item : items)
            ASSERT_TRUE(bags().AddItem(m_Player, item, true));
    }

    // Spells the bag from row 0 up by first letters. Block and Board both give B, so Log, Block,
    // Log, Board reads LBLB.
    std::string Stack()
    {
        std::string stack;
        for (int row = 0; row < bags().GetItemCount(m_Player); ++row)
            stack += bags().GetItemIdAt(m_Player, row).substr(0, 1);
        return stack;
    }

    BagModule& bags() { return BagModule::S(); }

    ObjectID m_Player;
};

TEST_F(BagTest, AFullBagRefusesMoreAndNeverShowsNegativeSpace)
{
    EXPECT_EQ(bags().GetFreeSpaceCount(m_Player), 5);
    EXPECT_TRUE(bags().IsBagEmpty(m_Player));
    EXPECT_EQ(bags().GetTopItemID(m_Player), "");
    Fill({"Log", "Log", "Block", "Log", "Board"});
    EXPECT_FALSE(bags().AddItem(m_Player, "Log", true));
    EXPECT_FALSE(bags().IsExistFreeSpace(m_Player));
    EXPECT_EQ(bags().GetItemNum(m_Player, "Log"), 3);

    // Five units are now held against a capacity of 2, and 2 - 5 = -3 has to be reported as 0.
    kernel().SetInt(m_Player, "BagMaxCapacity", 2);
    EXPECT_EQ(bags().GetFreeSpaceCount(m_Player), 0);
    EXPECT_EQ(bags().GetFreeSpaceCount(ObjectID(9, 9)), 0);
    EXPECT_FALSE(bags().AddItem(ObjectID(9, 9), "Log", true));
}

TEST_F(BagTest, UnitsLeaveFromTheTopOfTheirKind)
{
    Fill({"Log", "Block", "Log", "Board"});
    // The Log at row 2 goes, not the one at row 0, so LBLB becomes LBB.
    const std::optional<VarList> log = bags().RemoveItem(m_Player, "Log");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->GetString(0), "Log");
    EXPECT_EQ(Stack(), "LBB");
    // An empty id takes the top unit, whatever its kind.
    EXPECT_EQ(bags().RemoveItem(m_Player, "")->GetString(0), "Board");
    EXPECT_EQ(bags().GetTopItemID(m_Player), "Block");
    EXPECT_FALSE(bags().RemoveItem(m_Player, "Plank"));

    // Log and Block are left, so this makes LBLL. Taking two Logs from the top gives LB, and
    // asking for five more finds one.
    Fill({"Log", "Log"});
    EXPECT_EQ(bags().RemoveItems(m_Player, "Log", 2), 2);
    EXPECT_EQ(Stack(), "LB");
    EXPECT_EQ(bags().RemoveItems(m_Player, "Log", 5), 1);
    EXPECT_TRUE(bags().RemoveItemAt(m_Player, 0));
    EXPECT_FALSE(bags().RemoveItemAt(m_Player, 0));
}

TEST_F(BagTest, AHiddenUnitIsShownWhenItLandsOrByItselfTenSecondsLater)
{
    ASSERT_TRUE(bags().AddItem(m_Player, "Log", false));
    ASSERT_TRUE(bags().AddItem(m_Player, "Log", false));
    EXPECT_TRUE(bags().ShowItem(m_Player, "Log"));
    const RecordPtr bag = kernel().FindRecord(m_Player, BagDefine::BAG_REC);
    // Column 1 holds the time from which a unit is shown. ShowItem set it to now for row 0 and
    // left row 1 with its later time.
    EXPECT_EQ(bag->GetInt64(0, 1), KernelExtend::GetClientTimeStamp());
    EXPECT_GT(bag->GetInt64(1, 1), KernelExtend::GetClientTimeStamp());
    EXPECT_FALSE(bags().ShowItem(m_Player, "Board"));

    RunSeconds(10.1);
    // The second Log has become visible by itself, so no hidden one is left to show.
    EXPECT_FALSE(bags().ShowItem(m_Player, "Log"));
}

TEST_F(BagTest, RecyclingSellsTheUnitOrOnlyDropsAnUnknownOne)
{
    Testing::LoadRows(TDItemTable::metaData(), {"ConfigID", "RecyclePrice"}, {{"Board", 4}});
    Fill({"Board", "Mystery"});
    EXPECT_TRUE(bags().RecycleBagItem(m_Player, "Board"));
    EXPECT_EQ(DataBaseModule::S().GetCurrencyCount("ItemCoins"), 4);
    // Mystery has no row and so no price: the unit goes and the balance stays at 4.
    EXPECT_TRUE(bags().RecycleBagItem(m_Player, "Mystery"));
    EXPECT_TRUE(bags().IsBagEmpty(m_Player));
    EXPECT_EQ(DataBaseModule::S().GetCurrencyCount("ItemCoins"), 4);
}

TEST_F(BagTest, ChangesAreBroadcastOncePerFrameAndAModelGetsOneBagView)
{
    std::vector<ObjectID> changed;
    KernelExtend::AddDynamicCommand(
        kernel(), CommandID::OnRoleBagRecLateChanged,
        [&](ObjectID, ObjectID, const IVarList& args) { changed.push_back(args.GetObject(0)); });
    // Three changes fall before the next frame and must arrive as a single notice.
    Fill({"Log", "Log"});
    bags().RemoveItem(m_Player, "");
    RunFrames(2);
    EXPECT_EQ(changed, std::vector{m_Player});

    KernelExtend::Command(kernel(), m_Player, CommandID::OnAvatarGenerate);
    EXPECT_EQ(kernel().GetComponent<FakeRoleBag>(m_Player), nullptr);
    LogicLinks::Get().components.roleBag = ComponentType::Of<FakeRoleBag>();
    KernelExtend::Command(kernel(), m_Player, CommandID::OnAvatarGenerate);
    // Generating the avatar twice must not add a second view, so one removal has to leave none.
    KernelExtend::Command(kernel(), m_Player, CommandID::OnAvatarGenerate);
    ComponentBase* first = kernel().GetComponent<FakeRoleBag>(m_Player);
    ASSERT_NE(first, nullptr);
    kernel().RemoveComponent<FakeRoleBag>(m_Player);
    EXPECT_EQ(kernel().GetComponent<FakeRoleBag>(m_Player), nullptr);
}

} // namespace
} // namespace Brell
