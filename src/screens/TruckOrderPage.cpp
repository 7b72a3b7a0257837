/*
 * Stacks a card for each pushed truck sale and retires them from the top. m_ShowList holds the
 * card of each slot and m_ReadyDict tells whether that card has finished sliding; both change
 * together whenever a card enters, climbs or leaves. Push only starts a card's entrance. From
 * there the ends of the tweens drive everything: a card that arrives at the top holds and fades,
 * any other looks for a free slot above, and each departure lets the rest climb.
 */
#include "screens/TruckOrderPage.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/LongToShortHelper.h"
#include "tables/game/TDItem.h"
#include "ui/UIHelper.h"

namespace Brell {

Base::Handle<TruckOrderPage> TruckOrderPage::s_Instance;

// The card

void TruckOrderCell::Describe(Engine::Fields<TruckOrderCell>& fields)
{
    fields.Add("m_NoramlTruckFlag", &TruckOrderCell::m_NoramlTruckFlag)
        .Add("m_GemTruckFlag", &TruckOrderCell::m_GemTruckFlag)
        .Add("m_ItemRoot", &TruckOrderCell::m_ItemRoot)
        .Add("m_PriceItem", &TruckOrderCell::m_PriceItem);
}

void TruckOrderCell::Refresh(bool isGemTruck, std::string_view currency, std::int64_t amount,
                             std::span<const ItemGroup> costItems)
{
    Helper::SafeSetActive(m_NoramlTruckFlag, !isGemTruck);
    Helper::SafeSetActive(m_GemTruckFlag, isGemTruck);
    RefreshItems(costItems);
    if (m_PriceItem)
        RefreshItem(*m_PriceItem, currency, "+" + LongToShortHelper::Long2ShortStr(amount));
}

// Rows are cloned when short and never removed, since a pooled card is filled again for other
// trucks. A card that showed 3 goods and now gets 1 keeps its three rows and hides two. The first
// child is both the first row and the source of the clones, so a root without children shows
// nothing.
void TruckOrderCell::RefreshItems(std::span<const ItemGroup> costItems)
{
    if (!m_ItemRoot || m_ItemRoot->childCount() == 0)
        return;
    const Engine::Node& rowTemplate = m_ItemRoot->child(0);
    while (m_ItemRoot->childCount() < static_cast<int>(costItems.size()))
        rowTemplate.Clone(m_ItemRoot.get());
    for (Engine::Node& row : m_ItemRoot->children())
        row.SetActive(false);
    for (std::size_t i = 0; i < costItems.size(); ++i) {
        Engine::Node& row = m_ItemRoot->child(static_cast<int>(i));
        row.SetActive(true);
        RefreshItem(row, costItems[i].itemID, "-" + std::to_string(costItems[i].count));
    }
}

// An empty or unknown item id gives an empty sprite name, but the text is still written.
void TruckOrderCell::RefreshItem(Engine::Node& root, std::string_view itemID, std::string_view text)
{
    const TDItem* const item = itemID.empty() ? nullptr : TDItemTable::GetData(itemID, false);
    SetSprite(UIHelper::Find<Engine::Image>(&root, "Icon"), item ? std::string_view(item->icon()) : "");
    if (auto* const label = UIHelper::Find<Engine::Label>(&root, "Text"))
        label->SetText(text);
}

// The column

void TruckOrderPage::Describe(Engine::Fields<TruckOrderPage>& fields)
{
    fields.Inherit<AbstractPage>().Add("m_Cell", &TruckOrderPage::m_Cell);
}

void TruckOrderPage::OnPageCreate()
{
    s_Instance = this;
    if (!m_Cell)
        return;
    m_CellPool = &node().AddComponent<Engine::InstancePool>();
    // The template sits in the page itself, so it is hidden; Push activates each spawned card.
    m_Cell->node().SetActive(false);
    m_CellPool->SetTemplate(m_Cell->node());
}

void TruckOrderPage::OnDestroy()
{
    // Cleared only if it still points here, so that a newer page that has already registered
    // itself stays reachable.
    if (s_Instance.get() == this)
        s_Instance = nullptr;
    AbstractPage::OnDestroy();
}

void TruckOrderPage::Push(bool isGemTruck, std::string_view currency, std::int64_t amount,
                          std::span<const ItemGroup> costItems)
{
    if (!m_CellPool || !m_Cell)
        return;
    Engine::Node* const cell = m_CellPool->Spawn(m_Cell->node().parent());
    auto* const rect = cell ? cell->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect)
        return;
    cell->SetActive(true);
    if (auto* const card = cell->GetComponent<TruckOrderCell>())
        card->Refresh(isGemTruck, currency, amount, costItems);
    StartEnter(*rect);
}

std::vector<Engine::Node*> TruckOrderPage::slots() const
{
    std::vector<Engine::Node*> result;
    for (const auto& cell : m_ShowList)
        result.push_back(cell ? &cell->node() : nullptr);
    return result;
}

