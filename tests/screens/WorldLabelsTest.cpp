/*
 * Builds a world panel with a template for each kind of label, then shows, fills and hides labels
 * through the panel and through the link that game logic uses. A shown label is found by its
 * class, its object and an extra id; hiding it frees that key at once, while the label itself
 * returns to a pool once its animation is over. The cases check this cycle first and then the
 * contents of the single label kinds. The tables and the bundle are written before the UI starts,
 * and the panel must be open before any label is asked for.
 */
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "logic/TruckModule.h"
#include "screens/BuildingLabels.h"
#include "screens/WorldDesc.h"
#include "screens/WorldNormalUIPanel.h"
#include "screens/support/ScreensWorld.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/support/LoadRows.h"
#include "ui/UIModule.h"

#include <functional>

namespace Brell {
namespace {

using namespace DruneEngine;
using Engine::Data;
using Testing::ComponentData;
using Testing::RectAt;
using Testing::TemplateNode;

// Adds a label template under the panel (node 0): a node with its class, whose m_TargetUI is itself, then one child
// per (name, component); `fields` may name the label as `self` and the children as `self + 1` and on. Gives `self`.
int AddLabel(std::vector<TemplateNode>& nodes, const std::string& name,
             const std::function<Data::Map(int self)>& fields,
             const std::vector<std::pair<std::string, std::string>>& children = {}, bool isButton = false)
{
    // Taken before anything is pushed, so it is the index the label is about to get. The children
    // follow directly, which is what makes self + 1 and on correct.
    const int self = static_cast<int>(nodes.size());
    Data::Map all = fields ? fields(self) : Data::Map{};
    all.emplace_back("m_TargetUI", self);
    std::vector<Data> components{RectAt({0, 0}, {200, 100}), ComponentData(name, std::move(all))};
    // The button sits on the label's own node, so templates that use it set m_Button to self.
    if (isButton) {
        components.push_back(ComponentData("HitArea"));
        components.push_back(ComponentData("Button"));
    }
    nodes.push_back({name, 0, std::move(components)});
    for (const auto& [child, component] : children) {
        std::vector<Data> parts{RectAt({0, 0}, {100, 50})};
        // An empty component name makes a plain node with only a rectangle, used for containers
        // and flags.
        if (!component.empty())
            parts.push_back(ComponentData(component));
        nodes.push_back({child, self, std::move(parts)});
    }
    return self;
}

// Lists the panel's root first and the labels after it, and gathers their indexes in a map for the
// panel's fields. Parents and fields are plain indexes into the list, so the order in which nodes
// are added matters.
std::vector<TemplateNode> WorldPanelNodes()
{
    // Anchors from 0 to 1 with no extra size make the root fill its parent.
    std::vector<TemplateNode> nodes{{"WorldNormalUIPanel",
                                     -1,
                                     {ComponentData("RectTransform", {{"anchorMin", Data::List{0, 0}},
                                                                      {"anchorMax", Data::List{1, 1}},
                                                                      {"sizeDelta", Data::List{0, 0}}}),
                                      ComponentData("Canvas"), ComponentData("GraphicRaycaster")}}};
    const std::vector<std::pair<std::string, std::string>> iconAndText{{"Icon", "Image"}, {"Text", "Label"}};
    // Fits any label whose first two children are an icon and a text; two of the templates share
    // it.
    const auto iconFields = [](int self) { return Data::Map{{"m_ImgProp", self + 1}, {"m_TxtCost", self + 2}}; };
    Data::Map panel;
    panel.emplace_back("m_StoreDesc", AddLabel(nodes, "StoreDesc", iconFields, iconAndText));
    panel.emplace_back("m_TruckDesc",
                       AddLabel(nodes, "TruckDesc",
                                [](int self) {
                                    return Data::Map{{"m_ItemRoot", self + 1}, {"m_PriceItem", self + 2}};
                                },
                                {{"Items", ""}, {"Price", ""}}));
    // A goods row under "Items" and the price row's own icon and text.
    const int truck = static_cast<int>(nodes.size()) - 3;
    nodes.push_back({"Row", truck + 1, {RectAt({0, 0}, {100, 50})}});
    // Both indexes are worked out before the loop pushes anything, so the first stays that of
    // "Row" while the list grows.
    for (const int row : {static_cast<int>(nodes.size()) - 1, truck + 2}) {
        nodes.push_back({"Icon", row, {RectAt({0, 0}, {40, 40}), ComponentData("Image")}});
        nodes.push_back({"Text", row, {RectAt({0, 0}, {60, 40}), ComponentData("Label")}});
    }
    panel.emplace_back("m_UpgradeDesc", AddLabel(
                                            nodes, "UpgradeDesc",
                                            [](int self) {
                                                return Data::Map{{"m_Button", self},
                                                                 {"m_Icon", self + 1},
                                                                 {"m_UpgradeFlag", self + 2},
                                                                 {"m_CanAssignFlag", self + 3}};
                                            },
                                            {{"Icon", "Image"}, {"UpgradeFlag", ""}, {"AssignFlag", ""}}, true));
    panel.emplace_back("m_HelpDesc", AddLabel(nodes, "HelpDesc", {}));
    panel.emplace_back("m_PopupItem",
                       AddLabel(nodes, "PopupItem",
                                [](int self) {
                                    return Data::Map{{"m_Root", self + 1}, {"m_Icon", self + 2}, {"m_Count", self + 3}};
                                },
                                {{"Root", "CanvasGroup"}, {"Icon", "Image"}, {"Count", "Label"}}));
    panel.emplace_back("m_CashBoxDesc", AddLabel(nodes, "CashBoxDesc", {}));
    // The guide is no label and gets no m_TargetUI, so its index is noted by hand just before it
    // is pushed.
    panel.emplace_back("m_PosGuide", static_cast<int>(nodes.size()));
    nodes.push_back({"PosGuide", 0, {RectAt({0, 0}, {10, 10}), ComponentData("WorldPosGuide")}});
    panel.emplace_back("m_BuildingHeadUI",
                       AddLabel(nodes, "BuildingHeadUI",
                                [](int self) {
                                    // Unlike the other values, the 200 is not an index but the
                                    // length of a full coin bar.
                                    return Data::Map{{"m_BuildingName", self + 1}, {"m_CoinRoot", self + 2},
                                                     {"m_FullCoinRoot", self + 3}, {"m_ProcessCoinRoot", self + 4},
                                                     {"m_FillValue", self + 5},    {"m_FillMaxLength", 200}};
                                },
                                {{"Name", "Label"}, {"Coins", ""}, {"Full", ""}, {"Process", ""}, {"Fill", ""}}));
    panel.emplace_back("m_CountDesc", AddLabel(nodes, "CountDesc", iconFields, iconAndText));
    panel.emplace_back("m_IconBtn", AddLabel(
                                        nodes, "IconBtn",
                                        [](int self) {
                                            return Data::Map{{"m_Button", self}, {"m_Icon", self + 1}};
                                        },
                                        {{"Icon", "Image"}}, true));
    // Added last, because the map is complete only when every template has its index.
    nodes.front().components.push_back(ComponentData("WorldNormalUIPanel", std::move(panel)));
    return nodes;
}

class WorldLabelsTest : public Testing::ScreensWorld {
protected:
    // Loads the rows, writes the bundle, starts the modules and opens the panel, in that order,
    // then waits for the panel's instance.
    WorldLabelsTest()
    {
        Testing::LoadRows(TDItemTable::metaData(), {"ConfigID", "Icon"}, {{"ItemCash", "Icon_Cash"}});
        // The sawmill's 70 is the upgrade group whose two levels, for 100 and 200 cash, are loaded
        // below. The last column is the offset at which labels float above the building.
        Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "BuildingName", "LvUpgradeID", "IconOffset"},
                          {{4, "Home", "Name_Home", 0, glm::vec3(0, 3, 0)},
                           {9, "Factory", "Name_Sawmill", 70, glm::vec3(0, 2, 0)},
                           {12, "CoinsFactory", "Name_Coins", 0, glm::vec3(0)}});
        Testing::LoadRows(TDBuildingUpgradeTable::metaData(),
                          {"UID", "GroupID", "UpgradeType", "UpgradeLevel", "UpgradeCost"},
                          {{7001, 70, 1001, 1, "ItemCash,100"}, {7002, 70, 1001, 2, "ItemCash,200"}});
        Testing::LoadRows(TDLanguageTable::metaData(), {"Id", "Content"},
                          {{"Name_Home", "Home"}, {"Name_Sawmill", "Sawmill"}, {"Name_Coins", "Coin Works"}});
        WriteUIBundles({{"ui/world", {{"WorldNormalUIPanel", WorldPanelNodes()}}}});
        m_Role = Make<RoleModule>();
        m_Engineer = Make<EngineerModule>();
        StartUI(
            {&DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S(), m_Role, m_Engineer, Make<TruckModule>()});
        ui().OpenPanel(UIID::WorldNormalUIPanel);
        RunUntil([] { return WorldNormalUIPanel::S() != nullptr; }, 5);
    }

