/*
 * Builds a small but working world for the recruit, pub upgrade and engineer screens: hand-made
 * panel templates, a few table rows, the real game modules, a player, a saw and a pub. The
 * templates are flat node lists in which parents and component fields refer to nodes by position,
 * so the order of the lists is part of their meaning. The constructor loads tables and bundles
 * first, then starts the modules, then creates the objects. Tests open a panel, read its nodes by
 * path, and set or query cash, candidates and pieces through the same modules that the panels use.
 * The ad hooks are global, so the destructor takes them back.
 */
#include "screens/support/RecruitScreensWorld.h"

#include "engine/canvas/Label.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/PubModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "logic/YardBridgeModule.h"
#include "screens/AdReadiness.h"
#include "screens/FeatureScreens.h"
#include "shell/ObjectPropModule.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDItem.h"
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
using DruneEngine::ObjectID;

namespace {

// The property's enum value as a plain int, because the table row below takes its ID as a number.
constexpr int Workers = static_cast<int>(PropType::WorkerNum);

// The parent is a position in the node list that the result is added to, not a name, and it must
// be the position the parent really has in that list. The same holds for the other helpers here.
TemplateNode LabelAt(std::string name, int parent, Engine::Vec2 pos, Engine::Vec2 size = {200, 60})
{
    return {std::move(name), parent, {RectAt(pos, size), ComponentData("Label")}};
}

TemplateNode ImageAt(std::string name, int parent, Engine::Vec2 pos, Engine::Vec2 size = {60, 60})
{
    return {std::move(name), parent, {RectAt(pos, size), ComponentData("Image")}};
}

// A bare rectangle with no component that draws, used for groups, flags and masks. Tests can still
// ask whether it is active, which is what a flag is about.
TemplateNode RectNode(std::string name, int parent, Engine::Vec2 pos, Engine::Vec2 size = {60, 60})
{
    return {std::move(name), parent, {RectAt(pos, size)}};
}

// A bar whose width the code sets, growing from its left edge.
TemplateNode BarNode(std::string name, int parent)
{
    // Both anchors sit on the parent's left edge and span its height, and the pivot is on the left
    // too, so a change of the x size moves only the right end. In the 400 x 30 "Progress" node the
    // bar starts 100 wide and, with a y size of 0, is as high as its parent.
    return {std::move(name),
            parent,
            {ComponentData("RectTransform", {{"anchorMin", Engine::Data::List{0, 0}},
                                             {"anchorMax", Engine::Data::List{0, 1}},
                                             {"pivot", Engine::Data::List{0, 0.5}},
                                             {"sizeDelta", Engine::Data::List{100, 0}}})}};
}

// A container with a vertical layout group, used as the parent of the row and cell templates that
// the panels' list fields refer to.
TemplateNode ListNode(std::string name, int parent, Engine::Vec2 pos, Engine::Vec2 size)
{
    return {std::move(name), parent, {RectAt(pos, size), ComponentData("VerticalLayoutGroup")}};
}

// The engineer card, which is needed twice: as an entry of the UI bundle and as a resource under
// its own path. Building both from this one list keeps them the same.
std::vector<TemplateNode> EngineerCardNodes()
{
    // The field numbers are positions in this list. The detail button and the quality icon are
    // both 0, so the root itself carries the Button and the Image. The head icon is 1, and the
    // level text is 3, inside its root 2. A node put in between would shift the later numbers.
    return {
        {"EngineerIcon",
         -1,
         {RectAt({0, 0}, {120, 120}), ComponentData("Image"), ComponentData("HitArea"), ComponentData("Button"),
          ComponentData("EngineerIcon", {{"m_DetailBtn", 0},
                                         {"m_QualityIcon", 0},
                                         {"m_HeadIcon", 1},
                                         {"m_LvRoot", 2},
                                         {"m_LvTxt", 3},
                                         {"m_PieceRoot", 4},
                                         {"m_PieceCountValue", 5}})}},
        ImageAt("Head", 0, {0, 0}),             // 1
        RectNode("Lv", 0, {40, 40}),            // 2
        LabelAt("Text", 2, {0, 0}, {40, 40}),   // 3
        RectNode("Piece", 0, {0, -50}),         // 4
        LabelAt("Count", 4, {0, 0}, {100, 20}), // 5
    };
}

// The recruit panel with one card template, the progress towards the next pub level, and the
// controls for recruiting, scaling and refreshing.
std::vector<TemplateNode> RecruitPanelNodes()
{
    // Most numbers here are positions of nodes that are only added further down, so this map and
    // the order of the push_back calls must change together. m_UpgradeSliderLength, m_FadeTime and
    // m_RaffleMinInterval are plain values instead. The list already holds nodes 0 and 1 when
    // PanelNodes returns, so the first node added is 2.
    std::vector<TemplateNode> nodes = PanelNodes("RecruitPanel", "RecruitPanel",
                                                 {{"m_CloseBtn", 2},
                                                  {"m_PageRoot", 3},
                                                  {"m_UpgradeTips", 4},
                                                  {"m_UpgradeSlider", 6},
                                                  {"m_UpgradeSliderLength", 400},
                                                  {"m_UpgradeSliderTxt", 7},
                                                  {"m_CardRoot", 8},
                                                  {"m_CardCell", 9},
                                                  {"m_RecuritBtn", 28},
                                                  {"m_CannotRecruitFlag", 29},
                                                  {"m_RecuritCostIcon", 30},
                                                  {"m_RecuritCostValue", 31},
                                                  {"m_CancelBtn", 32},
                                                  {"m_ScaleRoot", 33},
                                                  {"m_ScaleOneBtn", 34},
                                                  {"m_ScaleTwoBtn", 36},
                                                  {"m_ScaleThreeBtn", 38},
                                                  {"m_RefreshBtn", 40},
                                                  {"m_CanRefreshFlag", 41},
                                                  {"m_CannotRefreshFlag", 42},
                                                  {"m_RefreshTimeTips", 43},
                                                  {"m_PubUpgradeBtn", 44},
                                                  {"m_CanvasGroup", 27},
                                                  {"m_FadeTime", 0.1},
                                                  {"m_RaffleMinInterval", 0.02}});
    nodes.push_back(ButtonNode("Close", 0, {850, 480}, {100, 100})); // 2
    nodes.push_back(RectNode("Currency", 0, {0, 500}, {800, 60}));   // 3
    nodes.push_back(LabelAt("Tips", 0, {0, 420}, {600, 50}));        // 4
    // Its width of 400 equals m_UpgradeSliderLength, so a bar set to the full length fills it
    // exactly. No field points here; it only carries the bar and the count.
    nodes.push_back(RectNode("Progress", 0, {0, 360}, {400, 30}));   // 5
    nodes.push_back(BarNode("Bar", 5));                              // 6
    nodes.push_back(LabelAt("Count", 5, {0, 0}, {200, 30}));         // 7
    // This is node 8, which m_CardRoot and the card's parent number both refer to. Three cards of
    // 300 with two gaps of 20 take 940 of its 1200 units, so they fit in one row.
    nodes.push_back({"Cards",
                     0,
                     {RectAt({0, 80}, {1200, 440}),
                      ComponentData("HorizontalLayoutGroup", {{"spacing", 20}, {"childAlignment", "MiddleCenter"}})}});
    // The card template. Its field numbers count from the start of the whole panel's list and not
    // from the card, so the card's first child is 10. m_PieceSliderLength is a plain length, not a
    // position.
    nodes.push_back({"Card",
                     8,
                     {RectAt({0, 0}, {300, 420}), ComponentData("RecruitCell", {{"m_ScaleOneBg", 10},
                                                                                {"m_ScaleTwoBg", 11},
                                                                                {"m_ScaleThreeBg", 12},
                                                                                {"m_EngineerPaint", 13},
                                                                                {"m_Type", 14},
                                                                                {"m_EngineerName", 15},
                                                                                {"m_PieceCount", 16},
                                                                                {"m_ExpRoot", 17},
                                                                                {"m_PieceSliderLength", 200},
                                                                                {"m_PieceSlider", 18},
                                                                                {"m_PieceValue", 19},
                                                                                {"m_LvTips", 20},
                                                                                {"m_NewFlag", 21},
                                                                                {"m_MaskRoot", 22},
                                                                                {"m_Mask", 23},
                                                                                {"m_BoomFlag", 24},
                                                                                {"m_SelectFlag", 25},
                                                                                {"m_DetailBtn", 26}})}}); // 9
    nodes.push_back(ImageAt("Bg1", 9, {0, 0}, {300, 420}));                                               // 10
    nodes.push_back(ImageAt("Bg2", 9, {10, -10}, {300, 420}));                                            // 11
    nodes.push_back(ImageAt("Bg3", 9, {20, -20}, {300, 420}));                                            // 12
    nodes.push_back(ImageAt("Paint", 9, {0, 40}, {200, 200}));                                            // 13
    nodes.push_back(ImageAt("Type", 9, {-110, 170}));                                                     // 14
    nodes.push_back(LabelAt("Name", 9, {0, -100}));                                                       // 15
    nodes.push_back(LabelAt("Pieces", 9, {0, -150}));                                                     // 16
    // 200 wide, the same as the card's m_PieceSliderLength, so a full piece bar ends at this
    // node's right edge.
    nodes.push_back(RectNode("Exp", 9, {0, -190}, {200, 30}));                                            // 17
    nodes.push_back(BarNode("Bar", 17));                                                                  // 18
    nodes.push_back(LabelAt("Value", 17, {0, 0}, {200, 30}));                                             // 19
    nodes.push_back(LabelAt("Lv", 17, {-120, 0}, {40, 30}));                                              // 20
    nodes.push_back(RectNode("New", 9, {110, 170}));                                                      // 21
    nodes.push_back(RectNode("Taken", 9, {0, 0}, {300, 420}));                                            // 22
    nodes.push_back(RectNode("Mask", 9, {0, 0}, {300, 420}));                                             // 23
    nodes.push_back(RectNode("Boom", 9, {0, 0}, {300, 420}));                                             // 24
    nodes.push_back(RectNode("Select", 9, {0, 0}, {300, 420}));                                           // 25
    nodes.push_back(ButtonNode("Detail", 9, {110, -170}, {90, 90}));                                      // 26
    // The CanvasGroup that m_CanvasGroup refers to. Nodes 28 to 44 hang below it, so a change of
    // the group reaches the recruit, cancel, scale, refresh and pub upgrade controls together,
    // while the cards and the close button stay outside it.
    nodes.push_back({"Controls", 0, {RectAt({0, -330}, {1600, 300}), ComponentData("CanvasGroup")}});     // 27
    nodes.push_back(ButtonNode("Recruit", 27, {0, 0}, {300, 120}));                                       // 28
    // The flag behind m_CannotRecruitFlag. It is a child of the recruit button, so it disappears
    // with the button whatever its own state is.
    nodes.push_back(RectNode("Short", 28, {120, 40}, {30, 30}));                                          // 29
    nodes.push_back(ImageAt("Icon", 28, {-80, 0}));                                                       // 30
    nodes.push_back(LabelAt("Cost", 28, {40, 0}, {150, 60}));                                             // 31
    nodes.push_back(ButtonNode("Cancel", 27, {-400, 0}, {200, 120}));                                     // 32
    // Spans x from -650 to -250, while the cancel button spans -500 to -300 at the same height.
    // The two share their place, so which one a tap by position meets depends on which is showing.
    nodes.push_back(RectNode("Scale", 27, {-450, 0}, {400, 120}));                                        // 33
    nodes.push_back(ButtonNode("One", 33, {-130, 0}, {110, 110}));                                        // 34
    // The mark inside a scale button. No field of the panel's map points at it or at its two
    // siblings in the other buttons, and all three have the same name, so a path must go through
    // the button to tell them apart.
    nodes.push_back(RectNode("Select", 34, {0, 0}));                                                      // 35
    nodes.push_back(ButtonNode("Two", 33, {0, 0}, {110, 110}));                                           // 36
    nodes.push_back(RectNode("Select", 36, {0, 0}));                                                      // 37
    nodes.push_back(ButtonNode("Three", 33, {130, 0}, {110, 110}));                                       // 38
    nodes.push_back(RectNode("Select", 38, {0, 0}));                                                      // 39
    nodes.push_back(ButtonNode("Refresh", 27, {400, 0}, {200, 120}));                                     // 40
    // Lies exactly where the next node lies. The two flags are opposites that take turns in one
    // spot, so tests should ask which is active and not where something is drawn.
    nodes.push_back(RectNode("CanRefresh", 27, {550, 60}, {30, 30}));                                     // 41
    nodes.push_back(RectNode("CannotRefresh", 27, {550, 60}, {30, 30}));                                  // 42
    nodes.push_back(LabelAt("Time", 27, {550, 0}, {150, 50}));                                            // 43
    nodes.push_back(ButtonNode("PubUp", 27, {700, 0}, {120, 120}));                                       // 44
    return nodes;
}

// The pub upgrade panel: the recruit cost now and next, one row template that compares chances and
// pieces, and the upgrade button with its price and its two notes.
std::vector<TemplateNode> PubUpgradePanelNodes()
{
    // The fields keep the spelling that the map gives them, such as m_CusCostValue and
    // m_UpgardeCost, since they are matched as strings that no compiler checks. The numbers are
    // node positions, and here none of them is a plain value.
    std::vector<TemplateNode> nodes = PanelNodes("PubUpgradePanel", "PubUpgradePanel",
                                                 {{"m_CloseBtn", 2},
                                                  {"m_BigCostIcon", 3},
                                                  {"m_CostIcon", 4},
                                                  {"m_CusCostValue", 5},
                                                  {"m_CostArrow", 6},
                                                  {"m_NextCostValue", 7},
                                                  {"m_ValueRoot", 8},
                                                  {"m_ValueCell", 9},
                                                  {"m_UpgradeBtn", 19},
                                                  {"m_UpgardeCost", 20},
                                                  {"m_UpgradeCostValue", 21},
                                                  {"m_CannotUpgradeTips", 22},
                                                  {"m_MaxTips", 23}});
    nodes.push_back(ButtonNode("Close", 0, {850, 480}, {100, 100})); // 2
    nodes.push_back(ImageAt("BigIcon", 0, {-400, 300}));             // 3
    nodes.push_back(ImageAt("Icon", 0, {-300, 300}));                // 4
    nodes.push_back(LabelAt("Cus", 0, {-150, 300}));                 // 5
    nodes.push_back(RectNode("Arrow", 0, {0, 300}));                 // 6
    nodes.push_back(LabelAt("Next", 0, {150, 300}));                 // 7
    nodes.push_back(ListNode("Rows", 0, {0, 0}, {1200, 400}));       // 8
    // The row template, with two groups after the quality icon. Nodes 11 to 14 compare the chance
    // and 15 to 18 the pieces, both in the order icon, current value, arrow, next value. The
    // fields say "Recruit" where the nodes say "Chance"; the panel is wired by number and tests
    // look up by node name, so neither depends on the other.
    nodes.push_back({"Row",
                     8,
                     {RectAt({0, 0}, {1200, 100}), ComponentData("PubUpgradeCell", {{"m_QualityIcon", 10},
                                                                                    {"m_RecruitIcon", 11},
                                                                                    {"m_RecruitCusValue", 12},
                                                                                    {"m_RecruitArrow", 13},
                                                                                    {"m_RecruitNextValue", 14},
                                                                                    {"m_PieceIcon", 15},
                                                                                    {"m_PieceCusValue", 16},
                                                                                    {"m_PieceArrow", 17},
                                                                                    {"m_PieceNextValue", 18}})}}); // 9
    nodes.push_back(ImageAt("Quality", 9, {-500, 0}));                                                             // 10
    nodes.push_back(ImageAt("ChanceIcon", 9, {-400, 0}));                                                          // 11
    nodes.push_back(LabelAt("ChanceCus", 9, {-300, 0}, {150, 60}));                                                // 12
    nodes.push_back(RectNode("ChanceArrow", 9, {-200, 0}));                                                        // 13
    nodes.push_back(LabelAt("ChanceNext", 9, {-100, 0}, {150, 60}));                                               // 14
    nodes.push_back(ImageAt("PieceIcon", 9, {50, 0}));                                                             // 15
    nodes.push_back(LabelAt("PieceCus", 9, {150, 0}, {150, 60}));                                                  // 16
    nodes.push_back(RectNode("PieceArrow", 9, {250, 0}));                                                          // 17
    nodes.push_back(LabelAt("PieceNext", 9, {350, 0}, {150, 60}));                                                 // 18
    nodes.push_back(ButtonNode("Upgrade", 0, {0, -350}, {300, 120}));                                              // 19
    // m_UpgardeCost refers to this icon and m_UpgradeCostValue to the label after it. Both are
    // children of the button, so hiding the button hides the price too.
    nodes.push_back(ImageAt("Icon", 19, {-80, 0}));                                                                // 20
    nodes.push_back(LabelAt("Cost", 19, {40, 0}, {150, 60}));                                                      // 21
    nodes.push_back(LabelAt("Missing", 0, {0, -250}, {600, 60}));                                                  // 22
    // Has the same place and size as the upgrade button, so it can stand in for the button when
    // there is nothing left to buy.
    nodes.push_back(RectNode("Max", 0, {0, -350}, {300, 120}));                                                    // 23
    return nodes;
}

// The list of engineers in two like halves, owned above and unowned below, each made of a root, a
// list, a cell and a count.
std::vector<TemplateNode> EngineerPanelNodes()
{
    // The total roots 4 and 10 hold a whole half with its count, while 5 and 11 are just the lists
    // inside them. Hiding a total root therefore removes the heading count as well as the cells.
    std::vector<TemplateNode> nodes = PanelNodes("EngineerPanel", "EngineerPanel",
                                                 {{"m_CloseBtn", 2},
                                                  {"m_PageRoot", 3},
                                                  {"m_WorkingTotalRoot", 4},
                                                  {"m_WorkingRoot", 5},
                                                  {"m_WorkingCount", 9},
                                                  {"m_UnownTotalRoot", 10},
                                                  {"m_UnownRoot", 11},
                                                  {"m_UnwonCount", 15}});
    nodes.push_back(ButtonNode("Close", 0, {850, 480}, {100, 100}));  // 2
    nodes.push_back(RectNode("Currency", 0, {0, 500}, {800, 60}));    // 3
    nodes.push_back(RectNode("Owned", 0, {0, 200}, {1600, 300}));     // 4
    nodes.push_back(ListNode("List", 4, {0, 0}, {1600, 300}));        // 5
    // The cell template of the owned list. The map has no field for it or for its children, so
    // their names and their place under the list are the only handles on them. The unowned list
    // repeats the same shape and names.
    nodes.push_back(RectNode("Cell", 5, {0, 0}, {140, 140}));         // 6
    nodes.push_back(RectNode("EngineerRoot", 6, {0, 0}, {120, 120})); // 7
    nodes.push_back(RectNode("Mask", 6, {0, 0}, {120, 120}));         // 8
    nodes.push_back(LabelAt("Count", 4, {-700, 150}));                // 9
    nodes.push_back(RectNode("Unowned", 0, {0, -250}, {1600, 300}));  // 10
    nodes.push_back(ListNode("List", 10, {0, 0}, {1600, 300}));       // 11
    nodes.push_back(RectNode("Cell", 11, {0, 0}, {140, 140}));        // 12
    // This is node 13; leaving it out would move the count label away from the 15 that
    // m_UnwonCount expects.
    nodes.push_back(RectNode("EngineerRoot", 12, {0, 0}, {120, 120}));
    nodes.push_back(RectNode("Mask", 12, {0, 0}, {120, 120})); // 14
    nodes.push_back(LabelAt("Count", 10, {-700, 150}));        // 15
    return nodes;
}

// The panel that assigns an engineer to a building: the chosen engineer at the top, with
// properties and special effect, and a list of engineers to choose from below.
std::vector<TemplateNode> EngineerSelectPanelNodes()
{
    // m_PageRoot is 30 because the currency node is added last, after the cell and its children
    // have taken 17 to 29. A new node inside the cell would need that number raised along with
    // those after the insertion.
    std::vector<TemplateNode> nodes = PanelNodes("EngineerSelectPanel", "EngineerSelectPanel",
                                                 {{"m_CloseBtn", 2},
                                                  {"m_BuildingName", 3},
                                                  {"m_SelectRecallBtn", 4},
                                                  {"m_SelectEmptyRoot", 5},
                                                  {"m_SelectReginRoot", 6},
                                                  {"m_SelectPropRoot", 7},
                                                  {"m_SelectPropCell", 8},
                                                  {"m_SelectSpecialEffectRoot", 12},
                                                  {"m_SelectSpecialActiveFlag", 13},
                                                  {"m_SelectSpecialUnActiveFlag", 14},
                                                  {"m_SelectSpecialDes", 15},
                                                  {"m_EngineerRoot", 16},
                                                  {"m_EngineerCell", 17},
                                                  {"m_PageRoot", 30}});
    nodes.push_back(ButtonNode("Close", 0, {850, 480}, {100, 100}));   // 2
    nodes.push_back(LabelAt("Name", 0, {0, 450}, {600, 60}));          // 3
    nodes.push_back(ButtonNode("Recall", 0, {-300, 350}, {200, 100})); // 4
    // Shares its place and size with the next node: one is for an empty post, the other for a
    // chosen engineer.
    nodes.push_back(RectNode("Empty", 0, {-600, 250}, {200, 200}));    // 5
    nodes.push_back(RectNode("Regin", 0, {-600, 250}, {200, 200}));    // 6
    // Hangs from the panel's root and not from "Regin", so hiding "Regin" leaves the property rows
    // as they are.
    nodes.push_back(ListNode("Props", 0, {0, 250}, {600, 200}));       // 7
    nodes.push_back(RectNode("Prop", 7, {0, 0}, {600, 60}));           // 8
    nodes.push_back(ImageAt("PropIcon", 8, {-250, 0}));                // 9
    nodes.push_back(LabelAt("PropTitle", 8, {-50, 0}));                // 10
    nodes.push_back(LabelAt("PropValue", 8, {200, 0}, {100, 60}));     // 11
    // A child of "Regin", so the special effect is shown only while that node is active, even if
    // its own flag is on.
    nodes.push_back(RectNode("Special", 6, {0, -150}, {400, 60}));     // 12
    nodes.push_back(RectNode("Active", 12, {-180, 0}, {40, 40}));      // 13
    nodes.push_back(RectNode("Inactive", 12, {-180, 0}, {40, 40}));    // 14
    nodes.push_back(LabelAt("Des", 12, {40, 0}, {300, 60}));           // 15
    nodes.push_back(ListNode("List", 0, {0, -200}, {1600, 500}));      // 16
    // The template for one engineer in the list. It repeats the property and special effect nodes
    // of the upper part under the same names, so a path has to start at the right parent to reach
    // the wanted copy.
    nodes.push_back({"Cell",
                     16,
                     {RectAt({0, 0}, {1600, 200}), ComponentData("EngineerSelectCell", {{"m_HeadIcon", 18},
                                                                                        {"m_PropRoot", 19},
                                                                                        {"m_PropCell", 20},
                                                                                        {"m_SpecialEffectRoot", 24},
                                                                                        {"m_SpecialActiveFlag", 25},
                                                                                        {"m_SpecialUnActiveFlag", 26},
                                                                                        {"m_SpecialDes", 27},
                                                                                        {"m_AssignBtn", 28},
                                                                                        {"m_UnOwnMask", 29}})}}); // 17
    nodes.push_back(RectNode("Head", 17, {-700, 0}, {120, 120}));                                                 // 18
    nodes.push_back(ListNode("Props", 17, {-200, 0}, {600, 180}));                                                // 19
    // The property row inside the cell, with an icon, a title and a value below it. No field
    // points at these three children, so their names should match those of the upper property row.
    nodes.push_back(RectNode("Prop", 19, {0, 0}, {600, 60}));                                                     // 20
    nodes.push_back(ImageAt("PropIcon", 20, {-250, 0}));                                                          // 21
    nodes.push_back(LabelAt("PropTitle", 20, {-50, 0}));                                                          // 22
    nodes.push_back(LabelAt("PropValue", 20, {200, 0}, {100, 60}));                                               // 23
    nodes.push_back(RectNode("Special", 17, {300, 0}, {400, 60}));                                                // 24
    nodes.push_back(RectNode("Active", 24, {-180, 0}, {40, 40}));                                                 // 25
    nodes.push_back(RectNode("Inactive", 24, {-180, 0}, {40, 40}));                                               // 26
    nodes.push_back(LabelAt("Des", 24, {40, 0}, {300, 60}));                                                      // 27
    nodes.push_back(ButtonNode("Assign", 17, {650, 0}, {200, 120}));                                              // 28
    // As large as the whole 1600 x 200 cell, so it covers the assign button as well when it is
    // active.
    nodes.push_back(RectNode("Mask", 17, {0, 0}, {1600, 200}));                                                   // 29
    nodes.push_back(RectNode("Currency", 0, {0, 500}, {800, 60}));                                                // 30
    return nodes;
}

} // namespace

