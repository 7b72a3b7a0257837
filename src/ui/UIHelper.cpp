/*
 * Offers helpers for common UI work: filling bars, sprites and cell lists, testing and sending
 * clicks, running looped or short tweens, and hanging effects on nodes. The node and graphic
 * pointers may mostly be null, in which case nothing happens. Effects live in a UIEffectCell on
 * the target node: AttachEffect calls Play, the loader calls OnLoaded, OnLateUpdate then follows
 * the canvas's sorting order, and OnDestroy gives everything back. Raycast hits and renderer lists
 * pass through buffers in s_Scratch, so their contents must not be relied on beyond the function
 * that filled them.
 */
#include "ui/UIHelper.h"

#include "base/Log.h"
#include "base/Statics.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "shell/diag/EscItem.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResourceMgr.h"
#include "ui/Tips.h"
#include "ui/UIModule.h"

#include <algorithm>
#include <random>

namespace Brell::UIHelper {

namespace {

// The vectors keep their capacity between calls, which saves an allocation each time. The fixed
// seed makes the random start values repeat in the same sequence in every run.
struct Scratch {
    std::vector<Engine::RaycastHit> hits;
    std::vector<Engine::Drawable*> renderers;
    // Start values of looks only; the game's own generator stays untouched.
    std::minstd_rand random{20240601};
};

constinit Base::Static<Scratch> s_Scratch;

float Alpha(const Engine::Graphic& graphic)
{
    return graphic.color().a;
}

void SetAlpha(Engine::Graphic& graphic, float alpha)
{
    Engine::Color color = graphic.color();
    color.a = alpha;
    graphic.SetColor(color);
}

} // namespace

float GetBarValue(float cur, float max, bool clamp01)
{
    // A maximum of 0 or less gives 0 and avoids the division. 30 of 120 gives 0.25; 150 of 100
    // gives 1.5, or 1 when clamped.
    const float ratio = max <= 0 ? 0 : cur / max;
    return clamp01 ? std::clamp(ratio, 0.0f, 1.0f) : ratio;
}

bool IsTypeing()
{
    const Engine::Node* const selected = Engine::EventSystem::selected();
    const auto* const input = selected ? selected->GetComponent<Engine::TextInput>() : nullptr;
    return input && input->isFocused() && input->IsInteractable();
}

bool SetSprite(Atlases atlases, Engine::Image* image, std::string_view name, bool isNative)
{
    if (!image) {
        Base::Log::Warning("Image is null");
        return false;
    }
    if (atlases.empty() || name.empty())
        return false;
    // Searched from the back, so when two atlases hold the same name the later one wins. Null
    // entries are passed over.
    for (auto it = atlases.rbegin(); it != atlases.rend(); ++it) {
        if (*it && (*it)->GetSprite(name)) {
            image->SetSprite(**it, name, isNative);
            return true;
        }
    }
    // A name found in no atlas clears the image, whereas an empty name or atlas list returned
    // earlier and left the present sprite in place.
    image->SetSprite(nullptr);
    return false;
}

void RefreshCell(Engine::Node* container, int count, const CellCallback& callback)
{
    if (!container || container->childCount() == 0)
        return;
    // The first child serves as both the template and cell 0, so clones copy whatever state it is
    // in at that moment.
    RefreshCell(container, &container->child(0), count, callback);
}

void RefreshCell(Engine::Node* container, const Engine::Node* cellTemplate, int count, const CellCallback& callback)
{
    if (!container || !cellTemplate)
        return;
    // Cells are only ever added, never destroyed; surplus ones are switched off below for later
    // reuse. With five children and a count of 3, cells 3 and 4 go inactive, and a count of 0
    // hides them all.
    while (container->childCount() < count)
        cellTemplate->Clone(container, Engine::Keep::Local);
    // A snapshot of handles, because a callback may add or destroy children while the loop runs; a
    // destroyed cell then reads as null and is skipped.
    std::vector<Base::Handle<Engine::Node>> cells;
    for (Engine::Node& child : container->children())
        cells.emplace_back(child);
    for (int index = 0; index < static_cast<int>(cells.size()); ++index) {
        Engine::Node* const cell = cells[static_cast<std::size_t>(index)].get();
        if (!cell)
            continue;
        if (index < count) {
            // Activated before the callback, so the callback can still decide to hide the cell.
            cell->SetActive(true);
            if (callback)
                callback(*cell, index);
        } else {
            cell->SetActive(false);
        }
    }
}

bool IsClickable(const Engine::Node* obj)
{
    if (!obj)
        return false;
    // A node with this component counts as clickable without any raycast, even when something
    // covers it.
    if (obj->GetComponent<TipsBehaviour>())
        return true;
    const Engine::Camera* const camera = UIModule::S().uiCamera();
    if (!camera)
        return false;
    Engine::Vec3 point = camera->WorldToScreenPoint(obj->position());
    // A position beyond the right or top edge is pulled back to that edge, so the ray is cast at
    // the border of the screen.
    point.x = std::min(point.x, static_cast<float>(Engine::Screen::width()));
    point.y = std::min(point.y, static_cast<float>(Engine::Screen::height()));
    std::vector<Engine::RaycastHit>& hits = s_Scratch->hits;
    hits.clear();
    Engine::EventSystem::RaycastAll(Engine::Vec2(point), hits);
    for (const Engine::RaycastHit& hit : hits) {
        const Engine::Node* const node = hit.node.get();
        if (!node)
            continue;
        // The node pointer was taken beforehand, as clearing the list ends the reference hit. The
        // first hit with a live node decides alone: it must be the object or a direct child, such
        // as a button's caption; a deeper descendant does not count.
        hits.clear();
        return node == obj || node->parent() == obj;
    }
    return false;
}

// Walks allItems backwards and returns handles, so a caller that acts on one item can notice when
// others have been destroyed by it.
std::vector<Base::Handle<Engine::Node>> BackKeyItemsNewestFirst()
{
    const std::vector<Engine::Node*> items = EscItem::allItems();
    return {items.rbegin(), items.rend()};
}

void SendClick(Engine::Node& node, Engine::PointerEvent& event, std::string_view where)
{
    // Handlers are collected before the first is called, since a click may add or remove
    // components or destroy the node. One that is gone by its turn gives null and is skipped.
    std::vector<Base::Handle<Engine::Component>> handlers;
    for (Engine::Component& component : node.components()) {
        if (dynamic_cast<Engine::IPointerClickHandler*>(&component))
            handlers.emplace_back(&component);
    }
    for (const Base::Handle<Engine::Component>& handler : handlers) {
        if (auto* click = dynamic_cast<Engine::IPointerClickHandler*>(handler.get()))
            Base::Guard(where, [&] { click->OnPointerClick(event); });
    }
}

bool IsInForbidOperatePanel(UIID uiID)
{
    switch (uiID) {
    case UIID::SettingPanel:
    case UIID::RafflePanel:
    case UIID::ShopPanel:
    case UIID::BuildingUpgradePanel:
    case UIID::EngineerPanel:
    case UIID::EngineerSelectPanel:
    case UIID::EngineerUpgradePanel:
    case UIID::StarUpgradePanel:
    case UIID::RolePanel:
    case UIID::RecruitPanel:
    case UIID::AdDisplayerPanel:
    case UIID::PubUpgradePanel:
    case UIID::OfflineRewardPanel:
    case UIID::GoldFactoryPanel: return true;
    // An id not listed above counts as not forbidden, so a new panel that belongs in this group
    // has to be added by hand.
    default: return false;
    }
}

void UILoopRotate(Engine::Node* tran, float time, bool isRandomStartValue)
{
    if (!tran)
        return;
    if (isRandomStartValue) {
        std::uniform_int_distribution<int> degrees(0, 359);
        tran->SetLocalEulerAngles(Engine::Vec3(0, 0, static_cast<float>(degrees(s_Scratch->random))));
    }
    // Each loop adds one full turn in the given time and ends at the angle it began with, so the
    // restart shows no jump. Linear easing keeps the speed even across that seam.
    Engine::Tweens::RotateLocal(*tran, Engine::Vec3(0, 0, -360), time, Engine::Turn::Added)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(Engine::Tween::Endless, Engine::Loop::Restart);
}

void UILoopFlashGroup(Engine::Node* root, float time, bool isRandomStartValue)
{
    if (!root)
        return;
    // Only direct children flash; graphics further down are left alone.
    for (Engine::Node& child : root->children()) {
        if (auto* graphic = child.GetComponent<Engine::Graphic>())
            UILoopFlash(graphic, time, isRandomStartValue);
    }
}

void UILoopFlash(Engine::Graphic* graphic, float time, bool isRandomStartValue)
{
    if (!graphic)
        return;
    float delay = 0;
    if (isRandomStartValue) {
        // The distribution needs its upper bound to be no less than the lower, hence the limit at
        // 0 for a negative time.
        std::uniform_real_distribution<float> start(0, std::max(time, 0.0f));
        delay = start(s_Scratch->random);
    }
    Engine::Node& target = graphic->node();
    // Ends earlier tweens on the node, so a repeated call does not leave two flashes fighting over
    // the alpha. Other tweens targeting the same node stop too.
    Engine::Tweens::Kill(target);
    const Base::Handle<Engine::Graphic> handle(graphic);
    // The alpha drops to 0 and waits out the delay once; the endless part starts only on
    // completion, so the delay is not repeated in every loop. A time of 0.5 fades in for half a
    // second and out for another half.
    Engine::Tweens::NewSequence()
        .Append(Engine::Tweens::To(*graphic, &Alpha, &SetAlpha, 0.0f, 0))
        .AppendInterval(delay)
        .SetTarget(target)
        .OnComplete([handle, time] {
            Engine::Graphic* const flashed = handle.get();
            if (!flashed)
                return;
            Engine::Tweens::To(*flashed, &Alpha, &SetAlpha, 1.0f, time)
                .SetEase(Engine::Ease::Linear)
                .SetLoops(Engine::Tween::Endless, Engine::Loop::Yoyo)
                .SetTarget(flashed->node());
        });
}

void DOKillTransform(Engine::Node* root)
{
    if (!root)
        return;
    root->ForEachInSubtree([](Engine::Node& node) { Engine::Tweens::Kill(node); });
}

void ScaleUI(Engine::Node* root, Engine::Vec3 initScale)
{
    if (!root)
        return;
    const Base::Handle<Engine::Node> handle(root);
    // Takes 0.3 s in all: a scale of 1 goes to 0.85, then 1.15, then back to 1. The final
    // assignment makes the end value exact.
    Engine::Tweens::NewSequence()
        .Append(Engine::Tweens::Scale(*root, initScale * 0.85f, 0.1f))
        .Append(Engine::Tweens::Scale(*root, initScale * 1.15f, 0.1f))
        .Append(Engine::Tweens::Scale(*root, initScale, 0.1f))
        .SetTarget(*root)
        .OnComplete([handle, initScale] {
            if (Engine::Node* node = handle.get())
                node->SetLocalScale(initScale);
        });
}

void AttachEffect(Engine::Node* effectRoot, std::string_view effectName, int relativeOrder)
{
    if (effectRoot)
        effectRoot->GetOrAddComponent<UIEffectCell>().Play(effectName, relativeOrder);
}

void DettachEffect(Engine::Node* effectRoot)
{
    if (!effectRoot)
        return;
    if (auto* cell = effectRoot->GetComponent<UIEffectCell>())
        cell->Destroy();
}

void UIEffectCell::Play(std::string_view effectName, int relativeOrder)
{
    // Asking again for the effect already set does nothing, so repeated calls do not restart it.
    if (effectName == m_EffectName)
        return;
    m_EffectName = effectName;
    m_RelativeOrder = relativeOrder;
    if (Engine::Node* effect = m_Effect.get())
        effect->Destroy();
    m_Effect.Reset();
    if (!m_ResLoader)
        m_ResLoader = std::make_shared<ResLoader>();
    // The local copy keeps the loader alive to the end of the method even if the member is dropped
    // meanwhile, as OnDestroy does.
    const std::shared_ptr<ResLoader> loader = m_ResLoader;
    loader->ReleaseAll();
    ResPath::AddResByName(loader.get(), m_EffectName);
    loader->StartLoad({this, &UIEffectCell::OnLoaded});
}

void UIEffectCell::OnLoaded()
{
    const auto source = ResPath::GetResourceByName<Engine::Template>(&ResourceMgr::S(), m_EffectName);
    if (!source) {
        Base::Log::Error("[Helper:UIEffect:Play] can not load effect '{0}'", m_EffectName);
        return;
    }
    Engine::Node& effect = source->Instantiate(&node(), Engine::Keep::Local);
    effect.SetLocalTransform(Engine::Vec3(0), Engine::NoRotation, Engine::Vec3(1));
    m_Effect = effect;
    // The canvas must be known before ComputeOrder and the effect stored before ApplyOrder, which
    // returns at once without one.
    m_ParentCanvas = node().GetComponentInParent<Engine::Canvas>();
    m_CurrentSortingOrder = 0;
    ApplyOrder(ComputeOrder());
}

int UIEffectCell::ComputeOrder() const
{
    const Engine::Canvas* const canvas = m_ParentCanvas.get();
    // A canvas at order 100 with a relative order of 5 gives 105. Without a canvas the relative
    // order is ignored.
    return canvas ? canvas->effectiveSortingOrder() + m_RelativeOrder : 0;
}

void UIEffectCell::ApplyOrder(int order)
{
    Engine::Node* const effect = m_Effect.get();
    if (!effect)
        return;
    m_CurrentSortingOrder = order;
    std::vector<Engine::Drawable*>& renderers = s_Scratch->renderers;
    renderers.clear();
    // Inactive renderers are included, so parts of the effect that are switched on later already
    // carry the right order.
    effect->CollectComponentsInChildren(renderers, Engine::Inactive::Include);
    for (Engine::Drawable* renderer : renderers)
        renderer->SetSortingOrder(order);
    // Leaves no raw renderer pointers in the shared buffer once the effect may be destroyed.
    renderers.clear();
}

void UIEffectCell::OnLateUpdate()
{
    if (!m_Effect)
        return;
    // The canvas's order can change while the effect is showing, so it is compared every frame,
    // but the subtree is walked only when the result differs.
    if (const int order = ComputeOrder(); order != m_CurrentSortingOrder)
        ApplyOrder(order);
}

void UIEffectCell::OnDestroy()
{
    m_EffectName.clear();
    if (Engine::Node* effect = m_Effect.get())
        effect->Destroy();
    m_Effect.Reset();
    // The member is emptied before the release, so code reached from ReleaseAll finds no loader
    // here.
    if (const std::shared_ptr<ResLoader> loader = std::exchange(m_ResLoader, nullptr))
        loader->ReleaseAll();
}

} // namespace Brell::UIHelper
