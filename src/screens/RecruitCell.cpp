/*
 * Draws one candidate card of the pub's recruiting and maps an engineer's quality to sprite and
 * effect names. SetInfo turns an index into a role row and keeps it; RefreshEngineerInfo draws the
 * card from that row and ends in RefreshExp, which shows either the new mark or the upgrade
 * progress. The highlight, the burst and the flip are separate calls that play on a card already
 * filled. The name lookups hold no state, and the pub upgrade rows use some of them too.
 */
#include "screens/RecruitCell.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/HelperExtend.h"
#include "kernel/IKernel.h"
#include "logic/EngineerModule.h"
#include "logic/PubModule.h"
#include "logic/RoleModule.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"

#include <algorithm>
#include <array>

namespace Brell {

namespace RecruitHelper {

namespace {

// Names by quality: entry 0 for any quality but blue, purple and golden, then those three.
using QualityNames = std::array<std::string_view, 4>;

// The index is quality - blue + 1, so blue gives 1 and golden, two above it, gives 3. Golden may
// not move further from blue, or the index would run past the four names.
std::string_view ByQuality(const QualityNames& names, int quality)
{
    const int blue = static_cast<int>(EngineerQualityType::Blue);
    const int golden = static_cast<int>(EngineerQualityType::Golden);
    return quality >= blue && quality <= golden ? names[static_cast<std::size_t>(quality - blue) + 1] : names[0];
}

} // namespace

std::string_view GetRecruitCardBg(int quality)
{
    // Golden's name ends in 5, not 4, so these names cannot be built from the entry number.
    static constexpr QualityNames names{"ui_recruit_bg_card_1", "ui_recruit_bg_card_2", "ui_recruit_bg_card_3",
                                        "ui_recruit_bg_card_5"};
    return ByQuality(names, quality);
}

std::string_view GetRecruitUpgradeIcon(int quality)
{
    static constexpr QualityNames names{"ui_recruit_card_1", "ui_recruit_card_2", "ui_recruit_card_3",
                                        "ui_recruit_card_4"};
    return ByQuality(names, quality);
}

std::string_view GetRecruitProbabilityIcon(int quality)
{
    // Here and in the lookups below, entries 0 and 1 are the same: any other quality looks like
    // blue.
    static constexpr QualityNames names{"ui_icon_zhaomujilv_1001", "ui_icon_zhaomujilv_1001", "ui_icon_zhaomujilv_1002",
                                        "ui_icon_zhaomujilv_1003"};
    return ByQuality(names, quality);
}

std::string_view GetPieceCountIcon(int quality)
{
    static constexpr QualityNames names{"ui_icon_zhaomushuliang_1001", "ui_icon_zhaomushuliang_1001",
                                        "ui_icon_zhaomushuliang_1002", "ui_icon_zhaomushuliang_1003"};
    return ByQuality(names, quality);
}

std::string_view GetSelectEffectName(int quality)
{
    // Attached to the card's mask. Number 001 of this series is the highlight below, which is the
    // same for every quality.
    static constexpr QualityNames names{"Pre_UI_Select002", "Pre_UI_Select002", "Pre_UI_Select003", "Pre_UI_Select004"};
    return ByQuality(names, quality);
}

std::string_view GetFilpEffectName(int quality)
{
    // The burst that ShowBoomEffect plays.
    static constexpr QualityNames names{"Pre_UI_Boom001", "Pre_UI_Boom001", "Pre_UI_Boom002", "Pre_UI_Boom003"};
    return ByQuality(names, quality);
}

} // namespace RecruitHelper

namespace {

constexpr std::string_view HighlightEffect = "Pre_UI_Select001";
// The mask and burst effects are attached with 0 instead.
constexpr int HighlightOrder = 2;

} // namespace

void RecruitCell::Describe(Engine::Fields<RecruitCell>& fields)
{
    fields.Add("m_Atlas", &RecruitCell::m_Atlas)
        .Add("m_ScaleOneBg", &RecruitCell::m_ScaleOneBg)
        .Add("m_ScaleTwoBg", &RecruitCell::m_ScaleTwoBg)
        .Add("m_ScaleThreeBg", &RecruitCell::m_ScaleThreeBg)
        .Add("m_EngineerPaint", &RecruitCell::m_EngineerPaint)
        .Add("m_Type", &RecruitCell::m_Type)
        .Add("m_EngineerName", &RecruitCell::m_EngineerName)
        .Add("m_PieceCount", &RecruitCell::m_PieceCount)
        .Add("m_ExpRoot", &RecruitCell::m_ExpRoot)
        .Add("m_PieceSliderLength", &RecruitCell::m_PieceSliderLength)
        .Add("m_PieceSlider", &RecruitCell::m_PieceSlider)
        .Add("m_PieceValue", &RecruitCell::m_PieceValue)
        .Add("m_LvTips", &RecruitCell::m_LvTips)
        .Add("m_NewFlag", &RecruitCell::m_NewFlag)
        .Add("m_MaskRoot", &RecruitCell::m_MaskRoot)
        .Add("m_Mask", &RecruitCell::m_Mask)
        .Add("m_BoomFlag", &RecruitCell::m_BoomFlag)
        .Add("m_SelectFlag", &RecruitCell::m_SelectFlag)
        .Add("m_DetailBtn", &RecruitCell::m_DetailBtn);
}

void RecruitCell::OnCreate()
{
    if (m_DetailBtn)
        m_DetailBtn->onClick().Add({this, &RecruitCell::OnDetailBtnEvent});
}

void RecruitCell::OnStart()
{
    // Attached once, since it does not depend on the role. After this the flag is only switched on
    // and off.
    UIHelper::AttachEffect(m_SelectFlag.get(), HighlightEffect, HighlightOrder);
}

// Succeeds only with all three modules, so a method that passes this check uses them without
// testing each. Until all are found, every call asks the kernel again.
bool RecruitCell::TryGetModules()
{
    if (m_PubModule && m_RoleModule && m_EngineerModule)
        return true;
    DruneEngine::IKernel* const k = kernel();
    if (!k)
        return false;
    m_PubModule = k->GetModule<PubModule>();
    m_RoleModule = k->GetModule<RoleModule>();
    m_EngineerModule = k->GetModule<EngineerModule>();
    return m_PubModule && m_RoleModule && m_EngineerModule;
}

// The card's own atlases come first; with none assigned the inherited lookup is used. isNative is
// handed on either way.
void RecruitCell::ShowSprite(Engine::Image* image, std::string_view name, bool isNative)
{
    if (m_Atlas.empty())
        SetSprite(image, name, isNative);
    else
        UIHelper::SetSprite(m_Atlas, image, name, isNative);
}

// Index is the candidate's place in the pub module's list, and sacleCount multiplies the pieces
// and sets how many background layers show.
void RecruitCell::SetInfo(int index, int sacleCount)
{
    if (!TryGetModules())
        return;
    m_Index = index;
    m_ScaleCount = sacleCount;
    const std::string roleID = m_PubModule->GetRecruitRoleData(index);
    // An empty id or one without a table row ends the call before anything is drawn, so the card
    // goes on showing its earlier role.
    const TDRole* const role = roleID.empty() ? nullptr : TDRoleTable::GetData(roleID, false);
    if (!role)
        return;
    m_RoleData = role;
    RefreshEngineerInfo();
}

void RecruitCell::RefreshEngineerInfo()
{
    if (!m_RoleData || !TryGetModules())
        return;
    // role and quality belong to the row held on entry and are used only up to the taken check
    // below; later steps go through m_RoleData.
    const TDRole& role = *m_RoleData;
    const int quality = role.managerQuality();
    const std::string_view background = RecruitHelper::GetRecruitCardBg(quality);
    const std::array<Base::Handle<Engine::Image>, 3> layers{m_ScaleOneBg, m_ScaleTwoBg, m_ScaleThreeBg};
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        ShowSprite(layers[layer].get(), background, true);
        // Layers stack up with the multiplier: at 1 only the first shows, at 2 the first two, from
        // 3 on all of them.
        Helper::SafeSetActive(layers[layer], m_ScaleCount >= static_cast<int>(layer) + 1);
    }
    ShowSprite(m_EngineerPaint.get(), role.rolePic());
    ShowSprite(m_Type.get(), EngineerHelper::GetEngineerTypeIcon(role.managerType()));
    if (m_EngineerName)
        m_EngineerName->SetText(HelperExtend::ToLanguage(role.roleName()));
    UIHelper::AttachEffect(m_Mask.get(), RecruitHelper::GetSelectEffectName(quality), 0);
    Helper::SafeSetActive(m_MaskRoot, m_PubModule->IsGotRecruitRole(m_Index));
    // Every redraw clears the highlight, so a caller that wants it must call ShowSelectEffect
    // after filling the card.
    Helper::SafeSetActive(m_SelectFlag, false);
    // The taken check may have drawn the candidates and redrawn this card; the row held is read again.
    if (!m_RoleData)
        return;
    const TDBuildingPub* const pub = TDBuildingPubTable::GetDataByPubLv(m_PubModule->GetLv());
    if (!pub)
        return;
    // Pieces depend on the pub's level of now as well as on the quality: 5 pieces at a multiplier
    // of 3 read "x15".
    if (m_PieceCount)
        m_PieceCount->SetText(
            HelperExtend::SafeFormat("x{0}", pub->GetPieceCountByQuality(m_RoleData->managerQuality()) * m_ScaleCount));
    RefreshExp();
}

