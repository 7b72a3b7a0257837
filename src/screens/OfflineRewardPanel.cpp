/*
 * Shows the cash amount passed in at opening and pays through CashAutoOutputModule, either plainly
 * or by way of an ad. The amount held here is only for display: GetReward is told whether to
 * double, not how much to pay. Both ways close the panel and send cash icons flying from the
 * button that was tapped.
 */
#include "screens/OfflineRewardPanel.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/text/LongToShortHelper.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/IKernel.h"
#include "logic/CashAutoOutputModule.h"
#include "screens/FlyItemRewardPanel.h"
#include "screens/RewardAds.h"

namespace Brell {

void OfflineRewardPanel::Describe(Engine::Fields<OfflineRewardPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_DoubleBtn", &OfflineRewardPanel::m_DoubleBtn)
        .Add("m_ReceiveBtn", &OfflineRewardPanel::m_ReceiveBtn)
        .Add("m_ValueText", &OfflineRewardPanel::m_ValueText)
        .Add("m_MultipleText", &OfflineRewardPanel::m_MultipleText);
}

void OfflineRewardPanel::OnPageCreate()
{
    if (DruneEngine::IKernel* const k = kernel())
        m_CashAutoOutputModule = k->GetModule<CashAutoOutputModule>();
    if (m_DoubleBtn)
        m_DoubleBtn->onClick().Add({this, &OfflineRewardPanel::OnDoubleBtnEvent});
    if (m_ReceiveBtn)
        m_ReceiveBtn->onClick().Add({this, &OfflineRewardPanel::OnReceiveBtnEvent});
}

void OfflineRewardPanel::OnOpen(ArgSpan args)
{
    // Read again at each opening, so a reused panel does not show the previous amount.
    m_RewardValue = Helper::QueryInt64Args(args, 0);
    Refresh();
}

void OfflineRewardPanel::Refresh()
{
    if (m_ValueText)
        m_ValueText->SetText("+" + LongToShortHelper::Long2ShortStr(m_RewardValue));
    if (m_MultipleText)
        m_MultipleText->SetText("(x2)");
}

void OfflineRewardPanel::OnReceiveBtnEvent()
{
    if (m_CashAutoOutputModule)
        m_CashAutoOutputModule->GetReward(false);
    // The start point is taken from the button before CloseSelf, while its node is still in place.
    if (FlyItemRewardPanel* const fly = FlyItemRewardPanel::S(); fly && m_ReceiveBtn)
        fly->FlyCash(FlyItemRewardPanel::CentreOf(m_ReceiveBtn->node()), ReceiveIcons);
    CloseSelf();
}

void OfflineRewardPanel::OnDoubleBtnEvent()
{
    // The reward may come after the panel has gone: the module pays it all the same, only the drawing is skipped.
    const Base::Handle<OfflineRewardPanel> self(this);
    CashAutoOutputModule* const module = m_CashAutoOutputModule;
    // Worked out now and captured by value, because the button may be gone when the callback runs.
    // Without a button the icons start from the zero vector.
    const Engine::Vec3 from = m_DoubleBtn ? FlyItemRewardPanel::CentreOf(m_DoubleBtn->node()) : Engine::Vec3(0);
    RewardAds::Play("offline_reward", [self, module, from](bool) {
        if (module)
            module->GetReward(true);
        if (self)
            self->CloseSelf();
        if (FlyItemRewardPanel* const fly = FlyItemRewardPanel::S())
            fly->FlyCash(from, DoubleIcons);
    });
}

} // namespace Brell
