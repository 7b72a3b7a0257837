/*
 * Compares what the pub's current level gives with what the next one gives, and pays for the step
 * between them. OnOpen looks up both table rows, and the three refresh steps draw from them; a
 * missing next row means the top level. The upgrade button only spends and raises the level. The
 * redraw comes back through OnPubLvChanged, which swaps the rows and pulses the figures. The
 * quality rows get just a quality and the pulse flag from the panel and look up the pub row for
 * themselves.
 */
#include "screens/PubUpgradePanel.h"

#include "base/Log.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/HelperExtend.h"
#include "foundation/text/LongToShortHelper.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/PubModule.h"
#include "screens/RecruitCell.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "ui/FloatMessage.h"
#include "ui/UIHelper.h"

namespace Brell {

namespace {

// Marks a figure that belongs to the next level. At the top level ShowNextValue takes the current
// label's colour instead.
constexpr std::string_view NextValueColor = "#48D76A";

std::string ShortCount(std::int64_t count)
{
    return LongToShortHelper::Long2ShortStr(count, true, "", LongToShortHelper::ShortType::ShortLine);
}

// An empty result stands for an empty id or an item the table does not have; callers then leave
// their image as it is.
std::string CurrencyIcon(std::string_view itemID)
{
    const TDItem* const item = itemID.empty() ? nullptr : TDItemTable::GetData(itemID, false);
    return item ? std::string(item->icon()) : std::string();
}

// A chance in hundredths of a percent, as a percentage with at most two decimals.
std::string ChanceText(int probability)
{
    // 1250 gives "12.5%" and 1000 gives "10%": the # places drop trailing zeros.
    return HelperExtend::SafeFormat("{0:0.##}%", static_cast<float>(probability) * 0.01f);
}

// At the top level the "next" label carries the current value, so it must look like a current one.
// Without a current label to copy from, it keeps the colour it has.
void ShowNextValue(Engine::Label* next, const Engine::Label* current, bool hasNext)
{
    if (!next)
        return;
    if (hasNext)
        next->SetColor(EngineerHelper::ParseHtmlColor(NextValueColor));
    else if (current)
        next->SetColor(current->color());
}

void Pulse(Engine::Label* label)
{
    if (label)
        UIHelper::ScaleUI(&label->node(), Engine::Vec3(1));
}

} // namespace

// The panel

void PubUpgradePanel::Describe(Engine::Fields<PubUpgradePanel>& fields)
{
    // Each string is the key its member is bound under, odd spellings included; Inherit adds the
    // base panel's own fields.
    fields.Inherit<AbstractPanel>()
        .Add("m_CloseBtn", &PubUpgradePanel::m_CloseBtn)
        .Add("m_BigCostIcon", &PubUpgradePanel::m_BigCostIcon)
        .Add("m_CostIcon", &PubUpgradePanel::m_CostIcon)
        .Add("m_CusCostValue", &PubUpgradePanel::m_CusCostValue)
        .Add("m_CostArrow", &PubUpgradePanel::m_CostArrow)
        .Add("m_NextCostValue", &PubUpgradePanel::m_NextCostValue)
        .Add("m_ValueRoot", &PubUpgradePanel::m_ValueRoot)
        .Add("m_ValueCell", &PubUpgradePanel::m_ValueCell)
        .Add("m_UpgradeBtn", &PubUpgradePanel::m_UpgradeBtn)
        .Add("m_UpgardeCost", &PubUpgradePanel::m_UpgardeCost)
        .Add("m_UpgradeCostValue", &PubUpgradePanel::m_UpgradeCostValue)
        .Add("m_CannotUpgradeTips", &PubUpgradePanel::m_CannotUpgradeTips)
        .Add("m_MaxTips", &PubUpgradePanel::m_MaxTips);
}

void PubUpgradePanel::OnPageCreate()
{
    if (m_CloseBtn)
        m_CloseBtn->onClick().Add({this, &PubUpgradePanel::CloseSelf});
    if (m_UpgradeBtn)
        m_UpgradeBtn->onClick().Add({this, &PubUpgradePanel::OnUpgradeBtnEvent});
    // Without a kernel the modules stay null, and OnOpen then finds no row and closes the panel.
    if (DruneEngine::IKernel* const k = kernel()) {
        m_BuildingModule = k->GetModule<BuildingModule>();
        m_PubModule = k->GetModule<PubModule>();
        m_DataBaseModule = k->GetModule<DataBaseModule>();
    }
}

void PubUpgradePanel::OnOpen(ArgSpan)
{
    // The currency module is not used for the lookup, but the panel does not open without it,
    // since the upgrade is paid through it.
    m_PubData = m_PubModule && m_DataBaseModule ? TDBuildingPubTable::GetDataByPubLv(m_PubModule->GetLv()) : nullptr;
    if (!m_PubData) {
        Base::Log::Error("[PubUpgradePanel:OnOpen] no pub row for the current level.");
        CloseSelf();
        return;
    }
    // Null at the highest level. The refresh steps take that as the sign that there is nothing
    // more to buy.
    m_NextData = TDBuildingPubTable::GetDataByPubLv(m_PubData->pubLv() + 1);
    // Registered only once a row is found, so a panel that closes itself above never listens.
    AddDynamicCommand(CommandID::OnPubLvChanged, {this, &PubUpgradePanel::OnPubLvChanged});
    RefreshAll();
}

// Every step reads m_PubData and m_NextData, and the first two also m_ValueIsScale, so all three
// must be set before this call.
void PubUpgradePanel::RefreshAll()
{
    RefreshCostRoot();
    RefreshValueRoot();
    RefreshBtnState();
}

void PubUpgradePanel::OnPubLvChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    const TDBuildingPub* const row = m_PubModule ? TDBuildingPubTable::GetDataByPubLv(m_PubModule->GetLv()) : nullptr;
    // Rows are compared by address: a broadcast that leaves the level on the row already shown
    // causes neither a redraw nor a pulse.
    if (!row || row == m_PubData)
        return;
    m_PubData = row;
    m_NextData = TDBuildingPubTable::GetDataByPubLv(row->pubLv() + 1);
    // Raised for this one redraw only, so figures pulse after a level change but not when the
    // panel opens.
    m_ValueIsScale = true;
    RefreshAll();
    m_ValueIsScale = false;
}

