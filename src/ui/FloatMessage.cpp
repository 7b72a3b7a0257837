/*
 * Delivers short toasts to a panel that may not be loaded yet, then paces and animates them. A
 * message becomes a closure that runs at once on a found panel, or waits in m_Waiting until
 * OnPanelOpened hands over the batch. The panel turns it into a FloatMsg whose concrete type picks
 * one of two instance pools, and a cell from that pool fills itself through the virtual
 * SetFloatMsg. m_LastSendTime and m_AnimItemCount are shared by Show, the tween callbacks and
 * OnUpdate: the first spaces the toasts, the second keeps the panel open while cells are in
 * flight.
 */
#include "ui/FloatMessage.h"

#include "engine/canvas/Canvas.h"
#include "engine/core/Time.h"
#include "engine/scene/InstancePool.h"
#include "engine/tween/Tweens.h"
#include "foundation/text/LongToShortHelper.h"
#include "tables/game/TDItem.h"
#include "ui/UIModule.h"

namespace Brell {

void FloatMessage::ShowMsg(std::optional<std::string> msg)
{
    // The closure owns the text, because it may run long after the caller has returned.
    Deliver([msg = std::move(msg)](FloatMessagePanel& panel) { panel.ShowMsg(msg); });
}

void FloatMessage::ShowGetItem(std::optional<std::string> msg, std::string itemId, std::int64_t itemNum)
{
    Deliver([msg = std::move(msg), itemId = std::move(itemId), itemNum](FloatMessagePanel& panel) {
        panel.ShowGetItem(msg, itemId, itemNum);
    });
}

void FloatMessage::Deliver(Delivery delivery)
{
    UIModule& ui = UIModule::S();
    // The cast yields null both for no panel and for one of another type; either way the delivery
    // is queued.
    if (auto* panel = dynamic_cast<FloatMessagePanel*>(ui.FindPanel(UIID::FloatMessagePanel))) {
        delivery(*panel);
        return;
    }
    m_Waiting.push_back(std::move(delivery));
    // While the panel loads its one open callback is already waiting; a second opening would replace it.
    if (!ui.IsOpened(UIID::FloatMessagePanel))
        ui.OpenPanel(UIID::FloatMessagePanel, {this, &FloatMessage::OnPanelOpened}, {});
}

void FloatMessage::OnPanelOpened(AbstractPanel* opened)
{
    // Emptying the member first lets a delivery queue new messages without changing the vector
    // being walked. If the panel did not come, the batch is dropped with this local.
    std::vector<Delivery> waiting = std::exchange(m_Waiting, {});
    auto* const panel = dynamic_cast<FloatMessagePanel*>(opened);
    if (!panel)
        return;
    // A delivery may lead to the panel's destruction, so the handle is asked again before each
    // one.
    const Base::Handle<FloatMessagePanel> alive(panel);
    for (const Delivery& delivery : waiting) {
        if (FloatMessagePanel* target = alive.get())
            delivery(*target);
    }
}

void FloatMessageCell::Describe(Engine::Fields<FloatMessageCell>& fields)
{
    fields.Add("m_Text", &FloatMessageCell::m_Text);
}

void FloatMessageCell::SetFloatMsg(const FloatMsg* msg)
{
    if (!msg)
        return;
    if (Engine::Label* text = m_Text.get())
        text->SetText(msg->message);
}

void FloatMsgCellGetItem::Describe(Engine::Fields<FloatMsgCellGetItem>& fields)
{
    fields.Inherit<FloatMessageCell>()
        .Add("m_Icon", &FloatMsgCellGetItem::m_Icon)
        .Add("m_NumText", &FloatMsgCellGetItem::m_NumText);
}

void FloatMsgCellGetItem::SetFloatMsg(const FloatMsg* msg)
{
    FloatMessageCell::SetFloatMsg(msg);
    // Null or a plain text message stops here, leaving icon and amount as they were.
    const auto* const item = dynamic_cast<const FloatMsgGetItem*>(msg);
    if (!item)
        return;
    SetSprite(m_Icon.get(), TDItemTable::GetItemIcon(item->itemId), false);
    if (Engine::Label* number = m_NumText.get())
        number->SetText("x" + LongToShortHelper::Long2ShortStr(item->itemNum, false) + " ");
}

void FloatMessagePanel::Describe(Engine::Fields<FloatMessagePanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_TextTemplate", &FloatMessagePanel::m_TextTemplate)
        .Add("m_GetItemTemplate", &FloatMessagePanel::m_GetItemTemplate)
        .Add("m_Root", &FloatMessagePanel::m_Root)
        .Add("m_StartPos", &FloatMessagePanel::m_StartPos)
        .Add("m_EndPos", &FloatMessagePanel::m_EndPos)
        .Add("m_AnimTime", &FloatMessagePanel::m_AnimTime)
        .Add("m_SendOffsetTime", &FloatMessagePanel::m_SendOffsetTime);
}

void FloatMessagePanel::Init()
{
    // Both OnPageCreate and Show call this, so whichever comes first builds the pools and later
    // calls do nothing.
    if (m_IsInit)
        return;
    m_IsInit = true;
    // A missing template gives a null pool, and Show then drops the toasts of that kind.
    const auto makePool = [this](const char* name, Engine::Component* cell) -> Engine::InstancePool* {
        if (!cell)
            return nullptr;
        Engine::Node& holder = Engine::Node::Create(name, &node());
        auto& pool = holder.AddComponent<Engine::InstancePool>();
        pool.SetTemplate(cell->node());
        // The template is a live node of the panel and would be seen itself; Show activates each
        // spawned cell.
        cell->node().SetActive(false);
        return &pool;
    };
    m_TextPool = makePool("FloatMsg", m_TextTemplate.get());
    m_ItemPool = makePool("FloatMsgGetItem", m_GetItemTemplate.get());
}

void FloatMessagePanel::ShowMsg(std::optional<std::string> msg)
{
    if (msg)
        Show(std::make_shared<FloatMsg>(std::move(*msg)), true);
}

void FloatMessagePanel::ShowGetItem(std::optional<std::string> text, std::string itemId, std::int64_t itemNum)
{
    // Unlike ShowMsg, a missing text still shows a toast, with an empty text beside the icon and
    // amount.
    Show(std::make_shared<FloatMsgGetItem>(text.value_or(std::string()), std::move(itemId), itemNum), true);
}

void FloatMessagePanel::Show(std::shared_ptr<const FloatMsg> msg, bool check)
{
    Init();
    const double now = Engine::Time::realTime();
    // With the default 0.1 s, toasts at 5.00, 5.04 and 5.08 show the first at once and queue two;
    // OnUpdate sends the 5.08 one after 5.10 and the 5.04 one a further interval later.
    if (check && now - m_LastSendTime <= m_SendOffsetTime) {
        m_MsgList.push_back(std::move(msg));
        return;
    }
    const bool isItem = dynamic_cast<const FloatMsgGetItem*>(msg.get()) != nullptr;
    Engine::InstancePool* const pool = (isItem ? m_ItemPool : m_TextPool).get();
    Engine::Node* const root = m_Root.get();
    Engine::Node* const cell = pool && root ? pool->Spawn(root) : nullptr;
    // Set before the cell is checked, so a toast that got no cell still uses up its interval.
    m_LastSendTime = now;
    if (!cell)
        return;
    if (auto* filler = cell->GetComponent<FloatMessageCell>())
        filler->SetFloatMsg(msg.get());
    cell->SetActive(true);
    ++m_AnimItemCount;
    cell->SetParent(root, Engine::Keep::Local);
    auto* const rect = cell->GetComponent<Engine::RectTransform>();
    auto& group = cell->GetOrAddComponent<Engine::CanvasGroup>();
    // A pooled cell comes back from its last fade with alpha 0.
    group.SetAlpha(1);
    // The tweens can outlive the panel and the cell, so their callbacks hold handles instead of
    // pointers.
    const Base::Handle<FloatMessagePanel> self(this);
    const Base::Handle<Engine::Node> flying(cell);
    const Base::Handle<Engine::CanvasGroup> fading(&group);
    const float seconds = m_AnimTime;
    // Second half of the flight: the fade takes as long as the move, so a toast lasts 2 s at the
    // default m_AnimTime of 1. The count drops only when the fade ends.
    const auto land = [self, flying, fading, seconds] {
        Engine::CanvasGroup* const faded = fading.get();
        if (!faded)
            return;
        Engine::Tweens::Fade(*faded, 0.0f, seconds).SetEase(Engine::Ease::Linear).OnComplete([self, flying] {
            Engine::InstancePool::Despawn(flying.get());
            if (FloatMessagePanel* panel = self.get())
                --panel->m_AnimItemCount;
        });
    };
    if (rect) {
        rect->SetAnchoredPosition(m_StartPos);
        Engine::Tweens::MoveAnchored(*rect, m_EndPos, seconds).SetEase(Engine::Ease::Linear).OnComplete(land);
    } else {
        // Without a RectTransform there is nothing to move, and the cell fades where it stands.
        land();
    }
}

void FloatMessagePanel::OnUpdate()
{
    if (!m_IsOpen)
        return;
    if (!m_MsgList.empty() && Engine::Time::realTime() - m_LastSendTime > m_SendOffsetTime) {
        std::shared_ptr<const FloatMsg> newest = std::move(m_MsgList.back());
        m_MsgList.pop_back();
        // The interval was checked just above, so Show is told not to queue the toast again.
        Show(std::move(newest), false);
    }
    // A toast sent just above has already raised the count and keeps the panel open. An opening
    // that brought no toast is closed here too.
    if (m_MsgList.empty() && m_AnimItemCount == 0)
        CloseSelfPanel();
}

} // namespace Brell
