/*
 * Opens the yard's panels and world labels in a world with a store and a coin works, and checks
 * their geometry, taps and fading. The fixture prepares classes, tables, modules and objects; each
 * test then opens panels through the UI module, fills labels through WorldNormalUIPanel, and runs
 * frames before it measures, because layout, fading and motion advance with the frames. Most
 * checks reduce nodes to boxes spanned by two opposite world corners and compare those. Boxes
 * depend on the screen size, so tests that change the size measure again after each change.
 */
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/window/Window.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/RaffleModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "logic/TruckModule.h"
#include "logic/YardBridgeModule.h"
#include "screens/BuildingLabels.h"
#include "screens/FeatureScreens.h"
#include "screens/RafflePanel.h"
#include "screens/Registration.h"
#include "screens/WorldDesc.h"
#include "screens/WorldNormalUIPanel.h"
#include "screens/support/PackedScreensWorld.h"
#include "shell/ObjectPropModule.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "ui/FloatMessage.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

using namespace Brell;
using DruneEngine::ObjectID;

namespace {

// The yard's own screens (upgrades, stars, the role, the coin works, the wheel and the welcome back) as the game packs
// them, over the game's own tables and modules.
class PackedYardScreensTest : public Testing::PackedScreensWorld {
protected:
    // Both uids also have to exist as building objects: the tests address them as ObjectID(3,
    // uid).
    static constexpr int StoreUID = 20;
    static constexpr int CoinWorksUID = 70;

    // The order matters as the later steps build on the earlier ones: objects are created by class
    // name, after the tables are loaded and the modules started.
    PackedYardScreensTest()
    {
        AddClasses({{"player", ""},
                    {"MainPlayer", "player"},
                    {"Building", ""},
                    {"StaticBuilding", "Building"},
                    {"Store", "StaticBuilding"},
                    {"CoinsFactory", "StaticBuilding"},
                    {"Npc", ""},
                    {"EngineerNpc", "Npc"}});
        LoadPackedTables({{TDItemTable::metaData(), "item"},
                          {TDPropTable::metaData(), "prop"},
                          {TDConstTable::metaData(), "const"},
                          {TDBuildingTable::metaData(), "building"},
                          {TDBuildingUpgradeTable::metaData(), "building_upgrade"},
                          {TDRoleTable::metaData(), "role"},
                          {TDRoleUpgradeTable::metaData(), "role_upgrade"}});
        StartUIModules({Make<ObjectPropModule>(), &DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S(),
                        Make<YardBridgeModule>(), Make<RoleModule>(), Make<EngineerModule>(), Make<RaffleModule>()});
        const ObjectID player(1, 1);
        kernel().CreateObject(player, "MainPlayer", "MainPlayer_001", DruneEngine::VarList::empty(), {});
        kernel().PlaceTo(player, 0, 0, 0, 0);
        // Creates building 3-20 from "Store" and building 3-70 from "CoinsFactory", and places
        // both at the origin.
        for (const auto& [uid, script] : {std::pair{StoreUID, "Store"}, std::pair{CoinWorksUID, "CoinsFactory"}}) {
            const ObjectID building(3, static_cast<std::uint32_t>(uid));
            kernel().CreateObject(building, script, std::to_string(uid), DruneEngine::VarList::empty(), {});
            kernel().PlaceTo(building, 0, 0, 0, 0);
        }
        // This property is set on the world object, not on the player, and as a 64-bit value.
        kernel().SetInt64(kernel().GetWorld(), "EachStageOutputCash", 120);
    }

