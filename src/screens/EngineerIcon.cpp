/*
 * Draws one engineer as a card and keeps each part of it separately refreshable. SetInfo looks up
 * the role row, resets the card and then lets RefreshAll draw quality, head, pieces, level, type
 * and work building. Each part's refresh checks the role, its own show flag and the modules it
 * needs, so it can be called alone, as the show setters do. Taps go to the owner's handler if
 * there is one, otherwise to the upgrade panel. The modules are fetched on the first SetInfo and
 * then kept.
 */
#include "screens/EngineerIcon.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/HelperExtend.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/EngineerModule.h"
#include "logic/RoleModule.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "ui/UIDataTable.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"

#include <algorithm>

namespace Brell {

void EngineerIcon::Describe(Engine::Fields<EngineerIcon>& fields)
{
    fields.Add("m_SpritesData", &EngineerIcon::m_SpritesData)
        .Add("m_DetailBtn", &EngineerIcon::m_DetailBtn)
        .Add("m_QualityIcon", &EngineerIcon::m_QualityIcon)
        .Add("m_TypeIcon", &EngineerIcon::m_TypeIcon)
        .Add("m_HeadIcon", &EngineerIcon::m_HeadIcon)
        .Add("m_LvRoot", &EngineerIcon::m_LvRoot)
        .Add("m_LvTxt", &EngineerIcon::m_LvTxt)
        .Add("m_PieceRoot", &EngineerIcon::m_PieceRoot)
        .Add("m_PieceCountImg", &EngineerIcon::m_PieceCountImg)
        .Add("m_PieceCountLength", &EngineerIcon::m_PieceCountLength)
        .Add("m_PieceCountValue", &EngineerIcon::m_PieceCountValue)
        .Add("m_WorkBuildingRoot", &EngineerIcon::m_WorkBuildingRoot)
        .Add("m_WorkBuildingIcon", &EngineerIcon::m_WorkBuildingIcon);
}

EngineerIcon* EngineerIcon::GetOrAllocate(Engine::Node* parent)
{
    if (!parent)
        return nullptr;
    // Reusing a card keeps repeated redraws of the same holder from stacking cards in it.
    if (EngineerIcon* const found = parent->GetComponentInChildren<EngineerIcon>())
        return found;
    return Allocate(parent);
}

EngineerIcon* EngineerIcon::Allocate(Engine::Node* parent)
{
    // The table row of the UI id gives the template's path, and the template must already be held
    // by ResourceMgr. Each missing link ends in null, so callers have to test the result.
    const UIDataTable::Row row = UIDataTable::Get(UIID::EngineerIcon);
    if (!row)
        return nullptr;
    const auto model = ResourceMgr::S().GetResource<Engine::Template>(row->fullPath());
    if (!model)
        return nullptr;
    return model->Instantiate(parent, Engine::Keep::Local).GetComponent<EngineerIcon>();
}

void EngineerIcon::OnCreate()
{
    if (m_DetailBtn)
        m_DetailBtn->onClick().Add({this, &EngineerIcon::OnDetailBtnEvent});
}

bool EngineerIcon::TryGetModules()
{
    // Lookup repeats on later calls until all three modules are present; after that the cached
    // pointers are used.
    if (m_EngineerModule && m_RoleModule && m_BuildingModule)
        return true;
    DruneEngine::IKernel* const k = kernel();
    if (!k)
        return false;
    m_EngineerModule = k->GetModule<EngineerModule>();
    m_RoleModule = k->GetModule<RoleModule>();
    m_BuildingModule = k->GetModule<BuildingModule>();
    return m_EngineerModule && m_RoleModule && m_BuildingModule;
}

void EngineerIcon::SetInfo(std::string_view engineerUID)
{
    // The result is ignored on purpose of drawing what is possible: quality, head and type need
    // only the role row, and the other parts test their module pointers themselves.
    TryGetModules();
    const TDRole* const role = TDRoleTable::GetData(engineerUID, false);
    if (!role) {
        node().SetActive(false);
        return;
    }
    node().SetActive(true);
    m_EngineerUID = std::string(engineerUID);
    m_RoleData = role;
    // The reset must come before the refresh. It turns on the show flags that the refresh methods
    // read and blanks the texts and sprites that they fill.
    OnResetUI();
    RefreshAll();
}

void EngineerIcon::OnResetUI()
{
    m_IsShowPiece = m_IsShowLv = m_IsShowType = m_IsShowBuildingIcon = true;
    for (const Base::Handle<Engine::Image>& image : {m_QualityIcon, m_TypeIcon, m_HeadIcon})
        ShowSprite(image.get(), {});
    if (m_LvTxt)
        m_LvTxt->SetText("");
    if (m_PieceCountValue)
        m_PieceCountValue->SetText("");
    if (m_PieceCountImg)
        m_PieceCountImg->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, m_PieceCountLength);
}

void EngineerIcon::ShowSprite(Engine::Image* image, std::string_view name)
{
    UIHelper::SetSprite(m_SpritesData, image, name, false);
}

void EngineerIcon::RefreshAll()
{
    if (m_RoleData) {
        ShowSprite(m_QualityIcon.get(), EngineerHelper::GetEngineerQualityIcon(m_RoleData->managerQuality()));
        ShowSprite(m_HeadIcon.get(), m_RoleData->roleIcon());
    }
    RefreshPiece();
    RefreshLv();
    RefreshType();
    RefreshWorkBuilding();
}

