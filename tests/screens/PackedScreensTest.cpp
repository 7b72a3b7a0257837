/*
 * Drives the engineer and pub panels with frames and taps, then checks node rectangles, label
 * texts and visibility in them. The fixture's constructor prepares one small world for each test:
 * classes, tables, modules, a player and two buildings. A test changes state through the modules
 * or the kernel, brings a panel up with Open, and looks its nodes up with Part. Sizes and tap
 * points go through the UI camera, so they are in screen pixels. The object ids, the table rows
 * and the panels' arguments share the building uids, so these have to match the loaded tables.
 */
#include "engine/canvas/Controls.h"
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
#include "logic/PubModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "logic/YardBridgeModule.h"
#include "screens/FeatureScreens.h"
#include "screens/Registration.h"
#include "screens/support/PackedScreensWorld.h"
#include "shell/ObjectPropModule.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"
#include "tables/game/TDRoleUpgrade.h"
#include "ui/UIModule.h"
#include "ui/UIRoot.h"

#include <cstdlib>
#include <filesystem>

using namespace Brell;
using DruneEngine::ObjectID;

namespace {

// The engineer and pub screens as the game packs them, over the game's own tables and modules.
class PackedScreensTest : public Testing::PackedScreensWorld {
protected:
    // Each uid is used both as the second half of a building's ObjectID and, as text, as the third
    // argument of CreateObject.
    static constexpr int PubUID = 60;
    // A block factory, which takes engineers of type 2.
    static constexpr int FactoryUID = 30;

    // The steps run in order: classes, tables, modules, then objects. The player and the buildings
    // are created by class name, so their classes have to be known by then, and the modules are
    // already started when the objects appear.
    PackedScreensTest()
    {
        // Pairs of a class and its parent, with an empty parent for a root. Each parent stands
        // before the classes built on it, and a new entry should keep that order.
        AddClasses({{"player", ""},
                    {"MainPlayer", "player"},
                    {"Building", ""},
                    {"StaticBuilding", "Building"},
                    {"Deliciousness", "StaticBuilding"},
                    {"Factory", "StaticBuilding"},
                    {"Npc", ""},
                    {"EngineerNpc", "Npc"}});
        LoadPackedTables({{TDItemTable::metaData(), "item"},
                          {TDPropTable::metaData(), "prop"},
                          {TDConstTable::metaData(), "const"},
                          {TDBuildingTable::metaData(), "building"},
                          {TDBuildingUpgradeTable::metaData(), "building_upgrade"},
                          {TDBuildingPubTable::metaData(), "building_pub"},
                          {TDRoleTable::metaData(), "role"},
                          {TDRoleUpgradeTable::metaData(), "role_upgrade"},
                          {TDRoleSpecialEffectTable::metaData(), "role_special_effect"}});
        // These two are kept in members because the tests call them directly to hand out chips and
        // to assign engineers.
        m_Role = Make<RoleModule>();
        m_Engineer = Make<EngineerModule>();
        StartUIModules({Make<ObjectPropModule>(), &DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S(),
                        Make<YardBridgeModule>(), m_Role, m_Engineer, Make<PubModule>()});
        const ObjectID player(1, 1);
        kernel().CreateObject(player, "MainPlayer", "MainPlayer_001", DruneEngine::VarList::empty(), {});
        kernel().PlaceTo(player, 0, 0, 0, 0);
        // Creates building 3-60 from "Deliciousness" and building 3-30 from "Factory". Both
        // scripts have to be in the class list above.
        for (const auto& [uid, script] : {std::pair{PubUID, "Deliciousness"}, std::pair{FactoryUID, "Factory"}}) {
            const ObjectID building(3, static_cast<std::uint32_t>(uid));
            kernel().CreateObject(building, script, std::to_string(uid), DruneEngine::VarList::empty(), {});
            kernel().PlaceTo(building, 0, 0, 0, 0);
        }
    }

    // Opens a panel and polls for it, since it need not be there when OpenPanel returns. If the
    // limit of 5 runs out, the result is whatever the last poll found, null when there is no such
    // panel, so callers assert on it before use.
    static AbstractPanel* Open(UIID id, Args args = {})
    {
        ui().OpenPanel(id, std::move(args));
        AbstractPanel* panel = nullptr;
        // The lambda stores the panel on each poll, and the null check has to come before node()
        // is called.
        RunUntil([&] { return (panel = ui().FindPanel(id)) != nullptr && panel->node().activeInHierarchy(); }, 5);
        RunFrames(2);
        return panel;
    }