std::pair<int, int> PubUpgradePanel::Progress() const
{
    int progress = 0;
    int need = 0;
    if (m_PubData && m_PubModule)
        TDBuildingPubTable::GetExpByCntAndLv(m_PubData->pubLv(), m_PubModule->GetValidRecruitCount(), progress, need);
    return {progress, need};
}

void PubUpgradePanel::RefreshCostRoot()
{
    if (!m_PubData)
        return;
    const ItemGroup cost = m_PubData->GetRecruitCost(0);
    const std::string icon = CurrencyIcon(cost.itemID);
    // Both icons show the currency of the current row; the next price has no icon of its own.
    if (!icon.empty()) {
        SetSprite(m_BigCostIcon.get(), icon);
        SetSprite(m_CostIcon.get(), icon);
    }
    const bool hasNext = m_NextData != nullptr;
    // The arrow and the current figure vanish at the top level, while the next label always stays.
    // With prices 100 and 120 the panel shows both; on the last level only one figure remains, in
    // the ordinary colour.
    Helper::SafeSetActive(m_CostArrow, hasNext);
    Helper::SafeSetActive(m_CusCostValue, hasNext);
    if (m_CusCostValue)
        m_CusCostValue->SetText(ShortCount(cost.count));
    ShowNextValue(m_NextCostValue.get(), m_CusCostValue.get(), hasNext);
    if (m_NextCostValue)
        m_NextCostValue->SetText(ShortCount(hasNext ? m_NextData->GetRecruitCost(0).count : cost.count));
    if (m_ValueIsScale) {
        Pulse(m_CusCostValue.get());
        Pulse(m_NextCostValue.get());
    }
}

