/*
 * Sets up the main screen with its pages, the panels it leads to and one building, all from small
 * templates written in code. The node functions each describe one panel as a flat list, in which
 * parents and component fields refer to nodes by index. The constructor loads the tables, writes
 * the lists into one bundle, starts the modules and then creates the building, in that order,
 * because each stage uses the one before. Tests call OpenHud first, since Child and Shown look
 * below the main panel; Open and Close handle the other panels.
 */
#include "screens/support/HudWorld.h"
#include "screens/support/CurrencyBridge.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "logic/BuildingModule.h"
#include "logic/CashAutoOutputModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/RaffleModule.h"
#include "logic/RoleModule.h"
#include "logic/ShopModule.h"
#include "screens/CurrencyPage.h"
#include "screens/MainPanel.h"
#include "shell/DebugModules.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/support/LoadRows.h"
#include "ui/UIModule.h"
#include "ui/support/ProbePanel.h"

namespace Testing {

using namespace Brell;
using namespace DruneEngine;

namespace {

// Indexes follow the order of the list: MainPanel is 0, Hud 1, PageRoot 2, Setting 3 and so on to
// TaskRoot, 11. The field numbers and the parent numbers both rely on it, so add new nodes at the
// end or renumber the fields.
std::vector<TemplateNode> MainPanelNodes()
{
    using Engine::Data;
    // Anchors at opposite corners with a sizeDelta of 0 make a node exactly as large as its
    // parent, whatever the size of the screen.
    const Data stretch = ComponentData(
        "RectTransform",
        {{"anchorMin", Data::List{0, 0}}, {"anchorMax", Data::List{1, 1}}, {"sizeDelta", Data::List{0, 0}}});
    // Everything but the root hangs below Hud, whose CanvasGroup can thus affect the pages and
    // buttons together. Paths in tests need that level too: the red point is
    // "Hud/Engineer/RedPoint".
    return {
        {"MainPanel",
         -1,
         {stretch, ComponentData("Canvas"), ComponentData("GraphicRaycaster"),
          ComponentData("MainPanel", {{"m_PageRoot", 2},
                                      {"m_CanvasGroup", 1},
                                      {"m_SettingBtn", 3},
                                      {"m_RaffleBtn", 4},
                                      {"m_ShopBtn", 5},
                                      {"m_EngineerBtn", 6},
                                      {"m_EngineerRP", 7},
                                      {"m_PubBtn", 8},
                                      {"m_FirstRechargeBtn", 9},
                                      {"m_SkipAdsBtn", 10},
                                      {"m_TaskRoot", 11}})}},
        {"Hud", 0, {stretch, ComponentData("CanvasGroup")}},
        {"PageRoot", 1, {stretch}},
        ButtonNode("Setting", 1, {-800, 400}),
        ButtonNode("Raffle", 1, {-800, 200}),
        ButtonNode("Shop", 1, {800, 400}),
        ButtonNode("Engineer", 1, {800, 200}),
        {"RedPoint", 6, {RectAt({50, 50}, {40, 40})}},
        ButtonNode("Pub", 1, {800, 0}),
        ButtonNode("FirstRecharge", 1, {-800, 0}),
        ButtonNode("SkipAds", 1, {-800, -200}),
        {"TaskRoot", 1, {RectAt({0, 300}, {600, 100})}},
    };
}

std::vector<TemplateNode> CurrencyPageNodes()
{
    using Engine::Data;
    // Node 2 is the cell that m_CurrencyTemplate names, with nodes 3 to 5 as its parts. Three
    // cells of 280 with two gaps of 20 take 880, so one for each of the three items loaded below
    // fits into the 1000 of Cells; a fourth would need 1180.
    return {
        {"CurrencyPage",
         -1,
         {RectAt({0, 0}, {1920, 1080}),
          ComponentData("CurrencyPage", {{"m_CurrencyRoot", 1}, {"m_CurrencyTemplate", 2}, {"m_TimeAddCashText", 6}})}},
        {"Cells",
         0,
         {RectAt({0, 450}, {1000, 100}),
          ComponentData("HorizontalLayoutGroup", {{"spacing", 20}, {"childAlignment", "MiddleCenter"}})}},
        ButtonNode("Cell", 1, {0, 0}, {280, 80}),
        {"Icon", 2, {RectAt({-100, 0}, {80, 80}), ComponentData("Image")}},
        {"CountText", 2, {RectAt({20, 0}, {160, 60}), ComponentData("Label")}},
        {"AddFlag", 2, {RectAt({110, 0}, {50, 50})}},
        {"Income", 0, {RectAt({0, 360}, {400, 50}), ComponentData("Label")}},
    };
}

std::vector<TemplateNode> TruckOrderPageNodes()
{
    // The cell is anchored and pivoted at the upper left corner, so its position counts from that
    // corner of the page, and six cells of height 100 fill the page's 600. Icon and Text occur
    // twice, under Row (5) and under Price (8), so a path has to name the parent to reach the
    // right pair.
    return {
        {"TruckOrderPage", -1, {RectAt({600, 200}, {300, 600}), ComponentData("TruckOrderPage", {{"m_Cell", 1}})}},
        {"Cell",
         0,
         {ComponentData("RectTransform", {{"anchorMin", Engine::Data::List{0, 1}},
                                          {"anchorMax", Engine::Data::List{0, 1}},
                                          {"pivot", Engine::Data::List{0, 1}},
                                          {"sizeDelta", Engine::Data::List{300, 100}}}),
          ComponentData("TruckOrderCell",
                        {{"m_NoramlTruckFlag", 2}, {"m_GemTruckFlag", 3}, {"m_ItemRoot", 4}, {"m_PriceItem", 8}})}},
        {"Normal", 1, {RectAt({0, 0}, {10, 10})}},
        {"Gem", 1, {RectAt({0, 0}, {10, 10})}},
        {"Items", 1, {RectAt({0, 0}, {200, 50})}},
        {"Row", 4, {RectAt({0, 0}, {60, 50})}},
        {"Icon", 5, {RectAt({0, 0}, {40, 40}), ComponentData("Image")}},
        {"Text", 5, {RectAt({0, 0}, {40, 40}), ComponentData("Label")}},
        {"Price", 1, {RectAt({0, 0}, {100, 50})}},
        {"Icon", 8, {RectAt({0, 0}, {40, 40}), ComponentData("Image")}},
        {"Text", 8, {RectAt({0, 0}, {40, 40}), ComponentData("Label")}},
    };
}

std::vector<TemplateNode> FlyItemPanelNodes()
{
    // The three icons share one height but stand 300 apart, so the place something flies to shows
    // which currency it belongs to.
    return {
        {"FlyItemRewardPanel",
         -1,
         {RectAt({0, 0}, {1920, 1080}), ComponentData("Canvas"), ComponentData("GraphicRaycaster"),
          ComponentData("FlyItemRewardPanel", {{"m_CashIcon", 1}, {"m_CoinsIcon", 2}, {"m_GemsIcon", 3}})}},
        {"Cash", 0, {RectAt({-300, 480}, {80, 80}), ComponentData("Image")}},
        {"Coins", 0, {RectAt({0, 480}, {80, 80}), ComponentData("Image")}},
        {"Gems", 0, {RectAt({300, 480}, {80, 80}), ComponentData("Image")}},
    };
}

std::vector<TemplateNode> OfflineRewardNodes()
{
    // PanelNodes again supplies the first two nodes, which makes Double 2, Receive 3, Value 4 and
    // Multiple 5. Keep the pushes in that order.
    std::vector<TemplateNode> nodes =
        PanelNodes("OfflineRewardPanel", "OfflineRewardPanel",
                   {{"m_DoubleBtn", 2}, {"m_ReceiveBtn", 3}, {"m_ValueText", 4}, {"m_MultipleText", 5}});
    nodes.push_back(ButtonNode("Double", 0, {-200, -300}));
    // Pinned by its lower right corner, as a button in a corner of its window is; its middle is at (200, -300).
    using Engine::Data;
    // The position is that of the pivot, the lower right corner: half of 140 to the left of 270
    // gives 200, and half of 140 above -370 gives -300. Code that took the position for the middle
    // would be 70 off in both directions.
    nodes.push_back({"Receive",
                     0,
                     {ComponentData("RectTransform", {{"anchorMin", Data::List{0.5, 0.5}},
                                                      {"anchorMax", Data::List{0.5, 0.5}},
                                                      {"pivot", Data::List{1, 0}},
                                                      {"sizeDelta", Data::List{140, 140}},
                                                      {"anchoredPosition", Data::List{270, -370}}}),
                      ComponentData("HitArea"), ComponentData("Button")}});
    nodes.push_back({"Value", 0, {RectAt({0, 0}, {400, 100}), ComponentData("Label")}});
    nodes.push_back({"Multiple", 0, {RectAt({0, -100}, {400, 100}), ComponentData("Label")}});
    return nodes;
}

std::vector<TemplateNode> RaffleNodes()
{
    std::vector<TemplateNode> nodes = PanelNodes("RafflePanel", "RafflePanel",
                                                 {{"m_CloseBtn", 2},
                                                  {"m_DrawBtn", 3},
                                                  {"m_CancelDrawBtn", 4},
                                                  {"m_RewardTxt", 5},
                                                  {"m_CountTxt", 6},
                                                  {"m_PointerRoot", 7},
                                                  {"m_FirstStep", 8},
                                                  {"m_SecondStep", 10},
                                                  {"m_ThirdStep", 12},
                                                  {"m_FourthStep", 14}});
    nodes.push_back(ButtonNode("Close", 0, {800, 400}));
    nodes.push_back(ButtonNode("Draw", 0, {0, -400}));
    nodes.push_back(ButtonNode("Cancel", 0, {-400, -400}));
    nodes.push_back({"Reward", 0, {RectAt({0, 300}, {300, 60}), ComponentData("Label")}});
    nodes.push_back({"Count", 0, {RectAt({0, 200}, {300, 60}), ComponentData("Label")}});
    nodes.push_back({"Pointer", 0, {RectAt({0, 0}, {20, 200})}});
    // Each turn adds a step and its label, so the steps land on every second index: 8, 10, 12 and
    // 14, as the fields above expect.
    for (const char* step : {"First", "Second", "Third", "Fourth"}) {
        // Has to be read before the push, when the size is the index the step is about to get:
        // with 8 nodes present, First becomes 8 and its label, 9, names 8 as its parent.
        const int root = static_cast<int>(nodes.size());
        nodes.push_back({step, 0, {RectAt({0, 0}, {60, 40})}});
        nodes.push_back({"Label", root, {RectAt({0, 0}, {60, 40}), ComponentData("Label")}});
    }
    return nodes;
}

// The developer command line, with one preset that fills the input and one that runs at once.
std::vector<TemplateNode> GMPanelNodes()
{
    std::vector<TemplateNode> nodes =
        PanelNodes("GMPanel", "GMPanel", {{"m_InputField", 2}, {"m_ConfirmButton", 4}, {"m_CloseButton", 5}});
    nodes.push_back({"Input", 0, {RectAt({0, 300}, {1000, 100}), ComponentData("TextInput", {{"textLabel", 3}})}});
    nodes.push_back({"Text", 2, {RectAt({0, 0}, {1000, 100}), ComponentData("Label")}});
    nodes.push_back(ButtonNode("Run", 0, {400, -300}));
    nodes.push_back(ButtonNode("Close", 0, {800, 400}));
    // The GMButton joins the components that ButtonNode has already put on the node, so the preset
    // can still be pressed like any other button. The blanks around the command belong to the test
    // data; keep them.
    TemplateNode fill = ButtonNode("Fill", 0, {-400, 0});
    fill.components.push_back(ComponentData("GMButton", {{"m_Command", " addcash 100 "}}));
    nodes.push_back(std::move(fill));
    TemplateNode direct = ButtonNode("Direct", 0, {0, 0});
    // Differs from the preset before it by m_ExecuteDirectly, which is set here and left at its
    // default there.
    direct.components.push_back(ComponentData("GMButton", {{"m_Command", "addgems 5 "}, {"m_ExecuteDirectly", true}}));
    nodes.push_back(std::move(direct));
    return nodes;
}

} // namespace

HudWorld::HudWorld()
{
    RegisterProbes();
    ResetProbe();
    // The price of 5 ItemCash is repeated in UnlockPub, so change both together.
    LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "UnlockCost"}, {{PubUID, "Deliciousness", "ItemCash,5"}});
    LoadRows(TDItemTable::metaData(), {"ConfigID", "Icon"},
             {{"ItemCash", "Icon_Cash"}, {"ItemCoins", "Icon_Coins"}, {"ItemGems", "Icon_Gems"}});
    // UpgradeGroupId 40 ties the engineer to the two upgrade rows that follow, whose steps ask for
    // 5 and 10 pieces.
    LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type", "UpgradeGroupId"}, {{"Engineer_001", 7, 40}});
    LoadRows(TDRoleUpgradeTable::metaData(), {"UID", "GroupID", "Step", "Level", "CostChip"},
             {{4001, 40, 1, 1, 5}, {4002, 40, 2, 2, 10}});
    // Panels that are only opened from here, such as the shop and the settings, get a probe in
    // place of their real content.
    const auto probe = [](std::string name) { return PanelNodes(name, "ProbePanel"); };
    WriteUIBundles(
        {{"ui/hud",
          {{"MainPanel", MainPanelNodes()},
           {"CurrencyPage", CurrencyPageNodes()},
           {"TruckOrderPage", TruckOrderPageNodes()},
           {"JoystickTouchPanel",
            {{"JoystickTouchPanel", -1, {RectAt({0, 0}, {1920, 1080}), ComponentData("JoystickTouchPanel")}}}},
           {"FlyItemRewardPanel", FlyItemPanelNodes()},
           {"OfflineRewardPanel", OfflineRewardNodes()},
           {"RafflePanel", RaffleNodes()},
           {"TaskPage",
            {{"TaskPage", -1, {RectAt({0, 0}, {600, 100}), ComponentData("TaskPage", {{"m_Button", 1}})}},
             ButtonNode("Button", 0, {0, 0}, {600, 100})}},
           {"DebugInfoPage",
            {{"DebugInfoPage", -1, {RectAt({0, -500}, {800, 60}), ComponentData("DebugInfoPage", {{"m_Text", 1}})}},
             {"Text", 0, {RectAt({0, 0}, {800, 60}), ComponentData("Label")}}}},
           {"SettingPanel", probe("SettingPanel")},
           {"BuildingUpgradePanel", probe("BuildingUpgradePanel")},
           {"StarUpgradePanel", probe("StarUpgradePanel")},
           {"RolePanel", probe("RolePanel")},
           {"RecruitPanel", probe("RecruitPanel")},
           {"ShopPanel", probe("ShopPanel")},
           {"GMPanel", GMPanelNodes()}}}});
    m_Role = Make<RoleModule>();
    m_Engineer = Make<EngineerModule>();
    m_Cash = Make<CashAutoOutputModule>();
    m_CurrencyBridge = MakeScreensCurrencyBridge();
    // The modules that tests need later are kept in members; the raffle and command modules are
    // created in place because nothing here refers to them again. The bridge is passed as a plain
    // pointer and has to live until StopWorld.
    StartUI({&DataBaseModule::S(), &BuildingModule::S(), &ShopModule::S(), m_Role, m_Engineer, m_CurrencyBridge.get(),
             m_Cash, Make<RaffleModule>(), Make<GMModule>()});
    // Needs the building row loaded above and the started modules. The result is kept because
    // UnlockPub sends it along with its command.
    m_Pub = CreateBuilding(PubUID, "Deliciousness");
}