    // Reads through the instance pointer without a check, so the cases assert first that the panel
    // or the label links exist.
    static WorldNormalUIPanel& Panel() { return *WorldNormalUIPanel::S(); }

    RoleModule* m_Role = nullptr;
    EngineerModule* m_Engineer = nullptr;
};

TEST_F(WorldLabelsTest, AKeyShowsOneLabelThatLeavesTheKeyAtOnceAndItsPoolAfterItsHide)
{
    ASSERT_TRUE(WorldNormalUIPanel::S());
    const ObjectID area(3, 20);
    // The class, the object and the last argument together make the key.
    CountDesc* const coins = Panel().ShowWorldDesc<CountDesc>(area, {0, 1, 0}, 1);
    ASSERT_TRUE(coins);
    coins->SetInfo("ItemCash", 1500);
    EXPECT_EQ(coins->node().Find("Text")->GetComponent<Engine::Label>()->text(), "1.5K");
    // Lets the opening pop finish, so that the scale checked further down is at rest.
    RunSeconds(0.4);
    // Shown again: the same label, moved, without a second pop.
    EXPECT_EQ(Panel().ShowWorldDesc<CountDesc>(area, {0, 2, 0}, 1), coins);
    EXPECT_EQ(coins->followPosition(), Engine::Vec3(0, 2, 0));
    coins->SetInfo("ItemCash", 10);
    // A pop played again would leave the scale away from 1 at this moment.
    EXPECT_EQ(coins->node().localScale(), Engine::Vec3(1));
    // Another extra id is another label; another class under the same id too.
    CountDesc* const gems = Panel().ShowWorldDesc<CountDesc>(area, {0, 1, 0}, 2);
    EXPECT_NE(gems, coins);
    EXPECT_EQ(Panel().IsShow<StoreDesc>(area, 1), nullptr);

    // The key is free at once, but the node stays active while it shrinks.
    Panel().HideWorldDesc<CountDesc>(area, 1);
    EXPECT_EQ(Panel().IsShow<CountDesc>(area, 1), nullptr);
    EXPECT_TRUE(coins->node().activeSelf());
    // Shown again before the old one has shrunk away: a fresh label.
    CountDesc* const again = Panel().ShowWorldDesc<CountDesc>(area, {0, 1, 0}, 1);
    // The old label is not back in its pool yet, so the pool cannot hand it out.
    EXPECT_NE(again, coins);
    RunSeconds(0.4);
    // The old label has finished shrinking by now. Two labels count as shown: the one with extra
    // id 2 and the fresh one.
    EXPECT_FALSE(coins->node().activeSelf());
    EXPECT_EQ(Panel().shownCount(), 2u);
}