void PubUpgradePanel::RefreshValueRoot()
{
    if (!m_PubData)
        return;
    const std::vector<RecruitProbaData> qualities = m_PubData->probabilityDataList();
    const bool pulse = m_ValueIsScale;
    // One cell for each quality listed in the current row. The lambda borrows the local list, so
    // the cells have to be filled before RefreshCell returns.
    UIHelper::RefreshCell(m_ValueRoot.get(), m_ValueCell.get(), static_cast<int>(qualities.size()),
                          [&qualities, pulse](Engine::Node& cell, int index) {
                              // The quality comes from the list entry, not from the cell's index,
                              // so the table decides which qualities appear and in what order.
                              if (PubUpgradeCell* const row = cell.GetComponent<PubUpgradeCell>())
                                  row->SetInfo(qualities[static_cast<std::size_t>(index)].quality, pulse);
                          });
}

void PubUpgradePanel::RefreshBtnState()
{
    if (!m_PubData)
        return;
    // Exactly one of the three is shown after a refresh: the top-level note, the note on missing
    // recruits, or the button.
    if (!m_NextData) {
        Helper::SafeSetActive(m_UpgradeBtn, false);
        Helper::SafeSetActive(m_CannotUpgradeTips, false);
        Helper::SafeSetActive(m_MaxTips, true);
        return;
    }
    Helper::SafeSetActive(m_MaxTips, false);
    const auto [progress, need] = Progress();
    // With 7 of 10 recruits the note names the 3 still missing and the button is hidden; at 10 or
    // more the button takes its place.
    Helper::SafeSetActive(m_CannotUpgradeTips, progress < need);
    if (m_CannotUpgradeTips && progress < need)
        m_CannotUpgradeTips->SetText(HelperExtend::ToLanguageF("UI_PubUpgradePanel_CannotReachTips", need - progress));
    Helper::SafeSetActive(m_UpgradeBtn, progress >= need);
    // The price of leaving a level stands on that level's own row, the same field
    // OnUpgradeBtnEvent charges.
    const ItemGroup& price = m_PubData->upgradeCostData();
    const std::string icon = CurrencyIcon(price.itemID);
    if (!icon.empty()) {
        SetSprite(m_UpgardeCost.get(), icon);
        if (m_UpgradeCostValue)
            m_UpgradeCostValue->SetText(ShortCount(price.count));
    }
}

// Tests everything again from the module's state instead of relying on the button being visible: a
// level above must exist, the recruits must be made and the currency must suffice.
void PubUpgradePanel::OnUpgradeBtnEvent()
{
    if (!m_PubModule || !m_DataBaseModule)
        return;
    // Charge the level of now: the one this panel shows may lag behind it.
    const TDBuildingPub* const row = TDBuildingPubTable::GetDataByPubLv(m_PubModule->GetLv());
    if (!row || !TDBuildingPubTable::GetDataByPubLv(row->pubLv() + 1))
        return;
    int progress = 0;
    int need = 0;
    TDBuildingPubTable::GetExpByCntAndLv(row->pubLv(), m_PubModule->GetValidRecruitCount(), progress, need);
    if (progress < need)
        return;
    const ItemGroup price = row->upgradeCostData();
    // This test only chooses the message. The level rises solely when UseCurrency below reports
    // success.
    if (m_DataBaseModule->GetCurrencyCount(price.itemID) < price.count) {
        FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("MSG_PubUpgradePanel_NotEnoughToUpgrade"));
        return;
    }
    // Taken into a local first: the spend runs its listeners before it returns, and from then on
    // no member of the panel is read.
    PubModule* const pub = m_PubModule;
    // The spend broadcasts at once; the level change then redraws this panel.
    if (m_DataBaseModule->UseCurrency(price.itemID, price.count, "Normal"))
        pub->AddLv();
}

// A quality row

