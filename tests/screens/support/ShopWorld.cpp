/*
 * Runs a shop for tests on hand-written panel templates, the real game modules, a manual clock,
 * and a store and ad player held by the fixture. The constructor writes the templates and starts
 * the UI; a test then loads goods, opens the shop and reads it by node path. Lookups report a
 * missing node as a test failure and hand back a fallback node, so the test can run on. The
 * destructor clears the shared hooks that point into the fixture, then stops the world.
 */
#include "screens/support/ShopWorld.h"
#include "screens/support/CurrencyBridge.h"

#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/ShopModule.h"
#include "screens/FeatureScreens.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDShopGood.h"
#include "tables/support/LoadRows.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"

#include <gtest/gtest.h>

namespace Testing {

using namespace Brell;
using namespace std::chrono;
using Engine::Data;

namespace {

// A rectangle hung from the top of its parent, `top` units down.
Data TopAt(float top, Engine::Vec2 size)
{
    // Anchor and pivot both sit on the top edge and y grows upwards, so the distance is negated: a
    // top of 300 gives y = -300, which puts this top edge 300 below the parent's.
    return ComponentData("RectTransform", {{"anchorMin", Data::List{0.5, 1}},
                                           {"anchorMax", Data::List{0.5, 1}},
                                           {"pivot", Data::List{0.5, 1}},
                                           {"sizeDelta", Data::List{size.x, size.y}},
                                           {"anchoredPosition", Data::List{0, -top}}});
}

TemplateNode Label(std::string name, int parent, Engine::Vec2 pos, Engine::Vec2 size = {200, 50})
{
    return {std::move(name), parent, {RectAt(pos, size), ComponentData("Label")}};
}

TemplateNode Tab(std::string name, Engine::Vec2 pos)
{
    // Hangs under node 0, outside the Scroll node, so scrolling the content does not move the
    // tabs.
    return ButtonNode(std::move(name), 0, pos, {200, 120});
}

std::vector<TemplateNode> ShopTemplate()
{
    // Parents and the m_ fields refer to nodes by their position in this vector. PanelNodes
    // supplies 0 and 1, so the first node pushed is 2, and the trailing numbers keep the count. A
    // node inserted in the middle shifts those after it, and every reference to a shifted node
    // must be raised too. Plain settings such as spacing are not positions.
    std::vector<TemplateNode> nodes = PanelNodes("ShopPanel", "ShopPanel",
                                                 {{"m_BackBtn", 2},
                                                  {"m_ShopScrollRect", 3},
                                                  {"m_SpecialShopRoot", 5},
                                                  {"m_CurrencyShopRoot", 18},
                                                  {"m_SpecialShopSelectBtn", 37},
                                                  {"m_CurrencyShopSelectBtn", 40},
                                                  {"m_PageRoot", 43}});
    nodes.push_back(ButtonNode("Back", 0, {850, 450})); // 2
    // Scroll covers x from -650 to 850 and y from -450 to 350. That leaves the tabs, which end at
    // x = -750, and Back, which starts at y = 380, clear of it.
    nodes.push_back({"Scroll",
                     0,
                     {RectAt({100, -50}, {1500, 800}), ComponentData("ScrollRect", {
                                                                                       {"content", 4},
                                                                                       {"horizontal", false},
                                                                                       {"movementType", "Clamped"},
                                                                                   })}}); // 3
    // The view is 800 high, so the content is taller than it by exactly ScrollRange.
    nodes.push_back({"Content", 3, {TopAt(0, {1500, 800 + ShopWorld::ScrollRange})}});    // 4
    // CurrencyTop is both this section's height and the top of node 18, so the two sections meet
    // without a gap or an overlap.
    nodes.push_back({"Special", 4, {TopAt(0, {1500, ShopWorld::CurrencyTop})}});          // 5
    // Vehicle covers x from -700 to -100 and Privilege from 0 to 700, so the two cells stay apart.
    nodes.push_back(
        {"Vehicle",
         5,
         {RectAt({-400, 0}, {600, 250}),
          ComponentData("SpecialShopCell", {{"m_BuyBtn", 7}, {"m_BuyCostTxt", 8}, {"m_RewardTxt", 9}})}}); // 6
    nodes.push_back(ButtonNode("Buy", 6, {150, 0}, {200, 120}));                                           // 7
    nodes.push_back(Label("Cost", 7, {0, 0}));                                                             // 8
    nodes.push_back(Label("Reward", 6, {-150, 0}));                                                        // 9
    nodes.push_back({"Privilege",
                     5,
                     {RectAt({350, 0}, {700, 250}), ComponentData("PrivilegeShopCell", {{"m_PurchaseBtn", 11},
                                                                                        {"m_PurchaseBtnTxt", 12},
                                                                                        {"m_ReceiveBtn", 13},
                                                                                        {"m_ReceivedTips", 14},
                                                                                        {"m_ImmieditGotValue", 15},
                                                                                        {"m_DailyGotValue", 16},
                                                                                        {"m_SkipAdsTxt", 17}})}}); // 10
    // Purchase, Receive and Received share one rectangle, so their place does not tell the state
    // apart; a test has to ask which of them is shown.
    nodes.push_back(ButtonNode("Purchase", 10, {220, 0}, {200, 120}));                                             // 11
    nodes.push_back(Label("Price", 11, {0, 0}));                                                                   // 12
    nodes.push_back(ButtonNode("Receive", 10, {220, 0}, {200, 120}));                                              // 13
    nodes.push_back({"Received", 10, {RectAt({220, 0}, {200, 120})}});                                             // 14
    nodes.push_back(Label("Now", 10, {-200, 60}, {150, 50}));                                                      // 15
    nodes.push_back(Label("Daily", 10, {-200, 0}, {150, 50}));                                                     // 16
    nodes.push_back(Label("SkipAds", 10, {-100, -80}, {400, 50}));                                                 // 17
    // The control names its own node as m_PackShopRoot and node 19 as the cell. Good looks for
    // sections among this node's direct children, so they must not be nested deeper.
    nodes.push_back({"Currency",
                     4,
                     {TopAt(ShopWorld::CurrencyTop, {1500, 1200}), ComponentData("VerticalLayoutGroup"),
                      ComponentData("PackShopCtrl", {{"m_PackShopRoot", 18}, {"m_PackShopCell", 19}})}}); // 18
    nodes.push_back({"Section", 18, {RectAt({0, 0}, {1500, 400})}});                                      // 19
    nodes.push_back({"Title", 19, {RectAt({0, 170}, {600, 60})}});                                        // 20
    nodes.push_back(Label("TitleTxt", 20, {0, 0}));                                                       // 21
    // This is node 22, the parent of the goods, and Good finds it by its name. With cells 200 wide
    // and gaps of 20, six goods take 1300 of the 1500 units; a seventh would need 1520.
    nodes.push_back({"SpecialRoot",
                     19,
                     {RectAt({0, -30}, {1500, 340}),
                      ComponentData("HorizontalLayoutGroup", {{"spacing", 20}, {"childAlignment", "MiddleLeft"}})}});
    nodes.push_back({"Good",
                     22,
                     {RectAt({0, 0}, {200, 340}), ComponentData("PackShopCell", {
                                                                                    {"m_RewardText", 24},
                                                                                    {"m_FreeBtn", 25},
                                                                                    {"m_FreeCDRoot", 26},
                                                                                    {"m_FreeCDTips", 27},
                                                                                    {"m_ReceivedBtn", 28},
                                                                                    {"m_FreeMaxTips", 29},
                                                                                    {"m_PurchaseBtn", 30},
                                                                                    {"m_PurchaseBtnTxt", 31},
                                                                                    {"m_PurchaseCostValue", 32},
                                                                                    {"m_ExtraRoot", 33},
                                                                                    {"m_ExtraTips", 34},
                                                                                    {"m_ExtraRewardRoot", 35},
                                                                                    {"m_ExtraRewardTips", 36},
                                                                                })}}); // 23
    nodes.push_back(Label("Reward", 23, {0, 100}, {180, 50}));                         // 24
    // Free, Cooldown, Claim, Max and Buy lie exactly on top of each other. Check with GoodShown
    // which one is up before tapping there.
    nodes.push_back(ButtonNode("Free", 23, {0, -100}, {180, 100}));                    // 25
    nodes.push_back({"Cooldown", 23, {RectAt({0, -100}, {180, 100})}});                // 26
    nodes.push_back(Label("Time", 26, {0, 0}, {180, 50}));                             // 27
    nodes.push_back(ButtonNode("Claim", 23, {0, -100}, {180, 100}));                   // 28
    nodes.push_back({"Max", 23, {RectAt({0, -100}, {180, 100})}});                     // 29
    nodes.push_back(ButtonNode("Buy", 23, {0, -100}, {180, 100}));                     // 30
    nodes.push_back(Label("Price", 30, {0, 0}, {180, 50}));                            // 31
    nodes.push_back(Label("Gems", 30, {20, 0}, {140, 50}));                            // 32
    nodes.push_back({"Extra", 23, {RectAt({60, 150}, {80, 40})}});                     // 33
    // Both Extra and Bonus have a child called Text, so reach it by its full path, such as
    // Extra/Text.
    nodes.push_back(Label("Text", 33, {0, 0}, {80, 40}));                              // 34
    nodes.push_back({"Bonus", 23, {RectAt({0, 40}, {180, 40})}});                      // 35
    nodes.push_back(Label("Text", 35, {0, 0}, {180, 40}));                             // 36
    nodes.push_back(Tab("SpecialTab", {-850, 200}));                                   // 37
    // No field refers to Common or Select, so they are told apart by name, and by tab through the
    // path.
    nodes.push_back({"Common", 37, {RectAt({0, 0}, {200, 120})}});                     // 38
    nodes.push_back({"Select", 37, {RectAt({0, 0}, {200, 120})}});                     // 39
    nodes.push_back(Tab("CurrencyTab", {-850, 0}));                                    // 40
    nodes.push_back({"Common", 40, {RectAt({0, 0}, {200, 120})}});                     // 41
    nodes.push_back({"Select", 40, {RectAt({0, 0}, {200, 120})}});                     // 42
    nodes.push_back({"PageRoot", 0, {RectAt({0, 480}, {1000, 100})}});                 // 43
    return nodes;
}

std::vector<TemplateNode> RewardTemplate()
{
    // Numbering starts afresh in each template, again at 2 after the nodes from PanelNodes. Fields
    // point only at nodes 2 to 5; the parts inside the item are known by their names and nesting,
    // so keep both.
    std::vector<TemplateNode> nodes =
        PanelNodes("ShopRewardPanel", "ShopRewardPanel",
                   {{"m_Root", 2}, {"m_CloseBtn", 3}, {"m_ItemRoot", 4}, {"m_ItemTemplate", 5}});
    nodes.push_back({"Root", 0, {RectAt({0, 0}, {1920, 1080}), ComponentData("CanvasGroup")}});           // 2
    nodes.push_back(ButtonNode("Close", 2, {0, -300}, {300, 120}));                                       // 3
    nodes.push_back({"Items", 2, {RectAt({0, 0}, {1200, 300}), ComponentData("HorizontalLayoutGroup")}}); // 4
    nodes.push_back({"Item", 4, {RectAt({0, 0}, {200, 300})}});                                           // 5
    nodes.push_back({"Icon", 5, {RectAt({0, 40}, {120, 120}), ComponentData("Image")}});                  // 6
    nodes.push_back(Label("ValueText", 5, {0, -100}, {200, 60}));                                         // 7
    nodes.push_back({"Light", 5, {RectAt({0, 40}, {200, 200}), ComponentData("Image")}});                 // 8
    nodes.push_back({"StarsRoot", 5, {RectAt({0, 40}, {200, 200})}});                                     // 9
    nodes.push_back({"Star", 9, {RectAt({50, 50}, {30, 30}), ComponentData("Image")}});                   // 10
    return nodes;
}

} // namespace

ShopWorld::ShopWorld()
{
    RegisterFeatureScreens(Engine::Runtime::registry());
    RegisterProbes();
    ResetProbe();
    // Noon UTC leaves twelve hours on either side of midnight, so short waits stay within one day
    // and the test decides when the date changes. The clock is set before StartUI so that the
    // modules start on this date and not on the real one.
    Engine::Time::UseManualClock(sys_days(2025y / June / 10) + 12h);
    // Filled before StartUI, so the rows are there when the modules start. Goods are not loaded
    // here: a test supplies them through LoadGoods.
    LoadRows(TDItemTable::metaData(), {"ConfigID", "Icon"},
             {{"ItemGems", "Icon_Gems"}, {"ItemCash", "Icon_Cash"}, {"ItemCoins", "Icon_Coins"}});
    const auto probe = [](std::string name) { return PanelNodes(name, "ProbePanel"); };
    // The shop and reward panels get full templates. The page and the float message are bare
    // probes, enough to tell that they were opened.
    WriteUIBundles(
        {{"ui/shop",
          {{"ShopPanel", ShopTemplate()},
           {"ShopRewardPanel", RewardTemplate()},
           {"CurrencyPage", {{"CurrencyPage", -1, {RectAt({0, 0}, {100, 100}), ComponentData("ProbePage")}}}},
           {"FloatMessagePanel", probe("FloatMessagePanel")}}}});
    m_Bridge = MakeScreensCurrencyBridge();
    LogicLinks::Get().purchaseStore = &m_Store;
    // StartUI gets a plain pointer to the bridge, while m_Bridge keeps ownership and so has to
    // outlive the running world.
    StartUI({&DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S(), m_Bridge.get()});
    kernel().SetInt64(kernel().GetWorld(), "EachStageOutputCash", StageCash);
    // Asking for an ad only stores its callback. The reward comes when the test calls the entry in
    // m_Granted, so it can check the state before and after. The failure callback is dropped, so
    // this player can only grant.
    RewardAds::SetPlayer([this](std::string_view, RewardAds::Granted granted, RewardAds::Failed) {
        m_Granted.push_back(std::move(granted));
    });
}

ShopWorld::~ShopWorld()
{
    // The player's lambda holds this and purchaseStore points at m_Store, and both hooks outlast
    // the fixture. Clearing them keeps a later test from calling into a destroyed object.
    // StopWorld runs inside this body because m_Bridge and m_Store still exist here.
    RewardAds::SetPlayer({});
    LogicLinks::Get().purchaseStore = nullptr;
    LogicLinks::Get().shopScreens = nullptr;
    StopWorld();
}

void ShopWorld::LoadGoods(const std::vector<std::vector<FieldData>>& rows)
{
    // Each row lists its values in this column order, from ProductID to IsDayFirstDouble.
    LoadRows(TDShopGoodTable::metaData(),
             {"ProductID", "IAPType", "GroupId", "BuyCost", "RewardParam", "DayReward", "FirstBouns", "CommonBonus",
              "IsDayFirstDouble"},
             rows);
}

void ShopWorld::OpenShop(Args args)
{
    ui().OpenPanel(UIID::ShopPanel, std::move(args));
    // The panel may not be there right after the request, so frames run until it is found. Two
    // more frames give its contents time to update before a test reads them.
    RunUntil([] { return IsOpen(UIID::ShopPanel); }, 1);
    RunFrames(2);
}

bool ShopWorld::IsOpen(UIID id)
{
    return ui().FindPanel(id) != nullptr;
}

Engine::Node& ShopWorld::NodeIn(UIID id, std::string_view path)
{
    // The panel must already be open, as its node is used at once. For a missing path the root is
    // returned, so the caller still holds a valid reference while the failure marks the test.
    Engine::Node& root = ui().FindPanel(id)->node();
    Engine::Node* const found = root.Find(path);
    if (!found)
        ADD_FAILURE() << "no node " << path;
    return found ? *found : root;
}

bool ShopWorld::Shown(std::string_view path)
{
    // A node whose parent is hidden counts as hidden too, even if its own flag is on.
    return Node(path).activeInHierarchy();
}

std::string ShopWorld::Text(std::string_view path)
{
    const Engine::Label* const label = Node(path).GetComponent<Engine::Label>();
    // The marker text makes a comparison fail readably when the node has no label.
    return label ? label->text() : "<no label>";
}

float ShopWorld::ScrollPosition()
{
    return Node("Scroll").GetComponent<Engine::ScrollRect>()->verticalNormalizedPosition();
}

Engine::Node& ShopWorld::Good(int index)
{
    // The goods of the first section that is shown, in their order on screen.
    Engine::Node& currency = Node("Scroll/Content/Currency");
    for (Engine::Node& section : currency.children()) {
        // activeSelf reads only the section's own flag, so goods can be found even while a parent
        // of the section is hidden.
        Engine::Node* const goods = section.activeSelf() ? section.Find("SpecialRoot") : nullptr;
        if (!goods)
            continue;
        int seen = 0;
        for (Engine::Node& cell : goods->children()) {
            // Hidden cells do not use up an index. With a hidden cell followed by A and B, index 1
            // skips the first, counts A as 0 and returns B.
            if (cell.activeSelf() && seen++ == index)
                return cell;
        }
        // Stops after the first shown section that has goods, so an index past its end fails
        // instead of running on into the next section.
        break;
    }
    ADD_FAILURE() << "no good " << index;
    return currency;
}

Engine::Node& ShopWorld::GoodPart(int index, std::string_view path)
{
    // If the good itself is missing, this is the Currency node, and the lookup below will usually
    // add a second failure; the first one names the cause.
    Engine::Node& cell = Good(index);
    Engine::Node* const found = cell.Find(path);
    if (!found)
        ADD_FAILURE() << "no part " << path;
    return found ? *found : cell;
}

std::string ShopWorld::GoodText(int index, std::string_view path)
{
    const Engine::Label* const label = GoodPart(index, path).GetComponent<Engine::Label>();
    return label ? label->text() : "<no label>";
}

bool ShopWorld::GoodShown(int index, std::string_view path)
{
    return GoodPart(index, path).activeInHierarchy();
}

std::int64_t ShopWorld::Gems()
{
    return DataBaseModule::S().GetCurrencyCount("ItemGems");
}

void ShopWorld::GiveGems(std::int64_t amount)
{
    DataBaseModule::S().AddCurrency("ItemGems", amount, "Test");
}

bool ShopWorld::Toasted()
{
    return ui().FindRunningPanel(UIID::FloatMessagePanel) != nullptr;
}

void ShopWorld::Wait(seconds duration)
{
    // Skip jumps the clock in one step, and the second of running afterwards lets the screens
    // react to the new time. From the starting noon, a wait of 13 hours ends on 11 June, past
    // midnight UTC.
    Engine::Time::Skip(duration);
    RunSeconds(1);
}

} // namespace Testing
