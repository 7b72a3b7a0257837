/*
 * Builds a small game world in which the building, star, engineer and role upgrade screens can be
 * opened and clicked. The anonymous functions describe node trees for the templates, and the
 * constructor loads table rows, writes the trees into a UI bundle, starts the modules and then
 * creates the player, a saw and a pub. Tests open a panel through OpenWith and read it back by
 * node path, while the cash and level helpers ask the modules and the kernel directly, so a
 * screen's text can be compared with the game's state. The destructor undoes the global hooks
 * before it stops the world.
 */
#include "screens/support/UpgradeScreensWorld.h"
#include "screens/support/CurrencyBridge.h"

#include "engine/canvas/Label.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "screens/AdReadiness.h"
#include "screens/FeatureScreens.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/support/LoadRows.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"

#include <gtest/gtest.h>

namespace Testing {

using namespace Brell;
using DruneEngine::ObjectID;

namespace {

// The table rows hold plain integers, so the enum values are cast once here. The same numbers
// serve as UpgradeType in the building rows and as ID in the property rows, which is what joins an
// upgrade to its name.
constexpr int Workers = static_cast<int>(PropType::WorkerNum);
constexpr int Speed = static_cast<int>(PropType::MachineEfficiency);

// Nodes refer to one another by position in the list: the second value of an entry is its parent's
// index, and the component fields given to PanelNodes are indices too. PanelNodes supplies entries
// 0 and 1, so the first push becomes 2, as the trailing numbers record. For example, m_StarCell is
// 5, the entry "StarCell", whose parent 4 is "Stars". Inserting an entry in the middle shifts all
// later ones, so add new nodes at the end or renumber the fields, the parents and the trailing
// numbers together.
std::vector<TemplateNode> BuildingUpgradeNodes()
{
    std::vector<TemplateNode> nodes = PanelNodes("BuildingUpgradePanel", "BuildingUpgradePanel",
                                                 {{"m_CloseBtn", 2},
                                                  {"m_BuildingName", 3},
                                                  {"m_StarRoot", 4},
                                                  {"m_StarCell", 5},
                                                  {"m_UpgradeStarBtn", 7},
                                                  {"m_EngineerRoot", 8},
                                                  {"m_EngineerEmptyBtn", 9},
                                                  {"m_ManagerReignRoot", 10},
                                                  {"m_UpgradeRoot", 11},
                                                  {"m_UpgradeCell", 12}});
    nodes.push_back(ButtonNode("Close", 0, {800, 450}));                                                  // 2
    nodes.push_back({"Name", 0, {RectAt({0, 450}, {600, 80}), ComponentData("Label")}});                  // 3
    nodes.push_back({"Stars", 0, {RectAt({0, 350}, {400, 60}), ComponentData("HorizontalLayoutGroup")}}); // 4
    nodes.push_back({"StarCell", 4, {RectAt({0, 0}, {60, 60})}});                                         // 5
    nodes.push_back({"Star", 5, {RectAt({0, 0}, {50, 50})}});                                             // 6
    nodes.push_back(ButtonNode("StarBtn", 0, {400, 350}, {120, 100}));                                    // 7
    nodes.push_back({"Engineer", 0, {RectAt({-700, 0}, {200, 200})}});                                    // 8
    nodes.push_back(ButtonNode("Empty", 8, {0, 0}, {180, 180}));                                          // 9
    nodes.push_back(ButtonNode("Reign", 8, {0, 0}, {180, 180}));                                          // 10
    // Entry 11. With rows 160 high and a spacing of 20, three rows take 3 * 160 + 2 * 20 = 520 of
    // the 600 units; a fourth would need 700 and reach past the rectangle.
    nodes.push_back({"Rows",
                     0,
                     {RectAt({0, -100}, {1200, 600}),
                      ComponentData("VerticalLayoutGroup", {{"spacing", 20}, {"childAlignment", "UpperCenter"}})}});
    // Entry 12 carries a component of its own. Its field numbers count from the start of the whole
    // list and not from the row, so m_LvTxt 13 is the "Level" entry pushed next.
    nodes.push_back({"Row",
                     11,
                     {RectAt({0, 0}, {1200, 160}), ComponentData("BuildingUpgradeCell", {{"m_LvTxt", 13},
                                                                                         {"m_UpgradeInfoRoot", 14},
                                                                                         {"m_CusValue", 15},
                                                                                         {"m_NextInfo", 16},
                                                                                         {"m_MaxInfo", 17},
                                                                                         {"m_PlayAdvBtn", 18},
                                                                                         {"m_UpgradeBtn", 19},
                                                                                         {"m_CannotEnoughFlag", 20},
                                                                                         {"m_CostValue", 21},
                                                                                         {"m_MaxTips", 22}})}});
    nodes.push_back({"Level", 12, {RectAt({-450, 0}, {200, 60}), ComponentData("Label")}}); // 13
    nodes.push_back({"Info", 12, {RectAt({-100, 0}, {400, 100})}});                         // 14
    nodes.push_back({"Cus", 14, {RectAt({-100, 0}, {150, 60}), ComponentData("Label")}});   // 15
    nodes.push_back({"Next", 14, {RectAt({100, 0}, {150, 60}), ComponentData("Label")}});   // 16
    // Sits at the same place as "Info", just as "MaxTips" sits at the place of "Upgrade".
    // Positions therefore can't tell the two states of a row apart; a test has to ask which node
    // is shown.
    nodes.push_back({"Max", 12, {RectAt({-100, 0}, {150, 60}), ComponentData("Label")}});   // 17
    nodes.push_back(ButtonNode("Ad", 12, {250, 0}, {200, 120}));                            // 18
    nodes.push_back(ButtonNode("Upgrade", 12, {470, 0}, {200, 120}));                       // 19
    // This flag and the cost are children of the upgrade button, so hiding the button hides them
    // as well.
    nodes.push_back({"Short", 19, {RectAt({0, 50}, {40, 40})}});                            // 20
    nodes.push_back({"Cost", 19, {RectAt({0, 0}, {150, 60}), ComponentData("Label")}});     // 21
    nodes.push_back({"MaxTips", 12, {RectAt({470, 0}, {200, 120})}});                       // 22
    return nodes;
}

// Uses the same index scheme as the building panel. The fields are matched by key, so their order
// is free: m_CostValue 22 may stand before m_UpgradeBtn 20. No field points below the effect rows
// or the limit cell, which means that the nodes there can be reached through their names or their
// place in the tree, and renaming them is not a cosmetic change.
std::vector<TemplateNode> StarUpgradeNodes()
{
    std::vector<TemplateNode> nodes = PanelNodes("StarUpgradePanel", "StarUpgradePanel",
                                                 {{"m_CloseBtn", 2},
                                                  {"m_CurrencyRoot", 3},
                                                  {"m_CusStarRoot", 4},
                                                  {"m_NextStarRoot", 6},
                                                  {"m_UpgradeDesRoot", 8},
                                                  {"m_LimitRoot", 14},
                                                  {"m_LimitCell", 15},
                                                  {"m_CostValue", 22},
                                                  {"m_UpgradeBtn", 20},
                                                  {"m_CannotUpgradeFlag", 21}});
    nodes.push_back(ButtonNode("Close", 0, {800, 450}));              // 2
    nodes.push_back({"Currency", 0, {RectAt({0, 500}, {1000, 80})}}); // 3
    nodes.push_back({"CusStars", 0, {RectAt({-300, 300}, {300, 60}), ComponentData("HorizontalLayoutGroup")}});
    // Two nodes are called "Cell", one under each star row; the parent's name in a path is what
    // tells them apart.
    nodes.push_back({"Cell", 4, {RectAt({0, 0}, {50, 50})}}); // 5
    nodes.push_back({"NextStars", 0, {RectAt({300, 300}, {300, 60}), ComponentData("HorizontalLayoutGroup")}});
    nodes.push_back({"Cell", 6, {RectAt({0, 0}, {50, 50})}});                                              // 7
    nodes.push_back({"Effects", 0, {RectAt({0, 150}, {800, 200}), ComponentData("VerticalLayoutGroup")}}); // 8
    // The effect row has no field of its own: m_UpgradeDesRoot stops at its parent, entry 8.
    nodes.push_back({"Row", 8, {RectAt({0, 0}, {800, 60})}});                                              // 9
    nodes.push_back({"PropIcon", 9, {RectAt({-300, 0}, {50, 50}), ComponentData("Image")}});               // 10
    nodes.push_back({"PropName", 9, {RectAt({-150, 0}, {200, 50}), ComponentData("Label")}});              // 11
    nodes.push_back({"CusValue", 9, {RectAt({50, 0}, {100, 50}), ComponentData("Label")}});                // 12
    nodes.push_back({"NextValue", 9, {RectAt({250, 0}, {100, 50}), ComponentData("Label")}});              // 13
    nodes.push_back({"Limits", 0, {RectAt({0, -100}, {800, 200}), ComponentData("VerticalLayoutGroup")}}); // 14
    nodes.push_back({"Limit", 14, {RectAt({0, 0}, {800, 60})}});                                           // 15
    nodes.push_back({"Des", 15, {RectAt({-100, 0}, {500, 50}), ComponentData("Label")}});                  // 16
    // Both flags hang under this background, so they are shown only while it is shown too.
    nodes.push_back({"CompleteBg", 15, {RectAt({300, 0}, {50, 50})}});                                     // 17
    nodes.push_back({"CompleteFlag", 17, {RectAt({0, 0}, {50, 50})}});                                     // 18
    nodes.push_back({"UnCompleteFlag", 17, {RectAt({0, 0}, {50, 50})}});                                   // 19
    // Entry 20, the parent of the shortage flag and the cost below. Its parts are spelled out, and
    // the flag pushed next has the same 300 by 120 rectangle but no HitArea.
    nodes.push_back(
        {"Upgrade",
         0,
         {RectAt({0, -350}, {300, 120}), ComponentData("Image"), ComponentData("HitArea"), ComponentData("Button")}});
    nodes.push_back({"Short", 20, {RectAt({0, 0}, {300, 120})}});                       // 21
    nodes.push_back({"Cost", 20, {RectAt({0, 0}, {200, 60}), ComponentData("Label")}}); // 22
    return nodes;
}

// The role panel follows the same index scheme, with 2 as the first entry after those of
// PanelNodes. The step flag and the property row are cells, each under a root with a layout group,
// and the fields name both the root and the cell. The children of the two cells have no fields, so
// their names matter.
std::vector<TemplateNode> RolePanelNodes()
{
    std::vector<TemplateNode> nodes = PanelNodes("RolePanel", "RolePanel",
                                                 {{"m_ReturnBtn", 2},
                                                  {"m_LvContent", 3},
                                                  {"m_StepValue", 4},
                                                  {"m_StepFlagRoot", 5},
                                                  {"m_StepFlagCell", 6},
                                                  {"m_PropRoot", 8},
                                                  {"m_PropCell", 9},
                                                  {"m_UpgradeBtn", 15},
                                                  {"m_UpgradeCostValue", 16},
                                                  {"m_UpgradeBtnTxt", 17},
                                                  {"m_CannotUpgradeFalg", 18},
                                                  {"m_PlayAdsBtn", 19},
                                                  {"m_StrengthTips", 20}});
    nodes.push_back(ButtonNode("Return", 0, {800, 450}));                                                 // 2
    nodes.push_back({"Lv", 0, {RectAt({0, 450}, {200, 60}), ComponentData("Label")}});                    // 3
    nodes.push_back({"Steps", 0, {RectAt({0, 350}, {200, 60}), ComponentData("Label")}});                 // 4
    nodes.push_back({"Flags", 0, {RectAt({0, 280}, {400, 60}), ComponentData("HorizontalLayoutGroup")}}); // 5
    nodes.push_back({"Flag", 5, {RectAt({0, 0}, {50, 50})}});                                             // 6
    // Child of the flag cell, so a step's mark can be switched on or off while the flag itself
    // stays shown.
    nodes.push_back({"Fill", 6, {RectAt({0, 0}, {40, 40})}});                                             // 7
    nodes.push_back({"Props", 0, {RectAt({0, 50}, {800, 200}), ComponentData("VerticalLayoutGroup")}});   // 8
    nodes.push_back({"Prop", 8, {RectAt({0, 0}, {800, 60})}});                                            // 9
    nodes.push_back({"PropIcon", 9, {RectAt({-300, 0}, {50, 50}), ComponentData("Image")}});              // 10
    nodes.push_back({"PropTitle", 9, {RectAt({-150, 0}, {200, 50}), ComponentData("Label")}});            // 11
    nodes.push_back({"CusValue", 9, {RectAt({50, 0}, {100, 50}), ComponentData("Label")}});               // 12
    nodes.push_back({"NewValue", 9, {RectAt({250, 0}, {100, 50}), ComponentData("Label")}});              // 13
    nodes.push_back({"Arrow", 9, {RectAt({150, 0}, {50, 50})}});                                          // 14
    nodes.push_back({"Upgrade",
                     0,
                     {RectAt({200, -350}, {300, 120}), ComponentData("Image"), ComponentData("HitArea"),
                      ComponentData("Button")}});                                         // 15
    nodes.push_back({"Cost", 15, {RectAt({0, 20}, {200, 50}), ComponentData("Label")}});  // 16
    nodes.push_back({"Text", 15, {RectAt({0, -20}, {200, 50}), ComponentData("Label")}}); // 17
    nodes.push_back({"Short", 15, {RectAt({100, 50}, {30, 30})}});                        // 18
    nodes.push_back(ButtonNode("Ad", 0, {-200, -350}, {300, 120}));                       // 19
    nodes.push_back({"Tips", 0, {RectAt({0, -200}, {800, 50}), ComponentData("Label")}}); // 20
    return nodes;
}

// The card is not a panel, so PanelNodes is not used and the indices start at 0 with the root,
// whose parent is -1. The root is button and quality picture at once, which is why m_DetailBtn and
// m_QualityIcon are both 0.
std::vector<TemplateNode> EngineerCardNodes()
{
    // m_PieceCountLength is a length in units and not a node index; its 100 equals the width of
    // "Piece" and the starting width of "Bar". The bar is anchored to the left edge with its pivot
    // there, so a change of width moves its right end: at a width of 50 it covers the left half.
    // Vertically it stretches with its parent.
    return {
        {"EngineerIcon",
         -1,
         {RectAt({0, 0}, {180, 180}), ComponentData("Image"), ComponentData("HitArea"), ComponentData("Button"),
          ComponentData("EngineerIcon", {{"m_DetailBtn", 0},
                                         {"m_QualityIcon", 0},
                                         {"m_TypeIcon", 1},
                                         {"m_HeadIcon", 2},
                                         {"m_LvRoot", 3},
                                         {"m_LvTxt", 4},
                                         {"m_PieceRoot", 5},
                                         {"m_PieceCountImg", 6},
                                         {"m_PieceCountLength", 100},
                                         {"m_PieceCountValue", 7},
                                         {"m_WorkBuildingRoot", 8},
                                         {"m_WorkBuildingIcon", 9}})}},
        {"Type", 0, {RectAt({-60, 60}, {40, 40}), ComponentData("Image")}}, // 1
        {"Head", 0, {RectAt({0, 0}, {120, 120}), ComponentData("Image")}},  // 2
        {"Lv", 0, {RectAt({60, 60}, {40, 40})}},                            // 3
        {"Text", 3, {RectAt({0, 0}, {40, 40}), ComponentData("Label")}},    // 4
        {"Piece", 0, {RectAt({0, -70}, {100, 20})}},                        // 5
        {"Bar",
         5,
         {ComponentData("RectTransform", {{"anchorMin", Engine::Data::List{0, 0}},
                                          {"anchorMax", Engine::Data::List{0, 1}},
                                          {"pivot", Engine::Data::List{0, 0.5}},
                                          {"sizeDelta", Engine::Data::List{100, 0}}})}}, // 6
        {"Count", 5, {RectAt({0, 0}, {100, 20}), ComponentData("Label")}},               // 7
        {"Work", 0, {RectAt({60, -60}, {40, 40})}},                                      // 8
        {"Icon", 8, {RectAt({0, 0}, {40, 40}), ComponentData("Image")}},                 // 9
    };
}

} // namespace

// The order matters. Screens and probes are registered and the tables and bundle are written
// before StartUI, so the modules find their data when they start. Objects are created after it,
// because they need the running kernel and modules.
UpgradeScreensWorld::UpgradeScreensWorld()
{
    RegisterFeatureScreens(Engine::Runtime::registry());
    RegisterProbes();
    ResetProbe();
    // The saw's LvUpgradeID 1 and StarUpgradeID 2 are the GroupID values of the next table. The
    // pub has 0 for both and no rows there, so it has nothing to upgrade. The saw's three star
    // icons match its star levels 0 to 2.
    LoadRows(TDBuildingTable::metaData(),
             {"UID", "Script", "BuildingName", "BuildingStarIcon", "LvUpgradeID", "StarUpgradeID", "LimitEngineerTyps",
              "UnlockCost"},
             {{SawUID, "Factory", "Saw", "Star_0;Star_1;Star_2", 1, 2, 1, ""},
              {PubUID, "Deliciousness", "Pub", "", 0, 0, 0, "ItemCash,5"}});
    // A row's cost is the price of leaving its level: workers go from level 1 to 2 for 100 cash
    // and from 2 to 3 for 250. An empty cost marks the top row. Worker levels start at 1 but star
    // levels at 0, and the first worker row alone can be upgraded by an ad.
    LoadRows(TDBuildingUpgradeTable::metaData(),
             {"UID", "GroupID", "UpgradeType", "UpgradeLevel", "Param", "UpgradeCost", "UpgradeLim", "AdUpdate"},
             {{1, 1, Workers, 1, 2.0f, "ItemCash,100", "", true},
              {2, 1, Workers, 2, 3.0f, "ItemCash,250", "", false},
              {3, 1, Workers, 3, 4.0f, "", "", false},
              {10, 2, Speed, 0, 1000.0f, "ItemCash,1500000", "1003,2", false},
              {11, 2, Speed, 1, 2000.0f, "ItemCash,10", "", false},
              {12, 2, Speed, 2, 3000.0f, "", "", false}});
    LoadRows(TDPropTable::metaData(), {"ID", "PropName", "ShowType"},
             {{Workers, "Prop_Workers", 1}, {Speed, "Prop_Speed", 2}});
    LoadRows(TDItemTable::metaData(), {"ConfigID", "Icon"}, {{"ItemCash", "Icon_Cash"}});
    // UpgradeGroupId leads to the rows of the next table: 40 for the engineer, 50 for the player.
    LoadRows(TDRoleTable::metaData(),
             {"ConfigID", "Type", "RoleIcon", "ManagerType", "ManagerQuality", "UpgradeGroupId"},
             {{std::string(EngineerID), 7, "Head_1", 1, 3, 40}, {std::string(PlayerID), 1, "Head_Player", 0, 0, 50}});
    // Step runs on through a group while Level may repeat: the player's steps 1 and 2 are both
    // level 1, and step 3 reaches level 2. The engineer pays with pieces in CostChip, the player
    // with money. The price of 100.5 is deliberately not a whole number, unlike the cash count.
    LoadRows(TDRoleUpgradeTable::metaData(),
             {"UID", "GroupID", "Step", "Level", "CostChip", "Props", "CostMoney", "CostMoneyValue", "AdUpdate"},
             {{4001, 40, 1, 1, 5, "", "", 0.0f, false},
              {4002, 40, 2, 2, 10, "", "", 0.0f, false},
              {5001, 50, 1, 1, 0, "1003,2", "ItemCash", 100.5f, true},
              {5002, 50, 2, 1, 0, "1003,3", "ItemCash", 200.0f, false},
              {5003, 50, 3, 2, 0, "1003,4", "", 0.0f, false}});
    // Gives a screen the probe component in place of its real one, so a test can see that it was
    // opened without needing its tables or nodes.
    const auto probe = [](std::string name) { return PanelNodes(name, "ProbePanel"); };
    WriteUIBundles(
        {{"ui/upgrade",
          {{"BuildingUpgradePanel", BuildingUpgradeNodes()},
           {"StarUpgradePanel", StarUpgradeNodes()},
           {"CurrencyPage", {{"CurrencyPage", -1, {RectAt({0, 0}, {100, 100}), ComponentData("ProbePage")}}}},
           {"EngineerSelectPanel", probe("EngineerSelectPanel")},
           {"EngineerUpgradePanel", probe("EngineerUpgradePanel")},
           {"EngineerIcon", EngineerCardNodes()},
           {"RolePanel", RolePanelNodes()},
           {"FloatMessagePanel", probe("FloatMessagePanel")}}}});
    m_Role = Make<RoleModule>();
    m_Engineer = Make<EngineerModule>();
    // The fixture owns the bridge and StartUI gets a raw pointer, so the bridge must outlive the
    // running world.
    m_Bridge = MakeScreensCurrencyBridge();
    StartUI({&DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S(), m_Role, m_Engineer, m_Bridge.get()});
    // The card is loaded with the common resources before any screen opens.
    ResourceMgr::S().SetResource(UIDataTable::GetFullPathByUIID(UIID::EngineerIcon),
                                 MakeTemplate("EngineerIcon", EngineerCardNodes()));
    // The role's ConfigID is given to the new object, which ties the player to upgrade group 50.
    m_Player =
        kernel().CreateObject(ObjectID(1, 1), "MainPlayer", std::string(PlayerID), DruneEngine::VarList::empty(), {});
    kernel().PlaceTo(m_Player, 0, 0, 0, 0);
    m_Saw = CreateBuilding(SawUID, "Factory");
    m_Pub = CreateBuilding(PubUID, "Deliciousness");
    // Nothing is granted here. The callback is stored until a test calls it, so a test can look at
    // the screen while the ad is still pending; the failure callback is dropped.
    RewardAds::SetPlayer([this](std::string_view, RewardAds::Granted granted, RewardAds::Failed) {
        m_Granted.push_back(std::move(granted));
    });
}

// The ad player captures this fixture, so it is removed first; otherwise a later request would
// write to a destroyed vector. The readiness query is cleared as well, in case a test has set one.
// StopWorld runs in the body, while m_Bridge and the other members still exist.
UpgradeScreensWorld::~UpgradeScreensWorld()
{
    RewardAds::SetPlayer({});
    AdReadiness::SetQuery({});
    StopWorld();
}

// Opening may take several frames, so frames are run until the panel can be found, with 5 as the
// limit. Two more frames then let it fill its nodes. The result is null if the panel has not
// appeared by then.
AbstractPanel* UpgradeScreensWorld::OpenWith(UIID id, ObjectID building)
{
    ui().OpenPanel(id, {Arg(building)});
    RunUntil([id] { return ui().FindPanel(id) != nullptr; }, 5);
    RunFrames(2);
    return ui().FindPanel(id);
}

// The panel must be open already, for example through OpenWith. A missing node is reported with
// ADD_FAILURE, which lets the test continue; the root is returned so that the reference stays
// valid. Later checks on that path then describe the root.
Engine::Node& UpgradeScreensWorld::NodeOf(UIID id, std::string_view path)
{
    Engine::Node& root = ui().FindPanel(id)->node();
    Engine::Node* const found = root.Find(path);
    if (!found)
        ADD_FAILURE() << "no node " << path;
    return found ? *found : root;
}

// Takes the parents into account: a node that is active itself counts as hidden under an inactive
// parent.
bool UpgradeScreensWorld::ShownIn(UIID id, std::string_view path)
{
    return NodeOf(id, path).activeInHierarchy();
}

// The marker text keeps a node without a label apart from a label whose text is empty.
std::string UpgradeScreensWorld::TextIn(UIID id, std::string_view path)
{
    const Engine::Label* const label = NodeOf(id, path).GetComponent<Engine::Label>();
    return label ? label->text() : "<no label>";
}

std::int64_t UpgradeScreensWorld::Cash()
{
    return DataBaseModule::S().GetCurrencyCount("ItemCash");
}

void UpgradeScreensWorld::GiveCash(std::int64_t amount)
{
    DataBaseModule::S().AddCurrency("ItemCash", amount, "Test");
}

int UpgradeScreensWorld::WorkerLevel() const
{
    return BuildingModule::S().GetUpgradeTypeLevel(m_Saw, PropType::WorkerNum);
}

// The star is read from the object's property in the kernel, not through the building module, so
// it shows what was really stored.
int UpgradeScreensWorld::Star() const
{
    return kernel().GetInt(m_Saw, "StarLevel");
}

bool UpgradeScreensWorld::Toasted()
{
    return ui().FindRunningPanel(UIID::FloatMessagePanel) != nullptr;
}

// Pays the pub's whole UnlockCost of 5 cash in one call. The number must follow the "ItemCash,5"
// in the building row; a smaller one would leave part of the price open.
void UpgradeScreensWorld::ActivatePub()
{
    BuildingModule::S().AddUnlockNeedValue(PubUID, "ItemCash", 5);
}

} // namespace Testing