    // The node at the end of this path anywhere in the panel, as content names it.
    static const Engine::Node* Part(const Engine::Node& root, std::string_view path)
    {
        // A match below the current node wins; otherwise the children are searched depth first,
        // and the first hit in child order is returned. A path such as "Pieces/Bar/Fill" therefore
        // works however deep its first node lies, but a path that occurs twice yields just the
        // first one. Null means that no branch has it.
        if (const Engine::Node* direct = root.Find(path))
            return direct;
        for (const Engine::Node& child : root.children()) {
            if (const Engine::Node* found = Part(child, path))
                return found;
        }
        return nullptr;
    }
    static std::string Text(const AbstractPanel& panel, std::string_view path)
    {
        // A missing node or label gives a marker text holding the path instead of a null access,
        // so a failed comparison names what was not found.
        const Engine::Node* const node = Part(panel.node(), path);
        const Engine::Label* const label = node ? node->GetComponent<Engine::Label>() : nullptr;
        return label ? label->text() : "<no label " + std::string(path) + ">";
    }

    // Taps the middle of the node's rectangle, wherever its pivot lies.
    static void TapOn(const Engine::Node& node)
    {
        const Engine::Camera* const camera = UIRoot::S() ? UIRoot::S()->uiCamera() : nullptr;
        const auto* const rect = node.GetComponent<Engine::RectTransform>();
        // A failed assertion leaves this helper but not the calling test, which goes on without
        // the tap.
        ASSERT_TRUE(camera && rect);
        // Corners 0 and 2 are diagonal opposites, so their mean is the centre: (100, 40) and (300,
        // 100) give (200, 70). The node's own position would be its pivot, which may lie on an
        // edge.
        const std::array<Engine::Vec3, 4> corners = rect->worldCorners();
        Tap(Engine::Vec2(camera->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f)));
    }

    RoleModule* m_Role = nullptr;
    EngineerModule* m_Engineer = nullptr;
};

// A full bar leaves as much of its back showing at its end as above it.
TEST_F(PackedScreensTest, FullBarsEndInsideTheirBacks)
{
    // Chips for every engineer in the table, so that the upgrade bar and the bars on the cards are
    // full; the gaps measured below mean nothing for a part-filled bar.
    const std::vector<std::string>* const engineers = TDRoleTable::GetConfigDataByType(RoleType::Engineer);
    ASSERT_TRUE(engineers && !engineers->empty());
    for (const std::string& id : *engineers)
        m_Role->AddChipNum(id, 500);
    // The recruits the first pub level needs.
    kernel().SetInt(ObjectID(3, PubUID), "PubValidRecruitCount", 5);
    // Compares the gaps between fill and back, in pixels. With a back from (0, 0) to (200, 20) and
    // a fill from (3, 3) to (197, 17), the right and top gaps are both 3 and the check passes; a
    // fill reaching x = 200 would leave 0 against 3 and fail. On the left the gap may be larger
    // than the one below, but not smaller by more than a pixel.
    const auto expectFull = [](const Engine::Node* fill) {
        ASSERT_TRUE(fill && fill->parent());
        const auto pixels = [](const Engine::Node& node) {
            const auto corners = node.GetComponent<Engine::RectTransform>()->worldCorners();
            const Engine::Camera& camera = *UIRoot::S()->uiCamera();
            return std::pair{Engine::Vec2(camera.WorldToScreenPoint(corners[0])),
                             Engine::Vec2(camera.WorldToScreenPoint(corners[2]))};
        };
        const auto [fillMin, fillMax] = pixels(*fill);
        const auto [backMin, backMax] = pixels(*fill->parent());
        EXPECT_NEAR(backMax.x - fillMax.x, backMax.y - fillMax.y, 1) << fill->parent()->name();
        EXPECT_GE(fillMin.x - backMin.x, fillMin.y - backMin.y - 1) << fill->parent()->name();
    };

    const AbstractPanel* const upgrade = Open(UIID::EngineerUpgradePanel, {Arg(engineers->front())});
    ASSERT_NE(upgrade, nullptr);
    expectFull(Part(upgrade->node(), "Pieces/Bar/Fill"));
    ui().ClosePanel(UIID::EngineerUpgradePanel);

    const AbstractPanel* const recruit = Open(UIID::RecruitPanel);
    ASSERT_NE(recruit, nullptr);
    expectFull(Part(recruit->node(), "Top/Bar/Fill"));
    for (const Engine::Node& card : Part(recruit->node(), "Cards")->children()) {
        // Inactive cards are skipped, so the check covers just the cards on show.
        if (card.activeSelf())
            expectFull(card.Find("Progress/Fill"));
    }
}