// The order matters. Tables and bundles must be in place before the modules start and panels are
// opened, and the modules must exist before StartUI is given them. The player and the buildings
// are created last, in a world that is already running.
RecruitScreensWorld::RecruitScreensWorld()
{
    RegisterFeatureScreens(Engine::Runtime::registry());
    RegisterProbes();
    ResetProbe();
    // Cells follow the order of the column names. The saw has 1 as LimitEngineerTyps, the same
    // number as the ManagerType of the blue and purple engineers below, while the golden one has
    // 2. This gives tests both a matching and a different type.
    LoadRows(TDBuildingTable::metaData(),
             {"UID", "Script", "BuildingName", "LvUpgradeID", "LimitEngineerTyps", "UnlockCost"},
             {{SawUID, "Factory", "Saw", 1, 1, ""}, {PubUID, "Deliciousness", "Pub", 0, 0, ""}});
    LoadRows(TDPropTable::metaData(), {"ID", "PropName", "PropIcon", "ShowType"},
             {{Workers, "Prop_Workers", "Icon_Workers", 1}});
    // The one currency here: the pub's prices are written in it, and Cash and GiveCash use the
    // same ID.
    LoadRows(TDItemTable::metaData(), {"ConfigID", "Icon"}, {{"ItemCash", "Icon_Cash"}});
    // The last two columns are links. UpgradeGroupId 40, 41 and 42 name groups in the upgrade
    // table, and EffectGroupID 60 gives the purple engineer the only special effect. The qualities
    // 2, 3 and 4 differ, so each engineer stands for one quality.
    LoadRows(TDRoleTable::metaData(),
             {"ConfigID", "Type", "RoleName", "RoleIcon", "RolePic", "ManagerType", "ManagerQuality", "UpgradeGroupId",
              "EffectGroupID"},
             {{std::string(Blue), 7, "Name_Blue", "Head_Blue", "Pic_Blue", 1, 2, 40, 0},
              {std::string(Purple), 7, "Name_Purple", "Head_Purple", "Pic_Purple", 1, 3, 41, 60},
              {std::string(Golden), 7, "Name_Golden", "Head_Golden", "Pic_Golden", 2, 4, 42, 0}});
    // Two steps for each group, with UIDs made of group and step: 4102 is group 41, step 2. The
    // second step costs twice the chips of the first, 5 then 10 or 4 then 8, and raises the
    // property's amount by one. For blue, that is from 2 to 3.
    LoadRows(TDRoleUpgradeTable::metaData(), {"UID", "GroupID", "Step", "Level", "CostChip", "Props"},
             {{4001, 40, 1, 1, 5, "1003,2"},
              {4002, 40, 2, 2, 10, "1003,3"},
              {4101, 41, 1, 1, 5, "1003,3"},
              {4102, 41, 2, 2, 10, "1003,4"},
              {4201, 42, 1, 1, 4, "1003,4"},
              {4202, 42, 2, 2, 8, "1003,5"}});
    // Group 60 ties this row to the purple engineer. The building is given as text, not as a
    // number, because the cell is a string like the properties beside it.
    LoadRows(TDRoleSpecialEffectTable::metaData(), {"SID", "GroupID", "Level", "BuildingId", "Props", "Des"},
             {{1, 60, 1, "20", "1003,1", "Des_Special"}});
    // One row for each pub level, with a chance and a piece count in turn for three grades. From
    // level 1 to 2 the first recruit cost rises from 100 to 150, RecruitTimes from 2 to 5 and
    // LvupCost from 1000 to 2000. Tests that compare the current and next values rely on such
    // differences. At level 3 the third chance is 0.
    LoadRows(TDBuildingPubTable::metaData(),
             {"UID", "PubLv", "Probability1", "PieceNum1", "Probability2", "PieceNum2", "Probability3", "PieceNum3",
              "RecruitCost1", "RecruitCost2", "RecruitCost3", "RecruitTimes", "LvupCost"},
             {{1, 1, 8000, 2, 1500, 3, 500, 1, "ItemCash,100", "ItemCash,250", "ItemCash,400", 2, "ItemCash,1000"},
              {2, 2, 7000, 3, 1750, 4, 1250, 2, "ItemCash,150", "ItemCash,300", "ItemCash,450", 5, "ItemCash,2000"},
              {3, 3, 6000, 3, 3000, 4, 0, 2, "ItemCash,200", "ItemCash,350", "", 9, ""}});
    // Gives a panel its real name but the ProbePanel class, so that a button can open it without
    // the real screen, its tables or its fields.
    const auto probe = [](std::string name) { return PanelNodes(name, "ProbePanel"); };
    // One bundle holds all the templates, and the entry names are those of the panels. The
    // currency page is a probe too, so the screens that embed it need no currency bar of their
    // own.
    WriteUIBundles(
        {{"ui/recruit",
          {{"RecruitPanel", RecruitPanelNodes()},
           {"PubUpgradePanel", PubUpgradePanelNodes()},
           {"EngineerPanel", EngineerPanelNodes()},
           {"EngineerSelectPanel", EngineerSelectPanelNodes()},
           {"CurrencyPage", {{"CurrencyPage", -1, {RectAt({0, 0}, {100, 100}), ComponentData("ProbePage")}}}},
           {"EngineerUpgradePanel", probe("EngineerUpgradePanel")},
           {"EngineerIcon", EngineerCardNodes()},
           {"FloatMessagePanel", probe("FloatMessagePanel")}}}});
    // The role and pub modules are kept in members because the query helpers at the end of the
    // file read through them.
    m_Role = Make<RoleModule>();
    m_Engineer = Make<EngineerModule>();
    m_PubModule = Make<PubModule>();
    // The pub module finds its building through the yard's bridge.
    YardBridgeModule* const bridge = Make<YardBridgeModule>();
    // The properties of the pub (its level, multiple, refresh time and recruit counts) come from the property module.
    StartUI({Make<ObjectPropModule>(), &DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S(), bridge, m_Role,
             m_Engineer, m_PubModule});
    // Puts the card under the full path that the UI table gives for EngineerIcon, so code that
    // loads the card by that path gets this template.
    ResourceMgr::S().SetResource(UIDataTable::GetFullPathByUIID(UIID::EngineerIcon),
                                 MakeTemplate("EngineerIcon", EngineerCardNodes()));
    const ObjectID player =
        kernel().CreateObject(ObjectID(1, 1), "MainPlayer", "Player_001", DruneEngine::VarList::empty(), {});
    kernel().PlaceTo(player, 0, 0, 0, 0);
    // The IDs are kept because tests address the buildings by them; the pub's is also the owner of
    // the candidate record that SetCandidates fills.
    m_Saw = CreateBuilding(SawUID, "Factory");
    m_Pub = CreateBuilding(PubUID, "Deliciousness");
    // Stands in for the ad player. It plays nothing and pays nothing: the success callback is
    // stored in m_Granted, and a test calls it at the moment the ad should count as watched. The
    // failure callback is dropped. The lambda holds this, so it must be removed before the fixture
    // goes.
    RewardAds::SetPlayer([this](std::string_view, RewardAds::Granted granted, RewardAds::Failed) {
        m_Granted.push_back(std::move(granted));
    });
}