// The template's height is the distance between slots.
float TruckOrderPage::CellHeight() const
{
    const auto* const rect = m_Cell ? m_Cell->node().GetComponent<Engine::RectTransform>() : nullptr;
    return rect ? rect->size().y : 0;
}

Engine::RectTransform* TruckOrderPage::SlotCell(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_ShowList.size()) ? m_ShowList[static_cast<std::size_t>(slot)].get()
                                                                   : nullptr;
}

// Finds the slot right after the last card, not the first gap, so a new card never gets ahead of
// an older one. With cards in slots 0 and 2 of four it gives 3; with only slot 1 taken in a list
// of two, it appends slot 2; with all slots empty it gives 0. The list grows only when its last
// slot is taken.
int TruckOrderPage::EnsurePushPos()
{
    int slot = static_cast<int>(m_ShowList.size());
    while (slot > 0 && !SlotCell(slot - 1))
        --slot;
    if (slot == static_cast<int>(m_ShowList.size()))
        m_ShowList.emplace_back();
    return slot;
}

void TruckOrderPage::StartEnter(Engine::RectTransform& cell)
{
    const int slot = EnsurePushPos();
    m_ShowList[static_cast<std::size_t>(slot)] = &cell;
    m_ReadyDict[slot] = false;
    Engine::Tweens::Kill(cell.node());
    const float height = CellHeight();
    // Starts one card width to the right at the slot's own height: slot 2 with a height of 80 lies
    // at y = -160.
    cell.SetAnchoredPosition({cell.size().x, -static_cast<float>(slot) * height});
    auto* group = cell.node().GetComponent<Engine::CanvasGroup>();
    // HoldAndLeave gives up without a CanvasGroup and would leave the card in the top slot, so
    // each card gets one here.
    if (!group)
        group = &cell.node().AddComponent<Engine::CanvasGroup>();
    // A card that comes back from the pool was faded to 0 on its last use.
    group->SetAlpha(1);
    // The tween may outlive the page, so the callback holds a handle and checks it instead of
    // using a bare pointer.
    const Base::Handle<TruckOrderPage> self(this);
    Engine::Tweens::MoveAnchored(cell, Engine::Vec2(0, -static_cast<float>(slot) * height), EnterSeconds)
        .SetEase(Engine::Ease::OutCubic)
        .OnComplete([self, slot] {
            if (self)
                self->OnCellReady(slot);
        });
}

void TruckOrderPage::OnCellReady(int slot)
{
    m_ReadyDict[slot] = true;
    if (slot == 0)
        HoldAndLeave();
    else
        CheckMoveUp();
}

void TruckOrderPage::HoldAndLeave()
{
    Engine::RectTransform* const cell = SlotCell(0);
    if (!cell)
        return;
    Engine::Tweens::Kill(cell->node());
    auto* const group = cell->node().GetComponent<Engine::CanvasGroup>();
    if (!group)
        return;
    group->SetAlpha(1);
    const Base::Handle<TruckOrderPage> self(this);
    const Base::Handle<Engine::Node> card(&cell->node());
    Engine::Tweens::Fade(*group, 0, FadeSeconds).SetDelay(HoldSeconds).OnComplete([self, card] {
        if (!self)
            return;
        // The slot has to be empty before CheckMoveUp runs, or the card below would find no room.
        self->m_ShowList[0] = nullptr;
        self->m_ReadyDict[0] = false;
        Engine::InstancePool::Despawn(card.get());
        self->CheckMoveUp();
    });
}

// Goes from the top down, so a whole column climbs in one pass: moving slot 1 to 0 frees slot 1
// for the card in slot 2. A card still sliding is passed over and comes back here through
// OnCellReady.
void TruckOrderPage::CheckMoveUp()
{
    for (int slot = 1; slot < static_cast<int>(m_ShowList.size()); ++slot) {
        if (SlotCell(slot) && m_ReadyDict[slot] && !SlotCell(slot - 1))
            MoveUp(slot);
    }
}

void TruckOrderPage::MoveUp(int slot)
{
    Engine::RectTransform* const cell = SlotCell(slot);
    if (!cell)
        return;
    // The list changes when the climb starts, not when it ends, so the slot left behind can be
    // filled at once. Both ready flags stay false until the tween ends, which keeps the card from
    // being moved again halfway.
    m_ShowList[static_cast<std::size_t>(slot - 1)] = cell;
    m_ShowList[static_cast<std::size_t>(slot)] = nullptr;
    m_ReadyDict[slot] = false;
    m_ReadyDict[slot - 1] = false;
    Engine::Tweens::Kill(cell->node());
    const Base::Handle<TruckOrderPage> self(this);
    const int target = slot - 1;
    Engine::Tweens::MoveAnchored(*cell, Engine::Vec2(0, -static_cast<float>(target) * CellHeight()), EnterSeconds)
        .SetEase(Engine::Ease::InCubic)
        .OnComplete([self, target] {
            if (self)
                self->OnCellReady(target);
        });
}

} // namespace Brell