// What the first hire of a new pub costs, as the shipped table says.
ItemGroup FirstHirePrice()
{
    // The price with no hires made yet at pub level 1. Without that row an empty group comes back,
    // which the tests then meet as a mismatch and not as a crash.
    const TDBuildingPub* const first = TDBuildingPubTable::GetDataByPubLv(1);
    return first ? first->GetRecruitCost(0) : ItemGroup{};
}

TEST_F(PackedScreensTest, WhileADrawRunsThePubButtonTakesNoTapsAndComesBackAfterIt)
{
    DataBaseModule::S().AddCurrency("ItemCoins", 5000, "Test");
    const AbstractPanel* const recruit = Open(UIID::RecruitPanel);
    ASSERT_NE(recruit, nullptr);
    const Engine::Node* const hire = Part(recruit->node(), "Recruit");
    const Engine::Node* const pubButton = Part(recruit->node(), "PubUp");
    ASSERT_TRUE(hire && pubButton);

    const ItemGroup price = FirstHirePrice();
    // The balance check below reads this one currency, so a price in another would make it
    // meaningless.
    ASSERT_EQ(price.itemID, "ItemCoins");
    TapOn(*hire);
    RunFrames(2);
    // Proves that the tap landed and the hire was paid for: at a price of 200, the balance would
    // be 4800. Without this, the next step might tap the pub button with no draw running.
    ASSERT_EQ(DataBaseModule::S().GetCurrencyCount("ItemCoins"), 5000 - price.count);
    TapOn(*pubButton);
    RunFrames(2);
    EXPECT_EQ(ui().FindPanel(UIID::PubUpgradePanel), nullptr);

    // Time for the draw to end. The same tap at the same place then has to open the panel, which
    // shows that the earlier one was refused and did not simply miss.
    RunSeconds(3);
    TapOn(*pubButton);
    EXPECT_TRUE(RunUntil([] { return ui().FindPanel(UIID::PubUpgradePanel) != nullptr; }, 2));
}

TEST_F(PackedScreensTest, TheEngineerAndPubScreensAreDrawnInThreeLanguagesAndShapes)
{
    // Four engineers get chips, which is the "4" that the crew screen's owned count is checked
    // against below.
    for (std::string_view id : {"Engineer_001", "Engineer_002", "Engineer_007", "Engineer_010"})
        m_Role->AddChipNum(id, 3);
    m_Engineer->AssignEngineerToBuilding(FactoryUID, "Engineer_007");
    DataBaseModule::S().AddCurrency("ItemCoins", 5000, "Test");

    struct Shot {
        std::string language;
        int width;
        int height;
        std::string name;
    };
    // Seven combinations of language and shape, each with four panels, give 28 shots, named like
    // "recruit_de_4x3".
    for (const Shot& shot :
         {Shot{"", 1600, 900, "en_16x9"}, Shot{"de", 1440, 1080, "de_4x3"}, Shot{"de", 2520, 1080, "de_21x9"},
          Shot{"ja", 1440, 1080, "ja_4x3"}, Shot{"ja", 2520, 1080, "ja_21x9"}, Shot{"zh", 1440, 1080, "zh_4x3"},
          Shot{"zh", 2520, 1080, "zh_21x9"}}) {
        SCOPED_TRACE(shot.name);
        // Language and size are set before the panels open, so each panel is built under the new
        // settings.
        LoadLanguage(shot.language);
        Engine::Screen::SetSize(shot.width, shot.height);
        RunFrames();

        const AbstractPanel* const recruit = Open(UIID::RecruitPanel);
        ASSERT_NE(recruit, nullptr);
        EXPECT_EQ(Text(*recruit, "Recruit/Price/Amount"), std::to_string(FirstHirePrice().count));
        ExpectReadable(*recruit);
        RunSeconds(1);
        Shoot("recruit_" + shot.name);
        ui().ClosePanel(UIID::RecruitPanel);

        const AbstractPanel* const pub = Open(UIID::PubUpgradePanel);
        ASSERT_NE(pub, nullptr);
        EXPECT_EQ(Text(*pub, "Price/Current"), std::to_string(FirstHirePrice().count));
        ExpectReadable(*pub);
        Shoot("pub_" + shot.name);
        ui().ClosePanel(UIID::PubUpgradePanel);

        const AbstractPanel* const crew = Open(UIID::EngineerPanel);
        ASSERT_NE(crew, nullptr);
        EXPECT_EQ(Text(*crew, "Owned/Header/Count/Value"), "4");
        ExpectReadable(*crew);
        Shoot("engineers_" + shot.name);
        ui().ClosePanel(UIID::EngineerPanel);

        const AbstractPanel* const choice = Open(UIID::EngineerSelectPanel, {Arg(std::int32_t{FactoryUID})});
        ASSERT_NE(choice, nullptr);
        ExpectReadable(*choice);
        Shoot("choice_" + shot.name);
        ui().ClosePanel(UIID::EngineerSelectPanel);
        RunFrames(2);
    }
    // The log is checked once for all the passes. GoogleTest evaluates the streamed message just
    // on failure, so front() is not called on an empty list.
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

} // namespace

