/*
 * Opens the shop, the reward popup and the engineer upgrade screen from the packed bundles and
 * checks that their pictures, texts and scroll positions agree with the packed tables. The fixture
 * loads the tables, then the language, then starts the modules and loads the engineer card, and
 * the tests rely on all of it being in place. Panels are reached through Open or WaitFor, and
 * their parts by path through Part and SpriteOf. Expected values come mostly from the tables, so
 * new goods or engineers are covered without a change here. The last test draws pictures and
 * checks little else.
 */
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/window/Window.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "screens/EngineerIcon.h"
#include "screens/EngineerUpgradePanel.h"
#include "screens/FeatureScreens.h"
#include "screens/Registration.h"
#include "screens/ShopCells.h"
#include "screens/ShopRewardPanel.h"
#include "screens/support/CurrencyBridge.h"
#include "screens/support/PackedScreensWorld.h"
#include "shell/res/ResLoader.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/game/TDShopGood.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brell {
namespace {

// The shop, its reward popup and the engineer upgrade screen as the game packs them, over the game's own tables.
class PackedFeatureScreensTest : public Testing::PackedScreensWorld {
protected:
    PackedFeatureScreensTest()
    {
        // Pairs of a class and its parent, added to those the base world already lists: MainPlayer
        // builds on player, the others stand alone.
        m_Classes.insert(
            m_Classes.end(),
            {{"player", ""}, {"MainPlayer", "player"}, {"Building", ""}, {"StaticBuilding", ""}, {"EngineerNpc", ""}});
        // Pairs a table with its file name, so item is read from config/item.xc. A test that needs
        // a further table adds its pair here.
        for (const auto& [table, file] : {std::pair{TDItemTable::metaData(), "item"},
                                          {TDShopGoodTable::metaData(), "shop_good"},
                                          {TDConstTable::metaData(), "const"},
                                          {TDRoleTable::metaData(), "role"},
                                          {TDRoleUpgradeTable::metaData(), "role_upgrade"},
                                          {TDRoleSpecialEffectTable::metaData(), "role_special_effect"},
                                          {TDPropTable::metaData(), "prop"}})
            LoadPackedTable(table, "config/" + std::string(file) + ".xc");
        LoadLanguage("");
        m_Role = Make<RoleModule>();
        m_Engineer = Make<EngineerModule>();
        m_Bridge = Testing::MakeScreensCurrencyBridge();
        // The modules are handed over as plain pointers, so whatever owns them has to outlast the
        // running world.
        StartUIModules(
            {&DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S(), m_Role, m_Engineer, m_Bridge.get()});
        // The engineer card, which the game loads before its scene is ready.
        m_CardLoader.AddRes(UIDataTable::GetFullPathByUIID(UIID::EngineerIcon));
        bool loaded = false;
        m_CardLoader.StartLoad([&loaded] { loaded = true; });
        // The card is awaited here, so that a test can open the upgrade screen at once and find it
        // ready.
        RunUntil([&loaded] { return loaded; }, 5);
    }

    // Stops the world while the members still exist. They are destroyed after this body, and the
    // modules started above include the bridge that m_Bridge owns.
    ~PackedFeatureScreensTest() override { StopWorld(); }

    static AbstractPanel* Open(UIID id, Args args = {})
    {
        ui().OpenPanel(id, std::move(args));
        return WaitFor(id);
    }

    // A panel that something else opens.
    static AbstractPanel* WaitFor(UIID id)
    {
        AbstractPanel* panel = nullptr;
        // Being found is not enough: the panel must also be active in the scene before its parts
        // can be judged.
        RunUntil([&] { return (panel = ui().FindPanel(id)) != nullptr && panel->node().activeInHierarchy(); });
        RunFrames(3);
        // Looked up again, since the panel may have closed itself during the three frames; the
        // result is then null and not a stale pointer.
        return ui().FindPanel(id);
    }

    static void Close(UIID id)
    {
        ui().ClosePanel(id);
        // Gives the closing time to take effect, so the next panel does not open over this one.
        RunFrames(2);
    }