// Relies on m_RoleData alone, so it can run again without redrawing the rest of the card.
void RecruitCell::RefreshExp()
{
    if (!m_RoleData || !TryGetModules())
        return;
    const std::string roleID = m_RoleData->configID();
    const bool owned = m_EngineerModule->HasOwnEngineer(roleID);
    // A card shows either the new mark or the progress bar, never both; the rest of the method is
    // for engineers already owned.
    Helper::SafeSetActive(m_NewFlag, !owned);
    Helper::SafeSetActive(m_ExpRoot, owned);
    if (!owned)
        return;
    const int step = m_RoleModule->GetStep(roleID);
    // A step below 1 is shown as 1, and the upgrade row is looked up with the same floor so that
    // label and cost agree.
    if (m_LvTips)
        m_LvTips->SetText(std::to_string(std::max(step, 1)));
    int usable = 0;
    int total = 0;
    // Only the usable number is shown; total is filled because the call reports both.
    m_RoleModule->GetCanUseChipNum(roleID, usable, total);
    const TDRoleUpgrade* const row = TDRoleUpgradeTable::GetData(m_RoleData->upgradeGroupId(), std::max(step, 1));
    if (!row)
        return;
    const int need = row->costChip();
    // 30 pieces of 40 fill 0.75 of the bar, so a length of 200 gives 150. With 50 of 40 the bar
    // stops at full while the text still reads "50/40". A cost of 0 gives an empty bar and avoids
    // dividing by zero.
    const float fraction =
        need == 0 ? 0.0f : std::clamp(static_cast<float>(usable) / static_cast<float>(need), 0.0f, 1.0f);
    if (m_PieceSlider)
        m_PieceSlider->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                                 fraction * m_PieceSliderLength);
    if (m_PieceValue)
        m_PieceValue->SetText(HelperExtend::SafeFormat("{0}/{1}", usable, need));
}

