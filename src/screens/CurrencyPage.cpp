/*
 * Turns a list of item ids into a row of currency cells and keeps their counts and the cash income
 * text up to date. SetInfo draws at once, while change commands only note the time and leave the
 * redraw to OnUpdate, so a burst of changes costs one redraw. Both ways end in the same two
 * refresh methods, which read the current amounts afresh instead of taking them from the command.
 */
#include "screens/CurrencyPage.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/LongToShortHelper.h"
#include "foundation/values/ArgQueries.h"
#include "foundation/values/ParamReader.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "screens/PubState.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"

#include <charconv>

namespace Brell {

namespace {

constexpr std::string_view DefaultCurrencies = "ItemCash;ItemCoins;ItemGems";
constexpr std::string_view DefaultShopParam = "ItemCash;0|ItemCoins;0|ItemGems;0.385";

// The shortest text that reads back as the same float: 5 gives "5", 2.5 gives "2.5".
std::string FloatText(float value)
{
    // The shortest form of a float fits well within 32 characters. to_chars writes no terminating
    // zero, so the string is built from the end pointer.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

void CurrencyPage::Describe(Engine::Fields<CurrencyPage>& fields)
{
    fields.Inherit<AbstractPage>()
        .Add("m_CurrencyRoot", &CurrencyPage::m_CurrencyRoot)
        .Add("m_CurrencyTemplate", &CurrencyPage::m_CurrencyTemplate)
        .Add("m_TimeAddCashText", &CurrencyPage::m_TimeAddCashText);
}

void CurrencyPage::OnPageCreate()
{
    if (DruneEngine::IKernel* const k = kernel()) {
        m_DataBaseModule = k->GetModule<DataBaseModule>();
        m_BuildingModule = k->GetModule<BuildingModule>();
    }
    // The template is only the pattern handed to RefreshCell, so it must not show as a cell
    // itself.
    Helper::SafeSetActive(m_CurrencyTemplate, false);
}

void CurrencyPage::OnOpen(ArgSpan args)
{
    // An empty or absent list falls back to the constant table, and to DefaultCurrencies when the
    // table has no entry.
    std::string items = Helper::QueryStringArgs(args, 0);
    if (items.empty())
        items = TDConstTable::QueryString(ConstType::DefauleCurrencyItemIDs, DefaultCurrencies);
    AddDynamicCommand(CommandID::OnCurrencyChanged, {this, &CurrencyPage::OnRefresh});
    AddDynamicCommand(CommandID::OnBuildingUnlock, {this, &CurrencyPage::OnRefresh});
    AddDynamicCommand(CommandID::OnEachStageOutputCashPropChanged,
                      {this, &CurrencyPage::OnEachStageOutputCashPropChanged});
    SetInfo(items);
}

// Replaces the former list. The order of the ids is the order of the cells, an empty token adds
// none, and a repeated id gets a cell each time.
void CurrencyPage::SetInfo(std::string_view itemIDInfoStr)
{
    m_ItemIDs.clear();
    ParamReader reader(itemIDInfoStr);
    while (reader.HasData()) {
        // The token is a view into the input, so it is copied into an owned string before being
        // kept.
        const std::string_view token = reader.ReadToken();
        if (!token.empty())
            m_ItemIDs.emplace_back(token);
    }
    RefreshAutoCashText();
    RefreshCurrencyArea();
}

void CurrencyPage::Refresh()
{
    RefreshAutoCashText();
    RefreshCurrencyArea();
}

void CurrencyPage::OnRefresh(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    // Each change overwrites the time of the one before, which restarts the wait.
    m_RefreshFlag = Engine::Time::time();
}

void CurrencyPage::OnEachStageOutputCashPropChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    m_RefreshFlag = Engine::Time::time();
}

void CurrencyPage::OnUpdate()
{
    // Changes at 10.00 and 10.05 give one redraw at about 10.15. Changes that keep coming less
    // than 0.1 seconds apart keep postponing it. The small tolerance stops rounding in the time
    // difference from costing an extra frame.
    if (!m_RefreshFlag || Engine::Time::time() - *m_RefreshFlag < RefreshDelay - 1e-6)
        return;
    // Cleared before the redraw, so that a change reported during Refresh is kept for a later one.
    m_RefreshFlag.reset();
    Refresh();
}

void CurrencyPage::RefreshAutoCashText()
{
    if (!m_TimeAddCashText)
        return;
    DruneEngine::IKernel* const k = kernel();
    const std::int64_t cash = k ? k->GetInt64(k->GetWorld(), "EachStageOutputCash") : 0;
    // The interval only labels the text, so the default of 5 ends it with "/5s"; the cash amount
    // is not divided by it.
    const float interval = TDConstTable::QueryFloat(ConstType::OutputCashIntervalTime, 5);
    m_TimeAddCashText->SetText("+" + LongToShortHelper::Long2ShortStr(cash) + "/" + FloatText(interval) + "s");
}

void CurrencyPage::RefreshCurrencyArea()
{
    UIHelper::RefreshCell(m_CurrencyRoot.get(), m_CurrencyTemplate.get(), static_cast<int>(m_ItemIDs.size()),
                          [this](Engine::Node& cell, int index) { OnCurrencyCellUpdate(cell, index); });
}

void CurrencyPage::OnCurrencyCellUpdate(Engine::Node& root, int index)
{
    const std::string itemID =
        index >= 0 && index < static_cast<int>(m_ItemIDs.size()) ? m_ItemIDs[static_cast<std::size_t>(index)] : "";
    const TDItem* const item = itemID.empty() ? nullptr : TDItemTable::GetData(itemID, false);
    // An id without an item row hides its cell but keeps its place in the list, so the later
    // indices still match m_ItemIDs.
    if (!item) {
        root.SetActive(false);
        return;
    }
    root.SetActive(true);
    SetSprite(UIHelper::Find<Engine::Image>(&root, "Icon"), item->icon());
    if (auto* const count = UIHelper::Find<Engine::Label>(&root, "CountText"))
        count->SetText(
            LongToShortHelper::Long2ShortStr(m_DataBaseModule ? m_DataBaseModule->GetCurrencyCount(itemID) : 0));

    // The shop opens with the pub.
    const bool live = IsDeliciousnessActivated(kernel(), m_BuildingModule);
    Helper::SafeSetActive(root.Find("AddFlag"), live);
    auto* const button = root.GetComponent<Engine::Button>();
    if (button)
        button->SetInteractable(live);
    // Before the pub is activated the cell still shows its icon and count, but it cannot be tapped
    // and gets no listener.
    if (!live || !button)
        return;

    // Pairs are separated by '|' and the two parts of a pair by ';'. With the default text,
    // ItemGems gives 0.385 and an unlisted id keeps 0. The loop runs to the end, so the last pair
    // wins for a repeated id.
    float scroll = 0;
    ParamReader pairs(TDConstTable::QueryString(ConstType::CurrencyToShopParam, DefaultShopParam), '|');
    while (pairs.HasData()) {
        ParamReader pair(pairs.ReadToken(), ';');
        const std::string id = pair.ReadString();
        const float value = pair.ReadFloat();
        if (id == itemID)
            scroll = value;
    }
    // The position is captured by value, because the tap comes long after this method has
    // returned.
    UIHelper::SetListener(&button->onClick(), [this, scroll] {
        if (UIModule* const ui = uiModule())
            ui->OpenPanel(UIID::ShopPanel, {Arg(scroll)});
    });
}

} // namespace Brell