RecruitScreensWorld::~RecruitScreensWorld()
{
    // The player set in the constructor points into this object and would outlive it, since the
    // hook is static. The readiness query is cleared too, so that one set by a test does not leak
    // into the next.
    RewardAds::SetPlayer({});
    AdReadiness::SetQuery({});
    // Called in the destructor's body, which runs before the members are destroyed, so the world
    // still finds them while it shuts down.
    StopWorld();
}

// Returns null when the panel was not opened by the end, so a test can also use this to show that
// a panel refused to open.
AbstractPanel* RecruitScreensWorld::Open(UIID id, Args args)
{
    ui().OpenPanel(id, std::move(args));
    // Waits until the panel can be found, at most up to the limit of 5. Being found is not yet
    // being opened, so two more frames follow before the state is read.
    RunUntil([id] { return ui().FindPanel(id) != nullptr; }, 5);
    RunFrames(2);
    return ui().IsOpened(id) ? ui().FindPanel(id) : nullptr;
}

Engine::Node& RecruitScreensWorld::NodeOf(UIID id, std::string_view path)
{
    // The panel must exist already, as after a successful Open; the pointer is used without a
    // check.
    Engine::Node& root = ui().FindPanel(id)->node();
    Engine::Node* const found = root.Find(path);
    if (!found)
        ADD_FAILURE() << "no node " << path;
    return found ? *found : root;
}

