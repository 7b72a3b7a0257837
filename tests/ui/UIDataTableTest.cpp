/*
 * Checks the table that maps panel ids to their rows and short names to ids. Lookups that fail
 * return NONE, null or an empty path, and the tests read the log for the messages that go with
 * refused rows and missing paths. Rows added at run time, for panels or inner pages, share the ids
 * and names of the built-in ones.
 */
#include "ui/UIDataTable.h"
#include "engine/support/EngineTest.h"

using namespace Brell;

namespace {

class UIDataTableTest : public Testing::EngineTest {
protected:
    // Fills the table for each test; the literal ids 34 to 36 further down count on that starting
    // state.
    UIDataTableTest() { UIDataTable::InitUIDataTable(); }
};

TEST_F(UIDataTableTest, RowsAreFoundByIdAndByShortName)
{
    EXPECT_EQ(UIDataTable::PanelName2UIID("RolePanel"), UIID::RolePanel);
    // The lookup takes the short name alone. The path form of the same panel finds nothing.
    EXPECT_EQ(UIDataTable::PanelName2UIID("RolePanel/RolePanel"), UIID::NONE);
    // The low lookup that earlier layers use answers from the table.
    EXPECT_EQ(PanelName2UIID("GoldFactoryPanel"), UIID::GoldFactoryPanel);

    const auto message = UIDataTable::Get(UIID::MsgBoxPanel);
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isSingleton());
    EXPECT_EQ(message->cacheCount(), 2);
    const auto icon = UIDataTable::Get(UIID::EngineerIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->cacheCount(), -1);
    EXPECT_FALSE(icon->isSingleton());
    // Keeps what follows the slash.
    EXPECT_EQ(UIDataTable::GetShortName("MainPanel/SettingPanel"), "SettingPanel");
}

TEST_F(UIDataTableTest, UnknownIdsAndDuplicatesAreLoggedAndChangeNothing)
{
    EXPECT_EQ(UIDataTable::GetFullPathByUIID(UIID::NONE), "");
    EXPECT_TRUE(m_Log.Contains("[UIDataTable:GetFullPathByUIID] cannot find ui data by 'NONE'"));

    // The row is held so that the later comparison is of identity: a refused duplicate must not
    // even replace the object.
    const auto first = UIDataTable::Get(UIID::MainPanel);
    UIDataTable::AddPanelData(UIID::MainPanel, {}, "Other/Other", true, 0);
    EXPECT_TRUE(m_Log.Contains("[UIDataTable:Add]Already Add UIData:MainPanel"));
    EXPECT_EQ(UIDataTable::Get(UIID::MainPanel), first);

    // Id 200 is free, but the path's short name already belongs to UIID::RolePanel. The name
    // lookup could not tell the two apart, so the row is refused.
    UIDataTable::AddPanelData(static_cast<UIID>(200), {}, "Elsewhere/RolePanel", true, 0);
    EXPECT_TRUE(m_Log.Contains("[UIDataTable:Add]ui name repeated:RolePanel"));
    EXPECT_EQ(UIDataTable::Get(static_cast<UIID>(200)), nullptr);
}

TEST_F(UIDataTableTest, InnerPagesTakeFreshIdsAboveThePanelsAndHaveNoTemplate)
{
    const auto first = UIDataTable::AddInnerPageData("MainPanel:Top");
    const auto second = UIDataTable::AddInnerPageData("MainPanel:Bottom");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<int>(first->uiID()), 34);
    EXPECT_EQ(static_cast<int>(second->uiID()), 35);
    EXPECT_EQ(UIDataTable::GetByName("MainPanel:Top"), first);
    EXPECT_EQ(UIDataTable::PanelName2UIID("MainPanel:Bottom"), second->uiID());

    // Asking an inner page for its path is answered with an empty string and a log line.
    EXPECT_EQ(first->fullPath(), "");
    EXPECT_TRUE(m_Log.Contains("[InnerPageData:fullPath]Inner page is abstract, has no resource path."));

    // Ids are never given twice, also after a removal.
    EXPECT_TRUE(UIDataTable::Remove(second->uiID()));
    EXPECT_FALSE(UIDataTable::Remove(second->uiID()));
    // 35 has just been removed, yet the next id is 36, so an old id cannot come to mean another
    // page.
    EXPECT_EQ(static_cast<int>(UIDataTable::AddInnerPageData("MainPanel:Again")->uiID()), 36);
}

TEST_F(UIDataTableTest, LogsNameIdsThatAreNoMemberByNumber)
{
    EXPECT_EQ(UIIDName(UIID::SettingPanel), "SettingPanel");
    // 8 has no enumerator and 40 lies beyond them; both are printed as plain numbers.
    EXPECT_EQ(UIIDName(static_cast<UIID>(8)), "8");
    EXPECT_EQ(UIIDName(static_cast<UIID>(40)), "40");
}

} // namespace