    // The node at the end of this path anywhere in the panel.
    static Engine::Node* Part(Engine::Node& root, std::string_view path)
    {
        // Tries the path from this node first and then from each child in turn, depth first. The
        // first match wins, so a short path such as Icon should be asked of a small subtree, where
        // it is not ambiguous. Null means that no node matches.
        if (Engine::Node* direct = root.Find(path))
            return direct;
        for (Engine::Node& child : root.children()) {
            if (Engine::Node* found = Part(child, path))
                return found;
        }
        return nullptr;
    }

    static std::string SpriteOf(Engine::Node& root, std::string_view path)
    {
        const Engine::Node* const node = path == "." ? &root : Part(root, path);
        const auto* const image = node ? node->GetComponent<Engine::Image>() : nullptr;
        return image && image->sprite() && image->enabled() ? std::string(image->sprite()->name()) : "<none>";
    }

    // The middle of the rectangle, in screen pixels.
    static Engine::Vec2 ScreenPointOf(const Engine::Node& node)
    {
        // Uses two opposite corners and not the node's position, which is its pivot and may lie at
        // an edge. The UI camera turns the point into the pixels that Tap expects.
        const auto corners = node.GetComponent<Engine::RectTransform>()->worldCorners();
        return Engine::Vec2(UIRoot::S()->uiCamera()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f));
    }

    RoleModule* m_Role = nullptr;
    EngineerModule* m_Engineer = nullptr;
    // Owned here, while the world works with the plain pointer; see the destructor for the order
    // at the end.
    std::unique_ptr<DruneEngine::ILogicModule> m_Bridge;
    Brell::ResLoader m_CardLoader;
};