TEST_F(WorldLabelsTest, ALabelHiddenBeforeItWasFilledGoesBackToItsPoolAtOnce)
{
    ASSERT_TRUE(WorldNormalUIPanel::S());
    // SetInfo is not called on this label, so there is nothing to shrink away: the hide makes the
    // node inactive without a frame in between.
    StoreDesc* const first = Panel().ShowWorldDesc<StoreDesc>(ObjectID(3, 30), {0, 0, 0}, 5);
    ASSERT_TRUE(first);
    Panel().HideWorldDesc<StoreDesc>(ObjectID(3, 30), 5);
    EXPECT_FALSE(first->node().activeSelf());
    // The pool hands the same object out again.
    EXPECT_EQ(Panel().ShowWorldDesc<StoreDesc>(ObjectID(3, 31), {0, 0, 0}), first);
}

TEST_F(WorldLabelsTest, PopupsRunSideBySideAndGoBackToTheirPoolWhenDone)
{
    ASSERT_TRUE(WorldNormalUIPanel::S());
    // The arguments are position, item, amount and scale. Popups have no key, so two at the same
    // place are two objects.
    PopupItem* const one = Panel().PopupItem({0, 0, 0}, "ItemCash", 5, 1.5f);
    PopupItem* const two = Panel().PopupItem({0, 0, 0}, "ItemCash", 2500, 1);
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_EQ(one->node().localScale(), Engine::Vec3(1.5f));
    EXPECT_EQ(two->node().Find("Count")->GetComponent<Engine::Label>()->text(), "+2.5K");
    // A popup is still there after 0.5 s and gone after 0.9 s.
    RunSeconds(0.5);
    EXPECT_TRUE(one->node().activeSelf());
    RunSeconds(0.4);
    EXPECT_FALSE(one->node().activeSelf());
    EXPECT_FALSE(two->node().activeSelf());
}