void PubUpgradeCell::Describe(Engine::Fields<PubUpgradeCell>& fields)
{
    fields.Add("m_Atlas", &PubUpgradeCell::m_Atlas)
        .Add("m_QualityIcon", &PubUpgradeCell::m_QualityIcon)
        .Add("m_RecruitIcon", &PubUpgradeCell::m_RecruitIcon)
        .Add("m_RecruitCusValue", &PubUpgradeCell::m_RecruitCusValue)
        .Add("m_RecruitArrow", &PubUpgradeCell::m_RecruitArrow)
        .Add("m_RecruitNextValue", &PubUpgradeCell::m_RecruitNextValue)
        .Add("m_PieceIcon", &PubUpgradeCell::m_PieceIcon)
        .Add("m_PieceCusValue", &PubUpgradeCell::m_PieceCusValue)
        .Add("m_PieceArrow", &PubUpgradeCell::m_PieceArrow)
        .Add("m_PieceNextValue", &PubUpgradeCell::m_PieceNextValue);
}

// Atlases assigned to the cell take precedence; without them the name goes to the inherited
// lookup.
void PubUpgradeCell::ShowSprite(Engine::Image* image, std::string_view name)
{
    if (m_Atlas.empty())
        SetSprite(image, name);
    else
        UIHelper::SetSprite(m_Atlas, image, name, false);
}

// Entry point for the panel, called for each cell on every refresh. The module is fetched once and
// asked for again only while it is still missing.
void PubUpgradeCell::SetInfo(int quality, bool valueIsSacle)
{
    m_CusQuality = quality;
    m_ValueIsScale = valueIsSacle;
    if (!m_PubModule) {
        DruneEngine::IKernel* const k = kernel();
        m_PubModule = k ? k->GetModule<PubModule>() : nullptr;
    }
    // Read afresh on each call, so the cell follows the pub's level of now. Without a row the cell
    // keeps what it showed before.
    m_PubData = m_PubModule ? TDBuildingPubTable::GetDataByPubLv(m_PubModule->GetLv()) : nullptr;
    if (m_PubData)
        RefreshAll();
}

void PubUpgradeCell::RefreshAll()
{
    if (!m_PubData)
        return;
    const int q = m_CusQuality;
    ShowSprite(m_QualityIcon.get(), RecruitHelper::GetRecruitUpgradeIcon(q));
    ShowSprite(m_RecruitIcon.get(), RecruitHelper::GetRecruitProbabilityIcon(q));
    ShowSprite(m_PieceIcon.get(), RecruitHelper::GetPieceCountIcon(q));

    // The cell finds the next row itself and follows the panel's layout: no next row hides the
    // arrows and the current figures.
    const TDBuildingPub* const next = TDBuildingPubTable::GetDataByPubLv(m_PubData->pubLv() + 1);
    const bool hasNext = next != nullptr;
    for (const Base::Handle<Engine::Node>& shownWithNext : {m_RecruitArrow, m_PieceArrow})
        Helper::SafeSetActive(shownWithNext, hasNext);
    Helper::SafeSetActive(m_RecruitCusValue, hasNext);
    Helper::SafeSetActive(m_PieceCusValue, hasNext);
    if (m_RecruitCusValue)
        m_RecruitCusValue->SetText(ChanceText(m_PubData->GetProbabilityByQuality(q)));
    if (m_PieceCusValue)
        m_PieceCusValue->SetText(ShortCount(m_PubData->GetPieceCountByQuality(q)));
    if (m_ValueIsScale) {
        for (Engine::Label* label :
             {m_RecruitCusValue.get(), m_RecruitNextValue.get(), m_PieceCusValue.get(), m_PieceNextValue.get()})
            Pulse(label);
    }
    ShowNextValue(m_RecruitNextValue.get(), m_RecruitCusValue.get(), hasNext);
    ShowNextValue(m_PieceNextValue.get(), m_PieceCusValue.get(), hasNext);
    // At the top level the current row stands in for the next one, so the remaining labels still
    // show real values. Chances of 500 now and 800 next read "5%" and "8%"; on the last level "8%"
    // stands alone.
    const TDBuildingPub& shownNext = hasNext ? *next : *m_PubData;
    if (m_RecruitNextValue)
        m_RecruitNextValue->SetText(ChanceText(shownNext.GetProbabilityByQuality(q)));
    if (m_PieceNextValue)
        m_PieceNextValue->SetText(ShortCount(shownNext.GetPieceCountByQuality(q)));
}

} // namespace Brell
