/*
 * Builds a running game around the engineer upgrade panel and gives tests short calls to drive and
 * read it. The constructor registers the screens, loads table rows and writes a UI bundle before
 * it starts the modules, since the panel and the rules draw on that data. Tests then act through
 * GiveCoins, GivePieces and Open, and can compare what the panel shows (Text, Shown, BarWidth)
 * with what the modules hold (Coins, UsablePieces, Step). The calls that read nodes look under the
 * open panel, so Open has to come before them.
 */
#include "screens/support/EngineerUpgradeWorld.h"
#include "screens/support/CurrencyBridge.h"

#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "screens/FeatureScreens.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/support/LoadRows.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"

#include <gtest/gtest.h>

namespace Testing {

using namespace Brell;
using Engine::Data;

namespace {

// The small numbers given to the fields are indexes into the returned list, and the parent numbers
// of the nodes use the same count. PanelNodes supplies nodes 0 and 1, so Close, the first one
// pushed, is 2. A node inserted in the middle shifts all later ones: with a new node before Cost,
// m_BuyCostText, 6, would point at the newcomer. m_SlideMaxLength is no index but a length, and
// has to equal BarLength.
std::vector<TemplateNode> PanelTemplate()
{
    std::vector<TemplateNode> nodes = PanelNodes("EngineerUpgradePanel", "EngineerUpgradePanel",
                                                 {{"m_CloseBtn", 2},
                                                  {"m_PaintIcon", 3},
                                                  {"m_UpgradeBtn", 4},
                                                  {"m_BuyCostIcon", 5},
                                                  {"m_BuyCostText", 6},
                                                  {"m_CannotUpgradeFlag", 7},
                                                  {"m_GoToBtn", 8},
                                                  {"m_EngineerIconRoot", 9},
                                                  {"m_EngineerName", 10},
                                                  {"m_NameLine", 11},
                                                  {"m_EngineerType", 12},
                                                  {"m_EngineerTypeName", 13},
                                                  {"m_LvContent", 14},
                                                  {"m_OwnCountSlider", 16},
                                                  {"m_SlideMaxLength", 400},
                                                  {"m_OwnCountTxt", 17},
                                                  {"m_PropRoot", 18},
                                                  {"m_PropCell", 19},
                                                  {"m_SpecialPropRoot", 25},
                                                  {"m_SpecialPropDes", 26},
                                                  {"m_ActiveSpecialPropFlag", 27},
                                                  {"m_UnActiveSpecialpropFlag", 28},
                                                  {"m_ActiveSpecialPropColor", Data::List{0, 1, 0, 1}},
                                                  {"m_UnActiveSpecialPropColor", Data::List{0.5, 0.5, 0.5, 1}}});
    nodes.push_back(ButtonNode("Close", 0, {800, 450}));                                      // 2
    nodes.push_back({"Paint", 0, {RectAt({-600, 200}, {300, 300}), ComponentData("Image")}}); // 3
    nodes.push_back({"Upgrade",
                     0,
                     {RectAt({200, -400}, {300, 120}), ComponentData("Image"), ComponentData("HitArea"),
                      ComponentData("Button")}});                                            // 4
    // Parent 4 is the upgrade button, so the price and the Short flag go out of sight with it:
    // Shown("Upgrade/Cost") is false while the button is inactive.
    nodes.push_back({"CostIcon", 4, {RectAt({-100, 0}, {60, 60}), ComponentData("Image")}}); // 5
    nodes.push_back({"Cost", 4, {RectAt({50, 0}, {150, 60}), ComponentData("Label")}});      // 6
    nodes.push_back({"Short", 4, {RectAt({120, 50}, {30, 30})}});                            // 7
    nodes.push_back(ButtonNode("GoTo", 0, {-200, -400}, {300, 120}));                        // 8
    nodes.push_back({"Card", 0, {RectAt({-600, -150}, {200, 240})}});                        // 9
    nodes.push_back({"Name", 0, {RectAt({0, 450}, {600, 60}), ComponentData("Label")}});     // 10
    nodes.push_back({"NameLine", 0, {RectAt({0, 410}, {600, 10}), ComponentData("Image")}}); // 11
    nodes.push_back({"Type", 0, {RectAt({-300, 340}, {60, 60}), ComponentData("Image")}});   // 12
    nodes.push_back({"TypeName", 0, {RectAt({0, 340}, {400, 60}), ComponentData("Label")}}); // 13
    nodes.push_back({"Lv", 0, {RectAt({300, 340}, {100, 60}), ComponentData("Label")}});     // 14
    nodes.push_back({"Pieces", 0, {RectAt({0, 260}, {400, 40})}});                           // 15
    // Anchored and pivoted at the left edge, so a change of width moves only the right end, and
    // stretched to the height of Pieces. It starts 100 wide, neither empty nor the full 400, so a
    // test of BarWidth can tell a bar the panel has set to either end from an untouched one.
    nodes.push_back({"Fill",
                     15,
                     {ComponentData("RectTransform", {{"anchorMin", Data::List{0, 0}},
                                                      {"anchorMax", Data::List{0, 1}},
                                                      {"pivot", Data::List{0, 0.5}},
                                                      {"sizeDelta", Data::List{100, 0}}})}});           // 16
    nodes.push_back({"Count", 0, {RectAt({0, 210}, {300, 50}), ComponentData("Label")}});               // 17
    nodes.push_back({"Props", 0, {RectAt({0, 50}, {800, 200}), ComponentData("VerticalLayoutGroup")}}); // 18
    // The row that m_PropCell points to; nodes 20 to 24 are its parts and have to stay its
    // children, so that a copy of the row carries its own icon, title, values and arrow.
    nodes.push_back({"Prop", 18, {RectAt({0, 0}, {800, 60})}});                                         // 19
    nodes.push_back({"PropIcon", 19, {RectAt({-300, 0}, {50, 50}), ComponentData("Image")}});           // 20
    nodes.push_back({"PropTitle", 19, {RectAt({-150, 0}, {200, 50}), ComponentData("Label")}});         // 21
    nodes.push_back({"CusValue", 19, {RectAt({50, 0}, {100, 50}), ComponentData("Label")}});            // 22
    nodes.push_back({"NewValue", 19, {RectAt({250, 0}, {100, 50}), ComponentData("Label")}});           // 23
    nodes.push_back({"Arrow", 19, {RectAt({150, 0}, {50, 50})}});                                       // 24
    nodes.push_back({"Special", 0, {RectAt({0, -200}, {800, 120})}});                                   // 25
    nodes.push_back({"Des", 25, {RectAt({0, 0}, {700, 100}), ComponentData("Label")}});                 // 26
    // Active and Inactive lie on the same spot, so only their active state tells them apart; check
    // both with Shown.
    nodes.push_back({"Active", 25, {RectAt({380, 0}, {40, 40})}});                                      // 27
    nodes.push_back({"Inactive", 25, {RectAt({380, 0}, {40, 40})}});                                    // 28
    return nodes;
}

// A single root node with no parent (-1). The constructor uses this template twice, for the bundle
// and for the resource manager, so both hold the same card.
std::vector<TemplateNode> CardTemplate()
{
    return {{"EngineerIcon", -1, {RectAt({0, 0}, {200, 240}), ComponentData("EngineerIcon")}}};
}

} // namespace

EngineerUpgradeWorld::EngineerUpgradeWorld()
{
    RegisterFeatureScreens(Engine::Runtime::registry());
    RegisterProbes();
    ResetProbe();
    // The rows hang together by ids: UpgradeGroupId 40 picks the three upgrade rows below,
    // EffectGroupID 60 the two effect rows, and prop 1003 in their Props leads to the one prop
    // row. Change an id on both sides or the engineer loses its steps or its effect.
    LoadRows(
        TDRoleTable::metaData(),
        {"ConfigID", "Type", "RoleName", "RolePic", "ManagerType", "ManagerQuality", "UpgradeGroupId", "EffectGroupID"},
        {{std::string(EngineerID), 7, "Name_A", "Pic_A", 1, 3, 40, 60}});
    // A row holds the price of leaving its step, so the top step has cost 0 and no currency. The
    // fraction in 100.9 matters: the price counts as 100 coins, which rounding would turn into
    // 101.
    LoadRows(TDRoleUpgradeTable::metaData(),
             {"UID", "GroupID", "Step", "Level", "CostChip", "Props", "CostMoney", "CostMoneyValue"},
             {{4001, 40, 1, 1, 5, "1003,2", "ItemCoins", 100.9f},
              {4002, 40, 2, 2, 10, "1003,3", "ItemCoins", 300.0f},
              {4003, 40, 3, 3, 0, "1003,5", "", 0.0f}});
    // Level 2 has no row on purpose of the level gap: the effect of level 1, value 1, is followed
    // directly by that of level 3, value 4. BuildingId is a text column, hence the conversion of
    // WorkplaceUID.
    LoadRows(TDRoleSpecialEffectTable::metaData(), {"SID", "GroupID", "Level", "BuildingId", "Props", "Des"},
             {{6001, 60, 1, std::to_string(WorkplaceUID), "1003,1", "Effect_Des"},
              {6003, 60, 3, std::to_string(WorkplaceUID), "1003,4", "Effect_Des"}});
    LoadRows(TDPropTable::metaData(), {"ID", "PropName", "ShowType"}, {{1003, "Prop_Workers", 1}});
    LoadRows(TDItemTable::metaData(), {"ConfigID", "Icon"}, {{"ItemCoins", "Icon_Coins"}});
    LoadRows(TDLanguageTable::metaData(), {"Id", "Content"},
             // Without spaces, which the language table turns into no-break ones.
             {{"Effect_Des", "Workers+{0}"},
              {"UI_EngineerUpgradePanel_SpecialUpgradeDes", "BetterAtLevel{0}"},
              {"UI_EngineerTypeName_1", "GroveExpert"}});
    const auto probe = [](std::string name) { return PanelNodes(name, "ProbePanel"); };
    // Has to be written before StartUI, so that the panels are there to be loaded. The recruit and
    // toast panels carry only a probe, which is enough to see that they were opened.
    WriteUIBundles({{"ui/engineer_upgrade",
                     {{"EngineerUpgradePanel", PanelTemplate()},
                      {"EngineerIcon", CardTemplate()},
                      {"RecruitPanel", probe("RecruitPanel")},
                      {"FloatMessagePanel", probe("FloatMessagePanel")}}}});
    m_Role = Make<RoleModule>();
    m_Engineer = Make<EngineerModule>();
    m_Bridge = MakeScreensCurrencyBridge();
    // StartUI gets plain pointers. The bridge is owned by m_Bridge, which therefore has to outlive
    // the running world.
    StartUI({&DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S(), m_Role, m_Engineer, m_Bridge.get()});
    // Puts the card under its full path as well, for code that asks ResourceMgr for the icon by
    // path instead of opening it as a panel.
    ResourceMgr::S().SetResource(UIDataTable::GetFullPathByUIID(UIID::EngineerIcon),
                                 MakeTemplate("EngineerIcon", CardTemplate()));
}

// Stops the world here, while the members still exist. A base class destructor runs only after
// m_Bridge has been destroyed, which would be too late for a module that was started with the
// others.
EngineerUpgradeWorld::~EngineerUpgradeWorld()
{
    StopWorld();
}

// Waits for the panel to be found before it runs the two extra frames, so these are spent on the
// opening itself and not on loading.
void EngineerUpgradeWorld::Open(Args args)
{
    ui().OpenPanel(UIID::EngineerUpgradePanel, std::move(args));
    RunUntil([] { return IsOpen(); }, 1);
    RunFrames(2);
}

bool EngineerUpgradeWorld::IsOpen()
{
    return ui().FindPanel(UIID::EngineerUpgradePanel) != nullptr;
}

// Call it only while IsOpen() is true, as the panel is used without a check. ADD_FAILURE marks the
// test as failed but lets it go on, so a reference is still needed for a wrong path; the root
// serves as that stand-by. Paths start below the root, as in "Pieces/Fill".
Engine::Node& EngineerUpgradeWorld::Node(std::string_view path)
{
    Engine::Node& root = ui().FindPanel(UIID::EngineerUpgradePanel)->node();
    Engine::Node* const found = root.Find(path);
    if (!found)
        ADD_FAILURE() << "no node " << path;
    return found ? *found : root;
}

bool EngineerUpgradeWorld::Shown(std::string_view path)
{
    return Node(path).activeInHierarchy();
}

// Reads the label on the node itself, not on its children: "Upgrade/Cost" gives the price, while
// "Upgrade" gives "<no label>", a text that makes a failed comparison easy to understand.
std::string EngineerUpgradeWorld::Text(std::string_view path)
{
    const Engine::Label* const label = Node(path).GetComponent<Engine::Label>();
    return label ? label->text() : "<no label>";
}

float EngineerUpgradeWorld::BarWidth()
{
    return Node("Pieces/Fill").GetComponent<Engine::RectTransform>()->size().x;
}

std::int64_t EngineerUpgradeWorld::Coins()
{
    return DataBaseModule::S().GetCurrencyCount("ItemCoins");
}

void EngineerUpgradeWorld::GiveCoins(std::int64_t amount)
{
    DataBaseModule::S().AddCurrency("ItemCoins", amount, "Test");
}

void EngineerUpgradeWorld::GivePieces(int count)
{
    m_Role->AddChipNum(EngineerID, count);
}

// The call fills two counts and only the first is wanted. Both start at 0, so an engineer for whom
// nothing is written counts as having no pieces.
int EngineerUpgradeWorld::UsablePieces() const
{
    int usable = 0;
    int total = 0;
    m_Role->GetCanUseChipNum(EngineerID, usable, total);
    return usable;
}

// Asks the rules, not the panel, so a test can tell an upgrade that took place from one that is
// merely displayed.
int EngineerUpgradeWorld::Step() const
{
    return m_Role->GetStep(EngineerID);
}

// Looks for a running toast panel, while IsOpen takes any panel that FindPanel returns.
bool EngineerUpgradeWorld::Toasted()
{
    return ui().FindRunningPanel(UIID::FloatMessagePanel) != nullptr;
}

} // namespace Testing