    // Waits for the panel to become active, then gives it another half second. The panel is looked
    // up again for the result because it may have closed in that time; the pointer from the wait
    // could then be stale, while the new lookup gives null.
    static AbstractPanel* Open(UIID id, Args args = {})
    {
        ui().OpenPanel(id, std::move(args));
        AbstractPanel* panel = nullptr;
        RunUntil([&] { return (panel = ui().FindPanel(id)) != nullptr && panel->node().activeInHierarchy(); }, 5);
        RunSeconds(0.5);
        return ui().FindPanel(id);
    }
};

TEST_F(PackedYardScreensTest, TheYardsScreensAreDrawnInThreeLanguagesAndShapes)
{
    DataBaseModule::S().AddCurrency("ItemCash", 800, "Test");
    const ObjectID store(3, StoreUID);

    struct Shot {
        std::string language;
        int width;
        int height;
        std::string name;
    };
    // A panel with the arguments it opens with. The list is reused for every shot: Open takes its
    // arguments by value, so the move inside it empties a copy and leaves this one whole.
    // Engine::Screen is written in full below, so this local name does not clash with it.
    struct Screen {
        UIID id;
        Args args;
        std::string name;
    };
    // Eight screens in seven combinations of language and shape give 56 shots, named like
    // "star_ja_21x9". The braces around 12500 make the argument a 64-bit integer, where the bare
    // literal would be an int.
    const std::vector<Screen> screens{{UIID::BuildingUpgradePanel, {Arg(store)}, "upgrade"},
                                      {UIID::StarUpgradePanel, {Arg(store)}, "star"},
                                      {UIID::RolePanel, {}, "role"},
                                      {UIID::GoldFactoryPanel, {}, "coinworks"},
                                      {UIID::RafflePanel, {}, "wheel"},
                                      {UIID::MainPanel, {}, "hud"},
                                      {UIID::AdsMsgBoxPanel, {}, "adbox"},
                                      {UIID::OfflineRewardPanel, {Arg(std::int64_t{12500})}, "welcome"}};
    for (const Shot& shot :
         {Shot{"", 1600, 900, "en_16x9"}, Shot{"de", 1440, 1080, "de_4x3"}, Shot{"de", 2520, 1080, "de_21x9"},
          Shot{"ja", 1440, 1080, "ja_4x3"}, Shot{"ja", 2520, 1080, "ja_21x9"}, Shot{"zh", 1440, 1080, "zh_4x3"},
          Shot{"zh", 2520, 1080, "zh_21x9"}}) {
        SCOPED_TRACE(shot.name);
        LoadLanguage(shot.language);
        Engine::Screen::SetSize(shot.width, shot.height);
        RunFrames();
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.name);
            AbstractPanel* const panel = Open(screen.id, screen.args);
            // A panel that fails to open often leaves its reason in the log, so the first error is
            // added to the message. The log may also be empty at this point, and front() on an
            // empty list is undefined.
            ASSERT_NE(panel, nullptr) << (m_Log.errors().empty() ? std::string() : m_Log.errors().front());
            // The HUD with every button it can show, whose modules this world leaves out.
            if (screen.id == UIID::MainPanel) {
                // Switches on the direct children of "Hud"; nodes deeper down keep their own
                // state. The frames that follow let the layout take in the added buttons before it
                // is checked.
                for (Engine::Node& button : panel->node().Find("Hud")->children())
                    button.SetActive(true);
                RunFrames(2);
            }
            ExpectReadable(*panel);
            Shoot(screen.name + "_" + shot.name);
            // Closed before the next one opens, so each screen is checked and shot without the
            // previous one over or under it.
            ui().ClosePanel(screen.id);
            RunFrames(2);
        }
    }

    // The coin works at its top level: one level number, no price.
    LoadLanguage("");
    Engine::Screen::SetSize(1600, 900);
    const ObjectID coinWorks(3, CoinWorksUID);
    // The building's row leads to its upgrade table through lvUpgradeID, and that table lists the
    // upgrade types to be raised.
    const TDBuilding* const row = TDBuildingTable::GetData(CoinWorksUID, false);
    ASSERT_NE(row, nullptr);
    std::vector<int> types;
    TDBuildingUpgradeTable::GetUpgradeTypeData(row->lvUpgradeID(), types);
    // Each type is raised by its own maximum from the table, so the test keeps reaching the top
    // when the table's levels change.
    for (const int type : types)
        BuildingModule::S().AddUpgradeTypeLevel(
            coinWorks, static_cast<PropType>(type),
            TDBuildingUpgradeTable::GetUpgradeTypeMaxLevel(row->lvUpgradeID(), type));
    // The panel was closed in the loop above, so this opening starts from the raised levels.
    const AbstractPanel* const top = Open(UIID::GoldFactoryPanel);
    ASSERT_NE(top, nullptr);
    ExpectReadable(*top);
    Shoot("coinworks_top_en_16x9");
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

