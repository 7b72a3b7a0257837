/*
 * Runs the cash box wheel from the swinging pointer to the payout. Opening reads the multipliers,
 * lays them over fixed angle ranges and starts an endless swing whose every update turns the
 * pointer's angle into m_CusCount. Draw pauses the swing, waits briefly and asks for an ad with
 * that multiplier fixed; the ad callback pays and closes the panel. OnClose stops both tweens and
 * tells the raffle module that the box is done.
 */
#include "screens/RafflePanel.h"

#include "base/Format.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/text/HelperExtend.h"
#include "foundation/text/LongToShortHelper.h"
#include "foundation/values/ParamReader.h"
#include "kernel/IKernel.h"
#include "logic/DataBaseModule.h"
#include "logic/Numbers.h"
#include "logic/RaffleModule.h"
#include "screens/FlyItemRewardPanel.h"
#include "screens/RewardAds.h"
#include "tables/game/TDConst.h"

#include <algorithm>
#include <functional>

namespace Brell {

void RafflePanel::Describe(Engine::Fields<RafflePanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_CloseBtn", &RafflePanel::m_CloseBtn)
        .Add("m_DrawBtn", &RafflePanel::m_DrawBtn)
        .Add("m_CancelDrawBtn", &RafflePanel::m_CancelDrawBtn)
        .Add("m_RewardTxt", &RafflePanel::m_RewardTxt)
        .Add("m_CountTxt", &RafflePanel::m_CountTxt)
        .Add("m_PointerRoot", &RafflePanel::m_PointerRoot)
        .Add("m_FirstStep", &RafflePanel::m_FirstStep)
        .Add("m_SecondStep", &RafflePanel::m_SecondStep)
        .Add("m_ThirdStep", &RafflePanel::m_ThirdStep)
        .Add("m_FourthStep", &RafflePanel::m_FourthStep);
}

void RafflePanel::OnPageCreate()
{
    if (m_CloseBtn)
        m_CloseBtn->onClick().Add({this, &RafflePanel::OnCloseBtnEvent});
    if (m_DrawBtn)
        m_DrawBtn->onClick().Add({this, &RafflePanel::OnDrawBtnEvent});
    if (m_CancelDrawBtn)
        m_CancelDrawBtn->onClick().Add({this, &RafflePanel::OnCancelDrawBtnEvent});
    if (DruneEngine::IKernel* const k = kernel()) {
        m_RaffleModule = k->GetModule<RaffleModule>();
        m_DataBaseModule = k->GetModule<DataBaseModule>();
    }
}

void RafflePanel::OnOpen(ArgSpan)
{
    // A new flag for each opening. Callbacks from an earlier opening hold the old one, so they
    // cannot mark this box as paid.
    m_BoxPaid = std::make_shared<bool>(false);
    m_AnimationTime = TDConstTable::QueryFloat(ConstType::CashBoxPointerMoveTime, 0);
    RefreshAll();
}

void RafflePanel::OnClose()
{
    // A draw still waiting to ask for its ad is dropped with the box.
    m_DrawWait.Kill();
    m_CusTween.Kill();
    if (m_RaffleModule)
        m_RaffleModule->CloseRafflePanel();
}

// The order matters: the ranges take their counts from the ratio list, and the swing takes its
// start and end from the ranges.
void RafflePanel::RefreshAll()
{
    InitCashBoxRatio();
    InitRangeData();
    AutoRotatePoint();
    SetCusRewardStr();
}

void RafflePanel::InitCashBoxRatio()
{
    m_BoxRatioList.clear();
    ParamReader reader(TDConstTable::QueryString(ConstType::CashBoxRatio, "1;2;3;5"));
    while (reader.HasData())
        m_BoxRatioList.push_back(reader.ReadInt());
    // Largest first, to match the ranges, which run from narrowest to widest: "1;2;3;5" becomes 5,
    // 3, 2, 1, and 5 gets the thin middle sector.
    std::sort(m_BoxRatioList.begin(), m_BoxRatioList.end(), std::greater<>());
    // The step labels are written only for exactly four ratios.
    if (m_BoxRatioList.size() != 4)
        return;
    const Base::Handle<Engine::Node>* const steps[] = {&m_FirstStep, &m_SecondStep, &m_ThirdStep, &m_FourthStep};
    for (std::size_t k = 0; k < 4; ++k) {
        if (!*steps[k])
            continue;
        const std::string text = HelperExtend::SafeFormat("x{0}", m_BoxRatioList[k]);
        for (Engine::Label* label : (*steps[k])->GetComponentsInChildren<Engine::Label>(Engine::Inactive::Include))
            label->SetText(text);
    }
}

void RafflePanel::InitRangeData()
{
    // The ranges are nested, each holding the one before it, so a sector is what its range adds on
    // both sides of the smaller one. The widest spans 97.2 degrees and the narrowest 5.16, about
    // 5% of the swing.
    static constexpr float Ranges[4][2] = {{-2.76f, 2.4f}, {-13, 12.6f}, {-28.5f, 28}, {-48.7f, 48.5f}};
    m_RangeDataList.clear();
    for (std::size_t k = 0; k < 4; ++k) {
        // A ratio missing from the list counts as 0.
        const int count = k < m_BoxRatioList.size() ? m_BoxRatioList[k] : 0;
        m_RangeDataList.push_back({count, Ranges[k][0], Ranges[k][1]});
    }
    m_MinData = m_RangeDataList.front();
    for (const CountRangeData& data : m_RangeDataList) {
        if (data.count < m_MinData.count)
            m_MinData = data;
    }
    m_CusCount = m_MinData.count;
    // The pointer starts at the upper edge of the smallest multiplier's range; AutoRotatePoint
    // swings it from there to the lower edge and back.
    if (m_PointerRoot)
        m_PointerRoot->SetLocalRotation(Engine::FromEuler({0, 0, m_MinData.maxRange}));
    SetCountStr();
}

void RafflePanel::AutoRotatePoint()
{
    m_CusTween.Kill();
    // Without a swing time the pointer stands still on the smallest multiplier.
    if (!m_PointerRoot || !(m_AnimationTime > 0))
        return;
    // Linear easing makes the time spent on a multiplier proportional to its width. The tween
    // never ends by itself, so OnClose has to kill it.
    m_CusTween = Engine::Tweens::RotateLocal(*m_PointerRoot, {0, 0, m_MinData.minRange}, m_AnimationTime)
                     .SetEase(Engine::Ease::Linear)
                     .SetLoops(Engine::Tween::Endless, Engine::Loop::Yoyo)
                     .OnUpdate({this, &RafflePanel::SetCount});
}

std::optional<int> RafflePanel::CountAt(float angle) const
{
    // The first match wins, which the nested ranges rely on: 1 degree lies in all four, and only
    // the order of the list makes it the narrowest one's.
    for (const CountRangeData& data : m_RangeDataList) {
        if (data.minRange < angle && angle <= data.maxRange)
            return data.count;
    }
    return std::nullopt;
}

void RafflePanel::SetCount()
{
    if (!m_PointerRoot)
        return;
    float angle = m_PointerRoot->localEulerAngles().z;
    // Brings the angle into -180 up to but not including 180, the form the ranges use. A reading
    // of 350 becomes -10, which misses the first range and lands in the second: multiplier 3 with
    // the default ratios.
    while (angle < 0)
        angle += 360;
    while (angle >= 360)
        angle -= 360;
    if (angle >= 180)
        angle -= 360;
    // Outside every range, as at the excluded lower end of the swing, the last multiplier stays.
    if (const std::optional<int> count = CountAt(angle))
        m_CusCount = *count;
    SetCountStr();
}

void RafflePanel::SetCountStr()
{
    if (m_CountTxt)
        m_CountTxt->SetText(HelperExtend::SafeFormat("(x{0})", m_CusCount));
}

void RafflePanel::SetCusRewardStr()
{
    // The reward before multiplying; the multiplier has its own label.
    if (m_RewardTxt)
        m_RewardTxt->SetText(
            LongToShortHelper::Long2ShortStr(m_RaffleModule ? m_RaffleModule->GetRaffleBaseReward() : 0));
}

void RafflePanel::OnDrawBtnEvent()
{
    // One wait at a time; a draw after a failed or dropped ad starts a new one.
    if (m_DrawWait.isPlaying())
        return;
    m_CusTween.Pause();
    m_DrawWait = Engine::Tweens::DelayedCall(DrawWait, {this, &RafflePanel::OnDrawWaitEnd});
}

void RafflePanel::OnDrawWaitEnd()
{
    // The callback may run after the panel has closed, so all it needs is copied here, the
    // button's position included, and the panel itself is reached only through a handle that is
    // checked.
    const Base::Handle<RafflePanel> self(this);
    const std::shared_ptr<bool> paid = m_BoxPaid;
    RaffleModule* const raffle = m_RaffleModule;
    DataBaseModule* const currency = m_DataBaseModule;
    const int count = m_CusCount;
    const Engine::Vec3 from = m_DrawBtn ? FlyItemRewardPanel::CentreOf(m_DrawBtn->node()) : Engine::Vec3(0);
    RewardAds::Play("Raffle", [self, paid, raffle, currency, count, from](bool) {
        if (!paid || *paid)
            return;
        *paid = true;
        // Read before CloseSelf, because closing tells the raffle module to finish the box. A base
        // of 1000 at multiplier 3 pays 3000; a product too large is capped instead of wrapping
        // round.
        const std::int64_t base = raffle ? raffle->GetRaffleBaseReward() : 0;
        if (currency)
            currency->AddCurrency("ItemCash", Numbers::SaturatingMul(base, count), "Normal");
        if (self)
            self->CloseSelf();
        if (FlyItemRewardPanel* const fly = FlyItemRewardPanel::S())
            fly->FlyCash(from, FlyIcons);
    });
}

} // namespace Brell
