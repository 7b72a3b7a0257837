/*
 * Lists the engineers of the role table in an owned and an unowned group. RefreshAll splits the
 * ids by ownership, sorts each half and hands it to RefreshGroup, which fills the cells with
 * engineer cards. It runs on opening and again whenever a role level or an engineer's piece count
 * changes. The modules have to be fetched in OnPageCreate first, because without them nothing is
 * drawn.
 */
#include "screens/EngineerPanel.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/IKernel.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "screens/EngineerIcon.h"
#include "tables/game/TDRole.h"
#include "ui/UIHelper.h"

namespace Brell {

void EngineerPanel::Describe(Engine::Fields<EngineerPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_CloseBtn", &EngineerPanel::m_CloseBtn)
        .Add("m_PageRoot", &EngineerPanel::m_PageRoot)
        .Add("m_WorkingTotalRoot", &EngineerPanel::m_WorkingTotalRoot)
        .Add("m_WorkingRoot", &EngineerPanel::m_WorkingRoot)
        .Add("m_WorkingCount", &EngineerPanel::m_WorkingCount)
        .Add("m_UnownTotalRoot", &EngineerPanel::m_UnownTotalRoot)
        .Add("m_UnownRoot", &EngineerPanel::m_UnownRoot)
        .Add("m_UnwonCount", &EngineerPanel::m_UnwonCount);
}

void EngineerPanel::OnPageCreate()
{
    if (DruneEngine::IKernel* const k = kernel()) {
        m_EngineerModule = k->GetModule<EngineerModule>();
        m_RoleModule = k->GetModule<RoleModule>();
    }
    if (m_CloseBtn)
        m_CloseBtn->onClick().Add({this, &EngineerPanel::CloseSelf});
}

void EngineerPanel::OnOpen(ArgSpan)
{
    AttachPage(UIID::CurrencyPage, m_PageRoot.get());
    // Both commands lead to a full redraw rather than an update of single cards, so grouping and
    // order are worked out anew as well.
    AddDynamicCommand(CommandID::OnRoleLevelChanged, {this, &EngineerPanel::OnRefreshAll});
    AddDynamicCommand(CommandID::OnEngineerPieceCountChanged, {this, &EngineerPanel::OnRefreshAll});
    RefreshAll();
}

void EngineerPanel::OnRefreshAll(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshAll();
}

void EngineerPanel::RefreshAll()
{
    if (!m_EngineerModule || !m_RoleModule)
        return;
    // The lists are members that survive between redraws; without clearing, each redraw would add
    // every id again.
    m_WorkDataList.clear();
    m_UnownDataList.clear();
    // Without a list for the type both groups stay empty, and RefreshGroup hides them.
    if (const std::vector<std::string>* const engineers = TDRoleTable::GetConfigDataByType(RoleType::Engineer)) {
        for (const std::string& id : *engineers)
            (m_EngineerModule->HasOwnEngineer(id) ? m_WorkDataList : m_UnownDataList).push_back(id);
    }
    EngineerHelper::CommonSort(m_WorkDataList, *m_RoleModule);
    EngineerHelper::CommonSort(m_UnownDataList, *m_RoleModule);
    // Copies: a card's SetInfo may broadcast, and a redraw refills the members.
    const std::vector<std::string> owned = m_WorkDataList;
    const std::vector<std::string> unowned = m_UnownDataList;
    RefreshGroup(owned, true, m_WorkingTotalRoot, m_WorkingRoot, m_WorkingCount);
    RefreshGroup(unowned, false, m_UnownTotalRoot, m_UnownRoot, m_UnwonCount);
}

void EngineerPanel::RefreshGroup(const std::vector<std::string>& ids, bool owned,
                                 const Base::Handle<Engine::Node>& total, const Base::Handle<Engine::Node>& root,
                                 const Base::Handle<Engine::Label>& count)
{
    // An empty group disappears as a whole, with its heading, cells and count, and its cells are
    // left unfilled.
    const bool any = !ids.empty();
    Helper::SafeSetActive(total, any);
    Helper::SafeSetActive(root, any);
    Helper::SafeSetActive(count, any);
    if (!any)
        return;
    if (count)
        count->SetText(std::to_string(ids.size()));
    UIHelper::RefreshCell(root.get(), static_cast<int>(ids.size()), [&ids, owned](Engine::Node& cell, int index) {
        if (EngineerIcon* const card = EngineerIcon::GetOrAllocate(cell.Find("EngineerRoot"))) {
            card->SetInfo(ids[static_cast<std::size_t>(index)]);
            // These two must follow SetInfo, which switches every part back on. Unowned engineers
            // show neither level nor pieces.
            card->SetShowLv(owned);
            card->SetShowPiece(owned);
        }
        // The mask is set for each cell, even one without a card, because a reused cell may carry
        // the state of an earlier redraw.
        Helper::SafeSetActive(cell.Find("Mask"), !owned);
    });
}

} // namespace Brell
