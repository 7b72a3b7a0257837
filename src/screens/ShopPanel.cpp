/*
 * Turns openings, tab presses and asked-for positions into one thing: a normalized vertical
 * position of the scroll rect, clamped to 0 to 1. An opening with an argument reaches it after a
 * delayed call held in m_ScrollWait, one without goes to the special goods at once. Select keeps
 * the marked tab in m_SelectBtn, so the old one can be unmarked before the new one is marked. From
 * OnPageCreate to OnDispose the page also lends its reward outlet to the rules through LogicLinks.
 */
#include "screens/ShopPanel.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/values/ArgQueries.h"
#include "kernel/IKernel.h"
#include "logic/LogicLinks.h"
#include "logic/ShopModule.h"
#include "screens/ShopRewardPanel.h"

#include <algorithm>
#include <cmath>

namespace Brell {

namespace {

// The sections take their places in the first frames; an opening with a position scrolls after them.
constexpr float ScrollWaitSeconds = 0.2f;

// How the shop's rules show what the no-ads privilege gives each day; it holds nothing, so one serves every shop.
ShopRewardScreens& RewardOutlet()
{
    // Built on the first call and at the same address from then on, which is what lets OnDispose
    // recognize it by comparing pointers.
    static ShopRewardScreens outlet;
    return outlet;
}

} // namespace

void ShopPanel::Describe(Engine::Fields<ShopPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_BackBtn", &ShopPanel::m_BackBtn)
        .Add("m_ShopScrollRect", &ShopPanel::m_ShopScrollRect)
        .Add("m_SpecialShopRoot", &ShopPanel::m_SpecialShopRoot)
        .Add("m_CurrencyShopRoot", &ShopPanel::m_CurrencyShopRoot)
        .Add("m_SpecialShopSelectBtn", &ShopPanel::m_SpecialShopSelectBtn)
        .Add("m_CurrencyShopSelectBtn", &ShopPanel::m_CurrencyShopSelectBtn)
        .Add("m_PageRoot", &ShopPanel::m_PageRoot);
}

void ShopPanel::OnPageCreate()
{
    LogicLinks::Get().shopScreens = &RewardOutlet();
    if (DruneEngine::IKernel* const k = kernel())
        m_ShopModule = k->GetModule<ShopModule>();
    if (m_BackBtn)
        m_BackBtn->onClick().Add({this, &ShopPanel::CloseSelf});
    if (m_SpecialShopSelectBtn)
        m_SpecialShopSelectBtn->onClick().Add({this, &ShopPanel::OnSpecialiShopSelectEvent});
    if (m_CurrencyShopSelectBtn)
        m_CurrencyShopSelectBtn->onClick().Add({this, &ShopPanel::OnCurrencyShopSelectEvent});
}

void ShopPanel::OnOpen(ArgSpan args)
{
    // The shop may be opened again while it runs (from its own currency bar): the last position asked for wins.
    m_ScrollWait.Kill();
    if (!args.empty()) {
        m_ScrollTarget = Helper::QueryFloatArgs(args, 0);
        m_ScrollWait =
            Engine::Tweens::DelayedCall(ScrollWaitSeconds, {this, &ShopPanel::OnScrollWaitEnd}).SetTarget(node());
    } else {
        OnSpecialiShopSelectEvent();
    }
    AttachPage(UIID::CurrencyPage, m_PageRoot.get());
}

void ShopPanel::OnDispose()
{
    // Taken back only if it is still this outlet: one that someone else has put there since stays
    // in place.
    if (LogicLinks::Get().shopScreens == &RewardOutlet())
        LogicLinks::Get().shopScreens = nullptr;
}

void ShopPanel::OnClose()
{
    // Stops the pending scroll first, so it can't move the page after the panel has closed.
    m_ScrollWait.Kill();
    AbstractPanel::OnClose();
}

void ShopPanel::OnScrollWaitEnd()
{
    JumpScrollRectToPosition(m_ScrollTarget);
    Select(m_SpecialShopSelectBtn);
}

void ShopPanel::OnSpecialiShopSelectEvent()
{
    JumpScrollRectToStart(m_SpecialShopRoot.get());
    Select(m_SpecialShopSelectBtn);
}

void ShopPanel::OnCurrencyShopSelectEvent()
{
    JumpScrollRectToStart(m_CurrencyShopRoot.get());
    Select(m_CurrencyShopSelectBtn);
}

void ShopPanel::Select(const Base::Handle<Engine::Button>& tab)
{
    // The old tab is unmarked before the new one is marked, so choosing the selected tab again
    // leaves it selected. On the first call there is no old tab.
    if (m_SelectBtn)
        SetSelectState(&m_SelectBtn->node(), false);
    m_SelectBtn = tab;
    if (m_SelectBtn)
        SetSelectState(&m_SelectBtn->node(), true);
}

void ShopPanel::JumpScrollRectToStart(const Engine::RectTransform* jumpTarget)
{
    Engine::ScrollRect* const scroll = m_ShopScrollRect.get();
    const Engine::RectTransform* const content = scroll ? scroll->content() : nullptr;
    const Engine::RectTransform* const viewport = scroll ? scroll->viewport() : nullptr;
    if (!jumpTarget || !content || !viewport)
        return;
    // Content no taller than the view has nowhere to scroll: it stays at the top.
    const float range = content->size().y - viewport->size().y;
    // With content 3000 high and a view of 1000 the range is 2000: a target at y -500 gives 1 -
    // 500/2000 = 0.75. One at -2500 gives -0.25, which the clamp below turns into 0, the bottom.
    const float position = range > 0 ? 1 - std::abs(jumpTarget->node().localPosition().y) / range : 1;
    scroll->SetVerticalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
}

void ShopPanel::JumpScrollRectToPosition(float pos)
{
    // NaN needs its own case, as std::clamp would hand it through unchanged; it goes to the top.
    if (Engine::ScrollRect* const scroll = m_ShopScrollRect.get())
        scroll->SetVerticalNormalizedPosition(std::isnan(pos) ? 1.0f : std::clamp(pos, 0.0f, 1.0f));
}

void ShopPanel::SetSelectState(Engine::Node* root, bool isSelect)
{
    if (!root)
        return;
    Helper::SafeSetActive(root->Find("Common"), !isSelect);
    Helper::SafeSetActive(root->Find("Select"), isSelect);
}

} // namespace Brell