TEST_F(WorldLabelsTest, TheTruckLabelListsItsGoodsAndWhatTheOrderPays)
{
    ASSERT_TRUE(LogicLinks::Get().worldLabels);
    // The label reads its data from the truck object: the price from a property and the goods from
    // a record. Both are in place before the label is shown, and the checks follow without a
    // frame, so showing it also fills it.
    const ObjectID truck = kernel().CreateObject(ObjectID(7, 1), "Thing", "truck", VarList::empty(), {});
    kernel().SetInt64(truck, "OrderPrice", 2500);
    const RecordPtr goods =
        kernel().AddRecord(truck, TruckModule::TRUCK_GOODS_REC, {VarType::String, VarType::Int32, VarType::Int32});
    ASSERT_TRUE(goods);
    // The two numbers of the row are what the label joins into "2/5".
    goods->AddRow(VarList{"ItemCash", 2, 5});
    LogicLinks::Get().worldLabels->ShowTruckDesc(truck, {0, 0, 0});
    TruckDesc* const label = Panel().IsShow<TruckDesc>(truck);
    ASSERT_TRUE(label);
    const auto text = [label](std::string_view path) {
        return label->node().Find(path)->GetComponent<Engine::Label>()->text();
    };
    std::vector<std::string> rows;
    // Rows that are not in use stay in the container hidden, so they are skipped.
    for (Engine::Node& row : label->node().Find("Items")->children()) {
        if (row.activeSelf())
            rows.push_back(row.Find("Text")->GetComponent<Engine::Label>()->text());
    }
    EXPECT_EQ(rows, std::vector<std::string>{"2/5"});
    EXPECT_EQ(text("Price/Text"), "+2.5K");
}

TEST_F(WorldLabelsTest, TheCashBoxHasOneBubbleMadeUpFront)
{
    ASSERT_TRUE(WorldNormalUIPanel::S());
    CashBoxDesc* const bubble = Panel().GetCashBoxDesc();
    ASSERT_TRUE(bubble);
    // The bubble exists before anything asks to show it, but is inactive and does not count as a
    // shown label.
    EXPECT_FALSE(bubble->node().activeSelf());
    EXPECT_EQ(Panel().shownCount(), 0u);
}