TEST_F(PackedFeatureScreensTest, TheShopHasACellWithItsPicturesForEveryGoodAndItsSectionsWhereTheCurrencyBarScrolls)
{
    AbstractPanel* const shop = Open(UIID::ShopPanel);
    ASSERT_NE(shop, nullptr);
    ExpectReadable(*shop);
    int goods = 0;
    for (const auto group : {ShopGroupEnum::Gems, ShopGroupEnum::Coins, ShopGroupEnum::Cashs}) {
        const std::vector<std::string>* const ids = TDShopGoodTable::GetIdListByGroupId(static_cast<int>(group));
        // A group without goods has no list, and counts as zero.
        goods += ids ? static_cast<int>(ids->size()) : 0;
    }
    int cells = 0;
    for (PackShopCell* cell : shop->node().GetComponentsInChildren<PackShopCell>()) {
        const TDShopGood* const good = cell->goodData();
        // A cell without a good, such as one kept as a pattern, is passed over and not counted.
        if (!good)
            continue;
        ++cells;
        SCOPED_TRACE(good->productID());
        EXPECT_EQ(SpriteOf(cell->node(), "."), good->goodBg());
        EXPECT_EQ(SpriteOf(cell->node(), "Icon"), good->goodIcon());
        // Every amount shows its icon, the ad tickets' too.
        const std::string_view currency = good->iAPType() == static_cast<int>(IAPType::AdTicket)
                                              ? std::string_view("ItemAdTicket")
                                              : ShopHelper::GetRewardIdByIAPType(good->iAPType());
        EXPECT_EQ(SpriteOf(cell->node(), "Reward/Icon"), TDItemTable::GetItemIcon(currency));
    }
    // Without this, a table that failed to load would let zero cells match zero goods.
    EXPECT_GT(goods, 0);
    EXPECT_EQ(cells, goods);
    EXPECT_EQ(SpriteOf(shop->node(), "Vehicle/Reward/Icon"), TDItemTable::GetItemIcon("ItemGems"));
    EXPECT_EQ(SpriteOf(shop->node(), "Privilege/Daily/Icon"), TDItemTable::GetItemIcon("ItemGems"));
    // The vehicle and the no-ads privilege each promise gems with their icon.
    for (const char* amount : {"Vehicle/Reward/Amount", "Privilege/Now/Amount", "Privilege/Daily/Amount"}) {
        const Engine::Node* const node = Part(shop->node(), amount);
        ASSERT_NE(node, nullptr) << amount;
        // A zero would mean the amount was never filled in from the tables.
        EXPECT_NE(node->GetComponent<Engine::Label>()->text(), "0") << amount;
    }

    // The currency tab and the bar's gem cell show the gems at the top; its coins and cash cells show both of
    // those sections whole at the end.
    auto& scroll = *Part(shop->node(), "Scroll")->GetComponent<Engine::ScrollRect>();
    Tap(ScreenPointOf(*Part(shop->node(), "CurrencyTab")));
    RunFrames();
    // The position runs from 1 at the top to 0 at the bottom. The margin allows 0.38 to 0.39, so a
    // change to the height of the sections can move the gems out of it.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.385f, 0.005f);
    Close(UIID::ShopPanel);
    // Closed and opened again with a position as its argument, the way the currency bar asks for a
    // place in the shop; 0 is the very end.
    AbstractPanel* const atEnd = Open(UIID::ShopPanel, {Arg(0.0f)});
    // The scroll position is given time to settle before the corners are read.
    RunSeconds(0.3);
    const Engine::Node& content = *Part(atEnd->node(), "Scroll/Content/Currency");
    const auto view = Part(atEnd->node(), "Scroll")->GetComponent<Engine::RectTransform>()->worldCorners();
    for (const Engine::Node& section : content.children()) {
        if (!section.activeSelf())
            continue;
        const auto corners = section.GetComponent<Engine::RectTransform>()->worldCorners();
        // True for every section but the first, which may have scrolled out at the top and is not
        // checked.
        const bool lowerHalf = section.name() != content.child(0).name();
        if (lowerHalf) {
            // Corner 0 is the lower left and corner 2 the upper right, so both edges of the
            // section must lie inside the view, with one unit of slack for rounding.
            EXPECT_GE(corners[0].y, view[0].y - 1) << section.name();
            EXPECT_LE(corners[2].y, view[2].y + 1) << section.name();
        }
    }
    // The message after << is built when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

TEST_F(PackedFeatureScreensTest, TheRewardPopupShowsTheDailyGemsWithTheGoodsPicture)
{
    ShopRewardScreens screens;
    // The good is found through the constant table, with "vip" as the fallback when the constant
    // is not there.
    const TDShopGood* const vip = TDShopGoodTable::GetData(TDConstTable::QueryString(ConstType::VIPProductID, "vip"));
    ASSERT_NE(vip, nullptr);
    screens.ShowReward(vip->goodIcon(), "+30");
    AbstractPanel* const popup = WaitFor(UIID::ShopRewardPanel);
    ASSERT_NE(popup, nullptr);
    ExpectReadable(*popup);
    // One call to ShowReward must make one item, not add to a pattern item left in the list.
    ASSERT_EQ(dynamic_cast<ShopRewardPanel*>(popup)->items().size(), 1u);
    EXPECT_EQ(SpriteOf(popup->node(), "Items/Item/Icon"), vip->goodIcon());
    EXPECT_EQ(Part(popup->node(), "Items/Item/ValueText")->GetComponent<Engine::Label>()->text(), "+30");
}

TEST_F(PackedFeatureScreensTest, TheEngineerUpgradeScreenFindsThePicturesOfEveryEngineer)
{
    const std::vector<std::string>* const engineers = TDRoleTable::GetConfigDataByType(RoleType::Engineer);
    ASSERT_TRUE(engineers && !engineers->empty());
    // The open screen is opened again for each engineer, as the engineer cards do.
    for (const std::string& id : *engineers) {
        SCOPED_TRACE(id);
        // From the second engineer on the panel is already open, so the wait can be met at once.
        // It is then the three frames in WaitFor that give the new engineer time to show.
        AbstractPanel* const panel = Open(UIID::EngineerUpgradePanel, {Arg(id)});
        ASSERT_NE(panel, nullptr);
        const TDRole& role = *TDRoleTable::GetData(id);
        EXPECT_EQ(SpriteOf(panel->node(), "Portrait/Paint"), role.rolePic());
        EXPECT_EQ(SpriteOf(panel->node(), "Identity/Type"), EngineerHelper::GetEngineerTypeIcon(role.managerType()));
        EXPECT_EQ(SpriteOf(panel->node(), "Upgrade/Price/Icon"), TDItemTable::GetItemIcon("ItemCoins"));
        // The card is a separate piece put into the panel at run time, so its component is looked
        // for and not a fixed node.
        EXPECT_NE(Part(panel->node(), "Identity/Card")->GetComponentInChildren<EngineerIcon>(), nullptr);
        for (const Engine::Node& row : Part(panel->node(), "Props")->children()) {
            // Rows beyond the engineer's own properties are hidden and need no picture.
            if (row.activeSelf()) {
                // The cast is there because SpriteOf takes a node it may change; it reads and
                // changes nothing.
                EXPECT_NE(SpriteOf(const_cast<Engine::Node&>(row), "PropIcon"), "<none>") << row.name();
            }
        }
        ExpectReadable(*panel);
    }
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

// The pictures, for a person to look at: English at 16:9, German, Japanese and Chinese at 4:3 and 21:9.
TEST_F(PackedFeatureScreensTest, EachScreenIsDrawnInThreeLanguagesAndShapes)
{
    // Looks just at whether the variable is set, and skips otherwise, so an ordinary run spends no
    // time on drawing.
    if (!std::getenv("TIMBERYARD_SHOTS"))
        GTEST_SKIP() << "TIMBERYARD_SHOTS names no folder for the pictures";
    // One round of pictures: a language, a screen size and the ending of the file names, as in
    // shop_de_4x3.
    struct Shot {
        std::string_view language;
        int width;
        int height;
        std::string name;
    };
    const std::string engineer = TDRoleTable::GetConfigDataByType(RoleType::Engineer)->front();
    // The sizes give the shapes in the names: 1600 by 900 is 16:9, 1440 by 1080 is 4:3 and 2520 by
    // 1080 is 21:9.
    for (const Shot& shot :
         {Shot{"", 1600, 900, "en_16x9"}, Shot{"de", 1440, 1080, "de_4x3"}, Shot{"de", 2520, 1080, "de_21x9"},
          Shot{"ja", 1440, 1080, "ja_4x3"}, Shot{"ja", 2520, 1080, "ja_21x9"}, Shot{"zh", 1440, 1080, "zh_4x3"},
          Shot{"zh", 2520, 1080, "zh_21x9"}}) {
        SCOPED_TRACE(shot.name);
        // Language and size are set before a panel opens, so its texts and layout are built for
        // this round and not carried over from the last.
        LoadLanguage(shot.language);
        Engine::Screen::SetSize(shot.width, shot.height);
        RunFrames();
        ASSERT_NE(Open(UIID::ShopPanel), nullptr);
        Shoot("shop_" + shot.name);
        Close(UIID::ShopPanel);
        // The same position the currency tab is checked against above, so this picture shows the
        // gems.
        ASSERT_NE(Open(UIID::ShopPanel, {Arg(0.385f)}), nullptr);
        RunSeconds(0.3);
        Shoot("shop_gems_" + shot.name);
        Close(UIID::ShopPanel);
        ASSERT_NE(Open(UIID::ShopPanel, {Arg(0.0f)}), nullptr);
        RunSeconds(0.3);
        Shoot("shop_end_" + shot.name);
        Close(UIID::ShopPanel);
        // The temporary object is gone after this line; the popup it asked for is opened and found
        // on its own.
        ShopRewardScreens().ShowReward("ui_shop_icon_vip", "+30");
        ASSERT_NE(WaitFor(UIID::ShopRewardPanel), nullptr);
        // Waits longer than the panels above, so the popup is drawn once it has settled.
        RunSeconds(0.4);
        Shoot("shopreward_" + shot.name);
        Close(UIID::ShopRewardPanel);
        ASSERT_NE(Open(UIID::EngineerUpgradePanel, {Arg(engineer)}), nullptr);
        Shoot("engineerupgrade_" + shot.name);
        // Closed at the end of the round, so the next round opens the screen afresh in its own
        // language and shape.
        Close(UIID::EngineerUpgradePanel);
    }
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

} // namespace
} // namespace Brell