void RecruitCell::ShowSelectEffect(bool isShow)
{
    Helper::SafeSetActive(m_SelectFlag, isShow);
}

// Needs a role, because its quality picks the burst; an unfilled card does nothing.
void RecruitCell::ShowBoomEffect()
{
    if (!m_BoomFlag || !m_RoleData)
        return;
    UIHelper::AttachEffect(m_BoomFlag.get(), RecruitHelper::GetFilpEffectName(m_RoleData->managerQuality()), 0);
    // Off and on again, so that the burst starts over.
    m_BoomFlag->SetActive(false);
    m_BoomFlag->SetActive(true);
}

// Half of a card flip: the first half turns from 0 to 90 degrees, the second from 90 back to 0. At
// 90 the card stands edge-on, so its face can change between the two calls without being seen.
void RecruitCell::ActionRaffAnima(bool isInFirstHalf, float actionTime)
{
    Engine::Node& card = node();
    const float from = isInFirstHalf ? 0.0f : 90.0f;
    const float to = isInFirstHalf ? 90.0f : 0.0f;
    // Set outright, so each half starts from its own angle wherever the card was left.
    card.SetLocalEulerAngles({0, from, 0});
    Engine::Tweens::RotateLocal(card, {0, to, 0}, actionTime, Engine::Turn::Counted);
}

// Hands over the role's config id alone; a card that was never filled opens nothing.
void RecruitCell::OnDetailBtnEvent()
{
    if (!m_RoleData)
        return;
    UIModule::S().OpenPanel(UIID::EngineerUpgradePanel, {Arg(std::string(m_RoleData->configID()))});
}

} // namespace Brell