void EngineerIcon::RefreshLv()
{
    const bool shown = m_RoleData && m_IsShowLv;
    Helper::SafeSetActive(m_LvRoot, shown);
    // Levels below 1 are shown as 1, so a level of 0 reads "1".
    if (shown && m_LvTxt && m_RoleModule)
        m_LvTxt->SetText(std::to_string(std::max(m_RoleModule->GetLevel(m_EngineerUID), 1)));
}

void EngineerIcon::RefreshType()
{
    const bool shown = m_RoleData && m_IsShowType;
    Helper::SafeSetActive(m_TypeIcon, shown);
    if (shown)
        ShowSprite(m_TypeIcon.get(), EngineerHelper::GetEngineerTypeIcon(m_RoleData->managerType()));
}

void EngineerIcon::RefreshWorkBuilding()
{
    // Hiding the block first means that every early return below leaves it hidden, including when
    // a reused card had shown it for another engineer.
    Helper::SafeSetActive(m_WorkBuildingRoot, false);
    if (!m_RoleData || !m_IsShowBuildingIcon || !m_EngineerModule || !m_BuildingModule)
        return;
    const int uid = m_EngineerModule->GetEngineerWorkingBuilding(m_EngineerUID);
    // Only a positive uid that has a building row counts as a workplace.
    if (uid <= 0 || !TDBuildingTable::GetData(uid, false))
        return;
    Helper::SafeSetActive(m_WorkBuildingRoot, true);
    SetSprite(m_WorkBuildingIcon.get(), m_BuildingModule->GetIcon(m_BuildingModule->GetObjByUID(uid)));
}

void EngineerIcon::RefreshPiece()
{
    // Hidden first, as in RefreshWorkBuilding. The show flag alone is not enough to bring the
    // block back: an engineer the player does not own never shows pieces.
    Helper::SafeSetActive(m_PieceRoot, false);
    if (!m_RoleData || !m_IsShowPiece || !m_EngineerModule || !m_RoleModule ||
        !m_EngineerModule->HasOwnEngineer(m_EngineerUID))
        return;
    Helper::SafeSetActive(m_PieceRoot, true);
    int usable = 0;
    int total = 0;
    m_RoleModule->GetCanUseChipNum(m_EngineerUID, usable, total);
    // The card reads the upgrade rows by level: an engineer's level number is its step key.
    const TDRoleUpgrade* const row =
        TDRoleUpgradeTable::GetData(m_RoleData->upgradeGroupId(), m_RoleModule->GetLevel(m_EngineerUID));
    if (!row)
        return;
    const TDRoleUpgrade* const next = TDRoleUpgradeTable::GetData(row->groupID(), row->level() + 1);
    // The bar fills by usable pieces over the cost in the current level's row. With a cost of 40
    // and a length of 200, 10 pieces give 0.25 and a width of 50, while 60 pieces give 1.5,
    // clamped to the full 200. A cost of 0 gives an empty bar instead of a division by zero, and
    // the last level, having no next row, gives a full one.
    const float fraction =
        next ? (row->costChip() == 0 ? 0.0f : static_cast<float>(usable) / static_cast<float>(row->costChip())) : 1.0f;
    if (m_PieceCountImg)
        m_PieceCountImg->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                                   std::clamp(fraction, 0.0f, 1.0f) * m_PieceCountLength);
    // At the last level the text falls back to the cost of the step before it. If that step cost
    // 40, 12 usable pieces read "12/40"; if the group has a single row, they read "12/0". The text
    // is not clamped, so 60 pieces against 40 read "60/40".
    int need = row->costChip();
    if (!next) {
        const TDRoleUpgrade* const previous = TDRoleUpgradeTable::GetData(row->groupID(), row->level() - 1);
        need = previous ? previous->costChip() : 0;
    }
    if (m_PieceCountValue)
        m_PieceCountValue->SetText(HelperExtend::SafeFormat("{0}/{1}", usable, need));
}

void EngineerIcon::OnDetailBtnEvent()
{
    if (m_OnClick) {
        // A copy: the handler may replace itself or destroy the card.
        const ClickHandler handler = m_OnClick;
        // No member may be touched after this call, since the card may be gone; hence the return
        // straight after it.
        handler(node());
        return;
    }
    UIModule::S().OpenPanel(UIID::EngineerUpgradePanel, {Arg(m_EngineerUID)});
}

void EngineerIcon::SetOnClick(ClickHandler handler)
{
    m_OnClick = std::move(handler);
    // Passing an empty handler restores the default tap but leaves the button's enabled state as
    // it was.
    if (m_OnClick)
        SetEnableEvent(true);
}

void EngineerIcon::SetEnableEvent(bool enable)
{
    if (m_DetailBtn)
        m_DetailBtn->SetInteractable(enable);
}

bool EngineerIcon::enableEvent() const
{
    return m_DetailBtn && m_DetailBtn->interactable();
}

void EngineerIcon::SetShowPiece(bool show)
{
    // The flag outlasts this redraw: RefreshAll respects it until the next SetInfo turns it on
    // again. The other three setters work the same way.
    m_IsShowPiece = show;
    RefreshPiece();
}

void EngineerIcon::SetShowLv(bool show)
{
    m_IsShowLv = show;
    RefreshLv();
}

void EngineerIcon::SetShowType(bool show)
{
    m_IsShowType = show;
    RefreshType();
}

void EngineerIcon::SetShowBuildingIcon(bool show)
{
    m_IsShowBuildingIcon = show;
    RefreshWorkBuilding();
}

} // namespace Brell