TEST_F(WorldLabelsTest, TheUpgradeBubbleMarksAnAffordableUpgradeAndAsksForTheUpgradeScreen)
{
    ASSERT_TRUE(LogicLinks::Get().worldLabels);
    const ObjectID sawmill = CreateBuilding(9, "Factory");
    LogicLinks::Get().worldLabels->ShowUpgradeDesc(sawmill, 9, {0, 0, 0});
    UpgradeDesc* const bubble = Panel().IsShow<UpgradeDesc>(sawmill);
    ASSERT_TRUE(bubble);
    // The offset comes from the building's row, here 2 above its position.
    EXPECT_EQ(bubble->worldOffset(), Engine::Vec3(0, 2, 0));
    Engine::Node& mark = *bubble->node().Find("UpgradeFlag");
    // There is no cash yet against the first level's price of 100. Exactly 100 is enough below,
    // and the mark follows the change of currency without a frame.
    EXPECT_FALSE(mark.activeSelf());
    DataBaseModule::S().AddCurrency("ItemCash", 100, "Normal");
    EXPECT_TRUE(mark.activeSelf());
    // At the group's top level nothing is left to buy.
    BuildingModule::S().AddUpgradeTypeLevel(sawmill, PropType::MachineEfficiency, 2);
    // The test sends the change command itself, with the building's row id 9, and the bubble
    // updates its mark within the call.
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUpgradeInfoRecChanged, VarList{9});
    EXPECT_FALSE(mark.activeSelf());

    std::vector<ObjectID> asked;
    // Records the building that each request names, so the comparison below also proves that one
    // tap asks once.
    KernelExtend::AddDynamicCommand(
        kernel(), CommandID::OnClickUpgradeBtn,
        [&asked](ObjectID, ObjectID, const IVarList& args) { asked.push_back(args.GetObject(0)); });
    // The tap is aimed at a screen point, so a frame runs first to put the bubble in place.
    RunFrames();
    Tap({960, 540});
    EXPECT_EQ(asked, std::vector<ObjectID>{sawmill});

    // A pooled bubble is inactive, and so hears nothing.
    LogicLinks::Get().worldLabels->HideUpgradeDesc(sawmill);
    // Hiding a filled bubble takes time to shrink it, so it is inactive only after this wait.
    RunSeconds(0.4);
    EXPECT_FALSE(bubble->node().activeSelf());
}

TEST_F(WorldLabelsTest, HeadLabelsNameHomePlacesAndFillTheCoinBar)
{
    ASSERT_TRUE(LogicLinks::Get().worldLabels);
    const ObjectID home = CreateBuilding(4, "Home");
    const ObjectID sawmill = CreateBuilding(9, "Factory");
    LogicLinks::Get().worldLabels->ShowBuildingHead(home, {0, 0, 0});
    LogicLinks::Get().worldLabels->ShowBuildingHead(sawmill, {0, 0, 0});
    const auto name = [](const BuildingHeadUI* head) {
        return head->node().Find("Name")->GetComponent<Engine::Label>()->text();
    };
    EXPECT_EQ(name(Panel().IsShow<BuildingHeadUI>(home)), "Home");
    // The sawmill gets a head label as well, but its name stays empty although its row has one.
    EXPECT_EQ(name(Panel().IsShow<BuildingHeadUI>(sawmill)), "");
    // The head sits 0.1 below the row's offset: 3 - 0.1 = 2.9.
    EXPECT_EQ(Panel().IsShow<BuildingHeadUI>(home)->worldOffset(), Engine::Vec3(0, 2.9f, 0));
    EXPECT_FALSE(Panel().IsShow<BuildingHeadUI>(home)->node().Find("Coins")->activeSelf());

    const ObjectID factory = CreateBuilding(12, "CoinsFactory");
    // The coin parts of the head belong to this one building, so the module must have recognised
    // it before its head is shown.
    ASSERT_EQ(BuildingModule::S().coinFactoryObj(), factory);
    LogicLinks::Get().worldLabels->ShowBuildingHead(factory, {0, 0, 0});
    BuildingHeadUI* const head = Panel().IsShow<BuildingHeadUI>(factory);
    // The bar grows along y, so its height is what shows the share.
    const auto fill = [head] {
        return head->node().Find("Fill")->GetComponent<Engine::RectTransform>()->sizeDelta().y;
    };
    struct Case {
        std::int64_t current, limit;
        float fill;
        bool full;
    };
    // The height is the share of 200: 5 of 10 gives 100, and 10 of 10 gives 200 and the full mark.
    // A limit of 0 must give an empty bar that is not full, instead of a division by zero.
    for (const Case& c :
         {Case{0, 10, 0, false}, Case{5, 10, 100, false}, Case{10, 10, 200, true}, Case{3, 0, 0, false}}) {
        kernel().SetInt64(factory, "CurCoinOutput", c.current);
        kernel().SetInt64(factory, "CoinOutputLimit", c.limit);
        // The two properties are set first and the command after them, so the head sees both new
        // values. The same head is updated in place for every case.
        KernelExtend::CommandDynamic(kernel(), CommandID::OnCoinsFactoryPropChanged, VarList{factory});
        EXPECT_FLOAT_EQ(fill(), c.fill) << c.current << "/" << c.limit;
        EXPECT_EQ(head->node().Find("Full")->activeSelf(), c.full) << c.current << "/" << c.limit;
    }
}

} // namespace
} // namespace Brell