// Each multiplier of the wheel stands well inside the sector that pays it, as the wheel's code fixes the sectors,
// and every sector shows its multiplier on each side of the middle.
TEST_F(PackedYardScreensTest, TheWheelsMultipliersStandInTheMiddleOfTheirSectors)
{
    // The cast gives null both when the panel did not open and when it is of another type, so one
    // assertion covers both.
    auto* const wheel = dynamic_cast<RafflePanel*>(Open(UIID::RafflePanel));
    ASSERT_NE(wheel, nullptr);
    // Works in world space, as the pivot below does, so the two can be subtracted without a
    // camera.
    const auto middle = [](const Engine::Node& node) {
        const auto corners = node.GetComponent<Engine::RectTransform>()->worldCorners();
        return Engine::Vec2((corners[0] + corners[2]) * 0.5f);
    };
    const auto pointer = wheel->node().Find("Window/Body/Dial/Pointer")->GetComponent<Engine::RectTransform>();
    // The pointer turns about the middle of its base.
    const Engine::Vec2 pivot((pointer->worldCorners()[0] + pointer->worldCorners()[3]) * 0.5f);
    // Turning angle to the left, in degrees.
    const auto angleOf = [&](const Engine::Vec2& point) {
        // Swapping the usual arguments of atan2 and negating x puts zero straight up and makes the
        // left side positive. An offset of (-1, 1) gives 45 degrees, (1, 1) gives -45, and (0, 1)
        // gives 0.
        const Engine::Vec2 out = point - pivot;
        return glm::degrees(std::atan2(-out.x, out.y));
    };
    // How far, in degrees, each label must stand from the edge of its sector. A label at 30 has to
    // get the same count at 28, 30 and 32.
    constexpr float Margin = 2;
    // For each multiplier, the sides of the middle on which it appears. A set holds each side
    // once, so a size of 2 means both sides, however many labels there are.
    std::map<int, std::set<bool>> sides;
    for (const char* step : {"First", "Second", "Third", "Fourth"}) {
        const Engine::Node* const root = wheel->node().Find(std::string("Window/Body/Dial/") + step);
        ASSERT_NE(root, nullptr) << step;
        for (const Engine::Label* label : root->GetComponentsInChildren<Engine::Label>()) {
            ASSERT_TRUE(label->text().starts_with("x")) << label->text();
            // The check above ensures that the dropped character is the "x"; "x5" becomes 5.
            const int count = std::stoi(label->text().substr(1));
            const float angle = angleOf(middle(label->node()));
            SCOPED_TRACE(label->node().path() + " at " + std::to_string(angle));
            EXPECT_EQ(wheel->CountAt(angle), count);
            EXPECT_EQ(wheel->CountAt(angle - Margin), count);
            EXPECT_EQ(wheel->CountAt(angle + Margin), count);
            // True stands for the left side, following the sign chosen in angleOf; an angle of
            // exactly 0 counts as right.
            sides[count].insert(angle > 0);
        }
    }
    // Four different multipliers are expected, so two steps with the same number would fail here.
    ASSERT_EQ(sides.size(), 4u);
    // The largest sector is the narrow middle one, with one label above its tip.
    for (const auto& [count, shown] : sides) {
        // The map is ordered by its key, so its last entry is the highest multiplier, the one
        // excused from showing on both sides.
        if (count != sides.rbegin()->first) {
            EXPECT_EQ(shown.size(), 2u) << "x" << count << " shows on one side only";
        }
    }
    ExpectReadable(*wheel);
}

// A press on a label over the yard reaches the stick under it; only the labels' buttons take taps.
TEST_F(PackedYardScreensTest, OnlyTheButtonsOfTheWorldLabelsTakeTaps)
{
    // The panel is reached through its S(), which stays null until the panel is up, so the test
    // waits for that before it touches any label.
    ui().OpenPanel(UIID::WorldNormalUIPanel);
    ASSERT_TRUE(RunUntil([] { return WorldNormalUIPanel::S() != nullptr; }, 5));
    WorldNormalUIPanel& labels = *WorldNormalUIPanel::S();
    const ObjectID store(3, StoreUID);
    // One point for all the labels, ten units along z. They lie over each other on the screen,
    // which is why hits have to be told apart by their owner below.
    const Engine::Vec3 ahead(0, 0, 10);
    // One of each kind that must let taps through. No object 7-1 is created in this test; the
    // truck label is just shown under that id.
    std::vector<const WorldDescBase*> passive{
        labels.ShowStoreDesc(store, ahead, "ItemCash", 24, 40, 1),
        labels.ShowWorldDesc<CountDesc>(store, ahead, 1),
        labels.ShowWorldDesc<TruckDesc>(ObjectID(7, 1), ahead),
        labels.ShowWorldDesc<BuildingHeadUI>(store, ahead),
        labels.PopupItem(ahead, "ItemCash", 25, 1),
    };
    const WorldDescBase* const bubble = labels.ShowWorldDesc<UpgradeDesc>(store, ahead);
    ASSERT_NE(bubble, nullptr);
    // Labels need some frames to take their places before a ray is cast at their centres.
    RunFrames(3);

    // Casts at the centre of the label and counts the hits that belong to it. Hits on other things
    // at the same point are left out, so a label is not blamed for its neighbours.
    const auto hitsOf = [](const WorldDescBase& label) {
        const auto corners = label.node().GetComponent<Engine::RectTransform>()->worldCorners();
        const Engine::Vec2 point(UIRoot::S()->uiCamera()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f));
        std::vector<Engine::RaycastHit> hits;
        Engine::EventSystem::RaycastAll(point, hits);
        int own = 0;
        for (const Engine::RaycastHit& hit : hits) {
            // Climbs from the node that was hit to the root. The label can occur once at most on
            // that way, so each hit adds 0 or 1, and a hit on a nested child counts as the label's
            // own.
            for (const Engine::Node* node = hit.node.get(); node; node = node->parent())
                own += node == &label.node() ? 1 : 0;
        }
        return own;
    };
    for (const WorldDescBase* label : passive) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(hitsOf(*label), 0) << label->node().name();
    }
    // This is also the control for the zeros above: it shows that the same way of aiming does
    // reach a label that takes taps.
    EXPECT_GT(hitsOf(*bubble), 0);
}