// Runs before any member is destroyed, so the bridge still exists while the modules are being
// stopped.
HudWorld::~HudWorld()
{
    StopWorld();
}

// The panel alone is not enough: its pages come separately, so the wait goes on until the currency
// page is there too. The panel is tested first because FindPage needs it, and it is looked up
// again at the end, which gives null if there is none.
MainPanel* HudWorld::OpenHud()
{
    ui().OpenPanel(UIID::MainPanel);
    RunUntil([] { return ui().FindPanel<MainPanel>() && ui().FindPanel<MainPanel>()->FindPage<CurrencyPage>(); }, 5);
    return ui().FindPanel<MainPanel>();
}

// Pays the whole price of 5 first and sends the unlock command second, so whoever handles the
// command finds the building paid for. If the row asked for 6, this payment would leave 1 open.
void HudWorld::UnlockPub()
{
    BuildingModule::S().AddUnlockNeedValue(PubUID, "ItemCash", 5);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, VarList{m_Pub});
}

// Requires the main panel to be open and the path to exist, as neither is checked; call OpenHud
// first. The path starts below the panel's root, for example "Hud/Shop".
Engine::Node& HudWorld::Child(std::string_view path) const
{
    return *ui().FindPanel<MainPanel>()->node().Find(path);
}

// A node counts as shown only if its parents are active as well, so a red point that is on is
// still hidden when its button is off.
bool HudWorld::Shown(std::string_view path) const
{
    return Child(path).activeInHierarchy();
}

// Waits only for the panel itself. For the main panel use OpenHud, which waits for the currency
// page too.
void HudWorld::Open(UIID id)
{
    ui().OpenPanel(id);
    RunUntil([id] { return ui().FindPanel(id) != nullptr; }, 5);
}

// Lets frames run after the request, so that the closing can take effect before the test looks at
// the result.
void HudWorld::Close(UIID id)
{
    ui().ClosePanel(id);
    RunFrames();
}

} // namespace Testing