namespace {

// The choice screen hides what belongs to no one: the hint while candidates are listed, the effect rows of a
// recalled engineer.
TEST_F(PackedScreensTest, TheChoiceScreenShowsOnlyWhatIsThere)
{
    // The factory's row tells which engineer type it takes, so the test follows the table instead
    // of naming an engineer.
    const TDBuilding* const factory = TDBuildingTable::GetData(FactoryUID, false);
    ASSERT_NE(factory, nullptr);
    std::string candidate;
    for (const std::string& id : *TDRoleTable::GetConfigDataByType(RoleType::Engineer)) {
        const TDRole* const role = TDRoleTable::GetData(id, false);
        // There is no break, so the last matching engineer is the one used; any match would serve.
        if (role && role->managerType() == factory->limitEngineerTyps())
            candidate = id;
    }
    ASSERT_FALSE(candidate.empty());
    // A node that does not exist counts as not shown, the same as a hidden one.
    const auto shown = [](const AbstractPanel& panel, std::string_view path) {
        const Engine::Node* const node = Part(panel.node(), path);
        return node && node->activeInHierarchy();
    };

    // The panel stays open through all the steps below, so the later checks also cover how it
    // refreshes when the role and engineer modules change.
    const AbstractPanel* const choice = Open(UIID::EngineerSelectPanel, {Arg(std::int32_t{FactoryUID})});
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(shown(*choice, "List/None"));
    EXPECT_FALSE(shown(*choice, "List/Content/Cell"));
    EXPECT_TRUE(shown(*choice, "Working/Empty"));
    EXPECT_FALSE(shown(*choice, "Props/Prop"));
    Shoot("choice_nobody");

    m_Role->AddChipNum(candidate, 3);
    RunFrames(2);
    EXPECT_TRUE(shown(*choice, "List/Content/Cell"));
    EXPECT_FALSE(shown(*choice, "List/None"));

    // Assigning the sole candidate empties the list, so the hint returns while the effect row of
    // the working engineer appears.
    m_Engineer->AssignEngineerToBuilding(FactoryUID, candidate);
    RunFrames(2);
    EXPECT_TRUE(shown(*choice, "Working/Reign/Props/Prop"));
    EXPECT_TRUE(shown(*choice, "List/None"));

    // After the recall the engineer is a candidate again, so the hint goes, and the effect rows
    // filled a moment ago have to be hidden.
    m_Engineer->AssignEngineerToBuilding(FactoryUID, "");
    RunFrames(2);
    EXPECT_TRUE(shown(*choice, "Working/Empty"));
    EXPECT_FALSE(shown(*choice, "Props/Prop"));
    EXPECT_FALSE(shown(*choice, "Props/Prop2"));
    EXPECT_FALSE(shown(*choice, "List/None"));
    Shoot("choice_recalled");
    EXPECT_TRUE(m_Log.errors().empty()) << m_Log.errors().front();
}

} // namespace