// Popups rise on a canvas of their own, which draws over the labels, so that the labels' canvas is not rebuilt for
// them.
TEST_F(PackedYardScreensTest, PopupsRiseOnACanvasOfTheirOwn)
{
    ui().OpenPanel(UIID::WorldNormalUIPanel);
    ASSERT_TRUE(RunUntil([] { return WorldNormalUIPanel::S() != nullptr; }, 5));
    WorldNormalUIPanel& labels = *WorldNormalUIPanel::S();
    // A store label at the same point gives the popup something to be drawn over in the shot.
    labels.ShowStoreDesc(ObjectID(3, StoreUID), {0, 0, 10}, "ItemCash", 24, 40, 1);
    const PopupItem* const popup = labels.PopupItem({0, 0, 10}, "ItemCash", 25, 1);
    ASSERT_NE(popup, nullptr);
    // The popup is in motion, so some frames pass before it is shot and inspected.
    RunFrames(10);
    Shoot("popup_over_label");

    // The canvas is asked of the icon, a drawn part, since that tells where the popup's graphics
    // really go.
    const auto* icon = popup->node().Find("Root/Icon")->GetComponent<Engine::Graphic>();
    ASSERT_NE(icon, nullptr);
    const Engine::Canvas* own = icon->canvas();
    ASSERT_NE(own, nullptr);
    // Together these two checks fix the arrangement: the popup's canvas is a separate one, and the
    // labels' canvas is its direct parent. If the popup drew on the labels' canvas itself, the
    // first would fail; if another canvas stood between, the second would.
    EXPECT_NE(own, labels.node().GetComponent<Engine::Canvas>());
    EXPECT_EQ(own->parentCanvas(), labels.node().GetComponent<Engine::Canvas>());
    EXPECT_GE(icon->depth(), 0) << "drawn";
    EXPECT_TRUE(m_Log.errors().empty());
}