bool RecruitScreensWorld::ShownIn(UIID id, std::string_view path)
{
    // Takes the parents into account: "Short" reads as hidden when "Recruit" or "Controls" is off,
    // even if it is on itself.
    return NodeOf(id, path).activeInHierarchy();
}

std::string RecruitScreensWorld::TextIn(UIID id, std::string_view path)
{
    const Engine::Label* const label = NodeOf(id, path).GetComponent<Engine::Label>();
    // The marker tells a node without a label from a label whose text is empty, and it shows up in
    // the message of a failed comparison.
    return label ? label->text() : "<no label>";
}

std::int64_t RecruitScreensWorld::Cash()
{
    return DataBaseModule::S().GetCurrencyCount("ItemCash");
}

void RecruitScreensWorld::GiveCash(std::int64_t amount)
{
    // Adds to the balance and does not set it: 400 and then 600 leave 1000 more than before,
    // enough for the first pub upgrade. "Test" is passed as the reason.
    DataBaseModule::S().AddCurrency("ItemCash", amount, "Test");
}

bool RecruitScreensWorld::Toasted()
{
    // Tells that a message panel is running, not what it says.
    return ui().FindRunningPanel(UIID::FloatMessagePanel) != nullptr;
}

// Replaces the pub's candidates by the given ones, as pairs of engineer ID and whether it is
// taken. An empty list leaves an empty record.
void RecruitScreensWorld::SetCandidates(const std::vector<std::pair<std::string, bool>>& rows)
{
    DruneEngine::RecordPtr record = kernel().FindRecord(m_Pub, RecruitDefine::RECRUIT_INFO_REC);
    // A pub that has not recruited yet may have no record, so the module is asked to make one,
    // which gives it the columns the module expects.
    if (!record)
        record = m_PubModule->CreateRecruitRec();
    // Leaves only this function; the test itself goes on. The macro needs a function that returns
    // void.
    ASSERT_TRUE(record);
    // Without this the new rows would follow the old ones, and row numbers would no longer match
    // positions in the list.
    record->Clear();
    for (const auto& [id, taken] : rows)
        record->AddRow(DruneEngine::VarList{id, taken ? 1 : 0});
}

std::string RecruitScreensWorld::Candidate(int row) const
{
    // Asks the module and not the record, so a test sees the candidate as the game logic does.
    return m_PubModule->GetRecruitRoleData(row);
}

bool RecruitScreensWorld::Taken(int row) const
{
    return m_PubModule->IsGotRecruitRole(row);
}

int RecruitScreensWorld::Pieces(std::string_view roleID) const
{
    int usable = 0;
    int total = 0;
    // Fills two counts, and only the total is returned. Both start at 0, so the result is defined
    // even if the call leaves them untouched.
    m_Role->GetCanUseChipNum(roleID, usable, total);
    return total;
}

int RecruitScreensWorld::PubLevel() const
{
    return m_PubModule->GetLv();
}

} // namespace Testing