// The name over the coin works and its upgrade bubble hang from the same point of the building; neither covers the
// other.
TEST_F(PackedYardScreensTest, ABuildingsNameAndItsUpgradeBubbleDoNotOverlap)
{
    ui().OpenPanel(UIID::WorldNormalUIPanel);
    ASSERT_TRUE(RunUntil([] { return WorldNormalUIPanel::S() != nullptr; }, 5));
    WorldNormalUIPanel& labels = *WorldNormalUIPanel::S();
    const ObjectID works(3, CoinWorksUID);
    const Engine::Vec3 ahead(0, 0, 10);
    // Both labels get the same object and the same point, so whatever keeps them apart has to come
    // from their own layout.
    BuildingHeadUI* const head = labels.ShowWorldDesc<BuildingHeadUI>(works, ahead);
    UpgradeDesc* const bubble = labels.ShowWorldDesc<UpgradeDesc>(works, ahead);
    ASSERT_TRUE(head && bubble);
    // Both labels are filled before anything is measured, since their size and the parts they show
    // can depend on their content.
    head->SetInfo(works);
    bubble->Refresh(works, CoinWorksUID);
    RunSeconds(0.5);

    struct Box {
        Engine::Vec2 low;
        Engine::Vec2 high;
    };
    // Takes corner 0 as the low end and corner 2 as the high end, which holds as long as the
    // labels are neither turned nor mirrored.
    const auto boxOf = [](const Engine::Node& node) {
        const auto corners = node.GetComponent<Engine::RectTransform>()->worldCorners();
        return Box{Engine::Vec2(corners[0]), Engine::Vec2(corners[2])};
    };
    const Box bubbleBox = boxOf(bubble->node());
    // The parts are checked one by one, because a box around the whole head label could meet the
    // bubble where nothing is drawn.
    for (const char* part : {"Name", "Coins"}) {
        const Engine::Node* const shown = head->node().Find(part);
        ASSERT_TRUE(shown && shown->activeInHierarchy()) << part;
        const Box box = boxOf(*shown);
        // Two boxes are apart if a gap separates them on at least one axis, so one true term is
        // enough. Touching counts as apart: a name from y = 0 to 10 under a bubble from 10 to 30
        // passes.
        const bool apart = box.high.x <= bubbleBox.low.x || bubbleBox.high.x <= box.low.x ||
                           box.high.y <= bubbleBox.low.y || bubbleBox.high.y <= box.low.y;
        EXPECT_TRUE(apart) << part << " lies under the bubble";
    }
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

// Trucks wait at bays that stand about 225 canvas units apart on a 16:9 screen, each card beside its truck. A card
// with an order of two goods keeps both rows and its pay inside it, none over another, and stays lower than that gap,
// so that the cards of neighbouring bays keep apart.
TEST_F(PackedYardScreensTest, ATruckCardHoldsTwoGoodsAndItsPayWithinTheGapBetweenBays)
{
    ui().OpenPanel(UIID::WorldNormalUIPanel);
    ASSERT_TRUE(RunUntil([] { return WorldNormalUIPanel::S() != nullptr; }, 5));
    WorldNormalUIPanel& labels = *WorldNormalUIPanel::S();
    // The truck is created from the "Npc" class, which the fixture has registered. Unlike the
    // label test above, this one needs a real object, because the goods record hangs on it.
    const ObjectID truck = kernel().CreateObject(ObjectID(7, 1), "Npc", "truck", DruneEngine::VarList::empty(), {});
    // Three columns: an item id and two 32-bit integers. The rows below have to give their values
    // in this order and with these types.
    const DruneEngine::RecordPtr goods =
        kernel().AddRecord(truck, TruckModule::TRUCK_GOODS_REC,
                           {DruneEngine::VarType::String, DruneEngine::VarType::Int32, DruneEngine::VarType::Int32});
    ASSERT_TRUE(goods);
    // The larger numbers and the longer item id make this the wider of the two rows.
    goods->AddRow(DruneEngine::VarList{"ItemWoodBoard_01_02", 120, 150});
    goods->AddRow(DruneEngine::VarList{"ItemWoodBlock_03", 5, 17});
    TruckDesc* const card = labels.ShowWorldDesc<TruckDesc>(truck, Engine::Vec3(0, 0, 10));
    ASSERT_TRUE(card);
    // Refresh is given the truck itself, whose record holds the goods, while the pay comes in
    // separately through RefreshPrice. Both have to run before measuring, as the price and the two
    // rows are all checked.
    card->Refresh(truck);
    card->RefreshPrice("ItemCoins", 1250);

    struct Box {
        Engine::Vec2 low;
        Engine::Vec2 high;
        // Allows a part to stick out by up to half a unit, so that rounding does not fail the
        // test: with the card ending at 100, a part ending at 100.4 is held and one ending at
        // 100.6 is not.
        bool Holds(const Box& other) const
        {
            constexpr float Slack = 0.5f;
            return other.low.x >= low.x - Slack && other.low.y >= low.y - Slack && other.high.x <= high.x + Slack &&
                   other.high.y <= high.y + Slack;
        }
        // Here the slack works the other way: boxes meet when they overlap by more than half a
        // unit on both axes. A row ending at 40 and the next one starting at 39.7 do not meet; one
        // starting at 39 would.
        bool Meets(const Box& other) const
        {
            constexpr float Slack = 0.5f;
            return other.low.x < high.x - Slack && low.x < other.high.x - Slack && other.low.y < high.y - Slack &&
                   low.y < other.high.y - Slack;
        }
    };
    // In the card's own units, whatever the canvas scale.
    const auto* const cardRect = card->node().GetComponent<Engine::RectTransform>();
    // Turns the corners into the card's local space, so the limit of 200 below holds at both
    // screen sizes. Taking the minimum and maximum again keeps low below high even if the
    // conversion swaps the corners.
    const auto boxOf = [cardRect](const Engine::Node& node) {
        const auto corners = node.GetComponent<Engine::RectTransform>()->worldCorners();
        const Engine::Vec3 low = cardRect->node().InverseTransformPoint(corners[0]);
        const Engine::Vec3 high = cardRect->node().InverseTransformPoint(corners[2]);
        return Box{glm::min(Engine::Vec2(low), Engine::Vec2(high)), glm::max(Engine::Vec2(low), Engine::Vec2(high))};
    };
    // The card stays open while the screen changes, so it is also checked after a change of shape,
    // with half a second for the layout to settle.
    for (const auto& [width, height] : {std::pair{1600, 900}, std::pair{1440, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Engine::Screen::SetSize(width, height);
        RunSeconds(0.5);
        const Box whole = boxOf(card->node());
        // With bays about 225 units apart, a card lower than 200 leaves some 25 units between
        // neighbours.
        EXPECT_LT(whole.high.y - whole.low.y, 200);
        // Part 0 is the price and the rows follow as 1 and 2, which is how the failure messages
        // number them.
        std::vector<Box> parts{boxOf(*card->node().Find("Price"))};
        for (const Engine::Node& row : card->node().Find("Items")->children()) {
            if (row.activeInHierarchy())
                parts.push_back(boxOf(row));
        }
        // The price and two goods. A spare row left active or a missing one fails here, before the
        // pair checks could pass on the wrong set.
        ASSERT_EQ(parts.size(), 3u);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(whole.Holds(parts[i])) << "part " << i << " spills over the card";
            // Starting at i + 1 tests each pair once: 0 with 1, 0 with 2, and 1 with 2.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].Meets(parts[j])) << "parts " << i << " and " << j << " overlap";
        }
    }
    Shoot("truck_card");
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

} // namespace

namespace {

using Box = WorldNormalUIPanel::Box;

// Merges the boxes that AddShownBoxes finds under a node into one that encloses them all.
Box ShownBox(Engine::Node& node)
{
    std::vector<Box> boxes;
    WorldNormalUIPanel::AddShownBoxes(node, boxes);
    // Starts inside out, so the first box replaces both ends. If nothing is shown, the result
    // stays inside out, and merging it into another box with min and max changes nothing.
    Box all{Engine::Vec2(INFINITY), Engine::Vec2(-INFINITY)};
    for (const Box& box : boxes) {
        all.low = glm::min(all.low, box.low);
        all.high = glm::max(all.high, box.high);
    }
    return all;
}

} // namespace

// Toasts rise through the middle of the screen in every shape: over the yard with its HUD, the purse and the task
// card, and over the screens, none of whose titles they cross.
TEST_F(PackedYardScreensTest, ToastsRiseClearOfTheHudAndOfEveryTitle)
{
    DataBaseModule::S().AddCurrency("ItemCash", 800, "Test");
    const ObjectID store(3, StoreUID);
    ui().OpenPanel(UIID::MainPanel);
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel(UIID::MainPanel) != nullptr; }, 5));
    RunSeconds(0.5);
    // The reference is used at all three sizes, so the HUD panel has to stay open for the whole
    // test.
    Engine::Node& hud = ui().FindPanel(UIID::MainPanel)->node();
    ASSERT_NE(hud.Find("Hud/PageRoot/CurrencyPage"), nullptr);
    const std::vector<std::pair<UIID, Args>> screens{{UIID::BuildingUpgradePanel, {Arg(store)}},
                                                     {UIID::StarUpgradePanel, {Arg(store)}},
                                                     {UIID::RolePanel, {}},
                                                     {UIID::GoldFactoryPanel, {}},
                                                     {UIID::RafflePanel, {}}};
    for (const auto& [width, height] : {std::pair{1440, 1080}, std::pair{1600, 900}, std::pair{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Engine::Screen::SetSize(width, height);
        RunFrames();
        // What the toasts must keep clear of: the HUD's shown parts (a task card's place among them) and the titles.
        std::vector<Box> keepClear;
        // Collected afresh for each size, since the HUD and the titles move with the shape of the
        // screen.
        WorldNormalUIPanel::AddShownBoxes(hud, keepClear);
        // The whole rectangle of the task root is added directly, so its place is kept clear even
        // when no task card is drawn there.
        if (const auto* task = hud.Find("Hud/TaskRoot")->GetComponent<Engine::RectTransform>()) {
            const auto corners = task->worldCorners();
            keepClear.push_back({Engine::Vec2(corners[0]), Engine::Vec2(corners[2])});
        }
        // Each screen is opened just long enough to note where its title lies. The toasts fly
        // later, with these screens closed, and are compared with the remembered boxes.
        for (const auto& [id, args] : screens) {
            const AbstractPanel* const panel = Open(id, args);
            ASSERT_NE(panel, nullptr);
            // All five screens have to keep their title at this path; the message names the one
            // that does not.
            Engine::Node* const title = panel->node().Find("Window/Header");
            ASSERT_NE(title, nullptr) << UIIDName(id);
            keepClear.push_back(ShownBox(*title));
            ui().ClosePanel(id);
            RunFrames(2);
        }

        // Two kinds of toast, a plain message and an item with an amount, so both layouts are
        // measured on the same flight.
        FloatMessage::S().ShowMsg("Not enough cash");
        FloatMessage::S().ShowGetItem("Reward", "ItemCoins", 1500);
        ASSERT_TRUE(RunUntil([] { return ui().FindPanel(UIID::FloatMessagePanel) != nullptr; }, 5));
        const auto* toasts = ui().FindPanel(UIID::FloatMessagePanel);
        // Grows to enclose each toast box seen, and starts inside out so that the check after the
        // loop can tell whether there was one.
        Box flight{Engine::Vec2(INFINITY), Engine::Vec2(-INFINITY)};
        // Over their whole flight: from where they start to where they fade.
        for (double waited = 0; waited < 2.5; waited += 0.1) {
            for (Engine::Node& cell : toasts->node().Find("Flight")->children()) {
                // Inactive cells are not on the screen, so where they rest does not matter.
                if (!cell.activeInHierarchy())
                    continue;
                const Box box = ShownBox(cell);
                flight.low = glm::min(flight.low, box.low);
                flight.high = glm::max(flight.high, box.high);
                for (const Box& other : keepClear)
                    EXPECT_FALSE(box.Overlaps(other)) << "a toast at " << box.low.y << " to " << box.high.y
                                                      << " crosses " << other.low.y << " to " << other.high.y;
            }
            RunSeconds(0.1);
        }
        // Without a toast the loop above would pass with nothing compared. In that case low is
        // still plus infinity and high minus infinity, so this comparison is false and the test
        // fails.
        EXPECT_LT(flight.low.y, flight.high.y) << "no toast was seen";
    }
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

// A label that the HUD would cover fades until it is clear again, and every label fades under a message box.
TEST_F(PackedYardScreensTest, WorldLabelsFadeUnderTheHudAndUnderADimmingBox)
{
    ui().OpenPanel(UIID::MainPanel);
    ui().OpenPanel(UIID::WorldNormalUIPanel);
    // Both panels have to be up, as the fading depends on where the labels and the HUD's parts lie
    // relative to each other.
    ASSERT_TRUE(RunUntil([] { return WorldNormalUIPanel::S() && ui().FindPanel(UIID::MainPanel); }, 5));
    RunSeconds(0.5);
    WorldNormalUIPanel& labels = *WorldNormalUIPanel::S();
    StoreDesc* const desc = labels.ShowStoreDesc(ObjectID(3, StoreUID), {0, 0, 10}, "ItemCash", 24, 40, 1);
    ASSERT_NE(desc, nullptr);
    // The panel looks at its labels every few frames.
    constexpr int Frames = 6;
    RunFrames(Frames);
    // A label without a CanvasGroup counts as visible. Alpha has to be exactly 0, so a label still
    // on its way out is not yet faded.
    const auto faded = [&] {
        const auto* group = desc->node().GetComponent<Engine::CanvasGroup>();
        return group && group->alpha() == 0;
    };
    // The starting state has to be clear; otherwise the fade below would prove nothing.
    ASSERT_FALSE(faded());

    // Onto the first cell of the purse.
    Engine::Node& cell = *ui().FindPanel(UIID::MainPanel)->node().Find("Hud/PageRoot/CurrencyPage/Cells/Cell");
    const Engine::Vec3 from = desc->node().GetComponent<Engine::RectTransform>()->worldCorners()[0];
    const Engine::Vec3 to = cell.GetComponent<Engine::RectTransform>()->worldCorners()[0];
    const Engine::Node& parent = *desc->node().parent();
    // Both corners are taken into the parent's space before they are subtracted, so the difference
    // is in the units of the offset. With the label's corner at (10, 20) and the cell's at (-290,
    // 220), the offset grows by (-300, 200) and the two corners coincide.
    const Engine::Vec3 local = parent.InverseTransformPoint(to) - parent.InverseTransformPoint(from);
    desc->SetUIOffset(desc->uiOffset() + Engine::Vec3(local.x, local.y, 0));
    RunFrames(Frames);
    EXPECT_TRUE(faded());
    // A label nobody can see must not catch taps meant for the HUD either.
    EXPECT_FALSE(desc->node().GetComponent<Engine::CanvasGroup>()->blocksRaycasts());
    // Sets the offset outright instead of adding to it, which takes the label away from the purse
    // and back near its own point.
    desc->SetUIOffset({40, 40, 0});
    RunFrames(Frames);
    EXPECT_FALSE(faded());

    // Looks at the group on the panel itself, not on one label: under a box all the labels fade
    // together. A panel without a group counts as shown.
    const auto panelShown = [&] {
        const auto* group = labels.node().GetComponent<Engine::CanvasGroup>();
        return !group || group->alpha() == 1;
    };
    EXPECT_TRUE(panelShown());
    ui().OpenTopPanel(UIID::AdsMsgBoxPanel);
    ASSERT_TRUE(RunUntil([] { return ui().FindPanel(UIID::AdsMsgBoxPanel) != nullptr; }, 5));
    RunFrames(2);
    EXPECT_FALSE(panelShown());
    // The fade has to be undone once the box is gone, so the state is checked again after closing
    // it.
    ui().ClosePanel(UIID::AdsMsgBoxPanel);
    RunFrames(2);
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

// A building's name hangs bare over the yard, so only its text counts against the HUD, not the width its label allows;
// a store's count lies on its pill, which counts whole.
TEST_F(PackedYardScreensTest, ABareNameCountsAsItsTextAndACountOnAPillAsThePill)
{
    ui().OpenPanel(UIID::WorldNormalUIPanel);
    ASSERT_TRUE(RunUntil([] { return WorldNormalUIPanel::S() != nullptr; }, 5));
    WorldNormalUIPanel& labels = *WorldNormalUIPanel::S();
    const ObjectID works(3, CoinWorksUID);
    BuildingHeadUI* const head = labels.ShowWorldDesc<BuildingHeadUI>(works, {0, 0, 10});
    ASSERT_NE(head, nullptr);
    // The name comes from the building's data, so the label has to be given its building before
    // the text can be measured.
    head->SetInfo(works);
    StoreDesc* const store = labels.ShowStoreDesc(ObjectID(3, StoreUID), {0, 0, 10}, "ItemCash", 24, 40, 1);
    ASSERT_NE(store, nullptr);
    RunFrames(3);

    Engine::Node& name = *head->node().Find("Name");
    // With an empty text there would be no extent to compare with the label's width.
    ASSERT_FALSE(name.GetComponent<Engine::Label>()->text().empty());
    WorldNormalUIPanel::TextExtents texts;
    std::vector<Box> boxes;
    // With text extents passed in, the name is measured by its text. One box is expected, since
    // the node holds nothing but that label.
    WorldNormalUIPanel::AddShownBoxes(name, boxes, &texts);
    ASSERT_EQ(boxes.size(), 1u);
    const auto corners = name.GetComponent<Engine::RectTransform>()->worldCorners();
    const Box whole{Engine::Vec2(corners[0]), Engine::Vec2(corners[2])};
    // The text has to be clearly narrower than its label: in a label 200 wide, it must take up
    // less than 160. A box that merely repeated the label's rectangle would fail.
    EXPECT_LT(boxes[0].high.x - boxes[0].low.x, (whole.high.x - whole.low.x) * 0.8f);
    // The text is centred in its label, so both middles agree; together with the smaller width,
    // this means the box shrank evenly from both sides.
    EXPECT_NEAR((boxes[0].low.x + boxes[0].high.x) / 2, (whole.low.x + whole.high.x) / 2, 0.01f);
    EXPECT_GT(boxes[0].low.x, whole.low.x);

    // Emptied first, so that the count below covers the store's label alone.
    boxes.clear();
    WorldNormalUIPanel::AddShownBoxes(store->node(), boxes, &texts);
    EXPECT_EQ(boxes.size(), 2u) << "the pill and the icon; the count on the pill does not count again";
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}
