/*
 * Gives UI components kernel commands, named timers, sprite lookup and cell placement. Commands
 * are also recorded here, so that ClearDynamicCommand can take back exactly what this component
 * added. Timers are created on demand and advance only through UpdateTimer. Sprites are searched
 * for from the nearest page upwards, through the parent links that AbstractPage sets.
 */
#include "ui/DruneBehaviour.h"

#include "base/Log.h"
#include "engine/canvas/Graphic.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "ui/AbstractPage.h"
#include "ui/UIHelper.h"

namespace Brell {

Base::Handle<DruneEngine::IKernel> DruneBehaviour::CurrentKernel()
{
    return DruneEngine::GameWorld::gameKernel();
}

void DruneBehaviour::AddDynamicCommand(CommandID commandID, DruneEngine::LogicEventCallBack cb)
{
    // The same callback for the same command is registered once, which relies on callbacks
    // comparing equal.
    if (Contains(commandID, cb))
        return;
    if (!m_DynamicCommandListeners)
        m_DynamicCommandListeners.emplace();
    // The record takes a copy and must come first, as the callback is moved into the kernel below.
    m_DynamicCommandListeners->push_back({commandID, cb});
    if (DruneEngine::IKernel* const world = kernel())
        KernelExtend::AddDynamicCommand(*world, commandID, std::move(cb), 0);
}

bool DruneBehaviour::Contains(CommandID commandID, const DruneEngine::LogicEventCallBack& cb) const
{
    if (!m_DynamicCommandListeners)
        return false;
    for (const DynamicCommandListener& listener : *m_DynamicCommandListeners) {
        if (listener.commandID == commandID && listener.cb == cb)
            return true;
    }
    return false;
}

void DruneBehaviour::ClearDynamicCommand()
{
    DruneEngine::IKernel* const world = kernel();
    if (!world || !m_DynamicCommandListeners)
        return;
    // The list is moved out before anything is removed, so a command added meanwhile goes into the
    // emptied member and does not disturb this loop. Removal runs from the newest to the oldest.
    const std::vector<DynamicCommandListener> listeners = std::move(*m_DynamicCommandListeners);
    m_DynamicCommandListeners->clear();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        KernelExtend::RemoveDynamicCommand(*world, it->commandID, it->cb);
}

void DruneBehaviour::AddTimer(std::string_view timerName, OnTimer cb, float interval)
{
    if (!m_Timer)
        m_Timer = std::make_unique<TimerClass>();
    // A name already in use keeps its old callback and interval; to change them, remove the timer
    // first.
    if (!m_Timer->FindTimer(timerName))
        m_Timer->Add(timerName, std::move(cb), interval);
}

void DruneBehaviour::AddCountTimer(std::string_view timerName, OnTimer cb, float interval, int count)
{
    if (!m_Timer)
        m_Timer = std::make_unique<TimerClass>();
    if (!m_Timer->FindTimer(timerName))
        m_Timer->AddCount(timerName, std::move(cb), interval, count);
}

bool DruneBehaviour::RemoveTimer(std::string_view timerName)
{
    return m_Timer && m_Timer->RemoveTimer(timerName);
}

bool DruneBehaviour::FindTimer(std::string_view timerName) const
{
    return m_Timer && m_Timer->FindTimer(timerName);
}

void DruneBehaviour::ClearTimer()
{
    if (m_Timer)
        m_Timer->ClearTimer();
}

void DruneBehaviour::UpdateTimer(float time)
{
    if (m_Timer)
        m_Timer->Update(time);
}

AbstractPage* DruneBehaviour::FindParentPage()
{
    // Once found, the page is kept, even if this node is later moved below another one.
    if (!m_ParentPanelPage)
        m_ParentPanelPage = node().GetComponentInParent<AbstractPage>();
    return m_ParentPanelPage.get();
}

bool DruneBehaviour::SetSprite(Engine::Image* image, std::string_view spriteName, bool isNative)
{
    if (!image)
        return false;
    // An empty name hides the image and still returns false, so false does not mean that the image
    // was left alone.
    if (spriteName.empty()) {
        image->SetEnabled(false);
        return false;
    }
    AbstractPage* page = FindParentPage();
    if (!page)
        return false;
    // The nearest page wins when several hold a sprite of this name. At most ten pages are tried,
    // which also bounds the walk should the parent links form a ring.
    for (int searched = 0; page && searched < 10; ++searched, page = page->parentPage()) {
        if (UIHelper::SetSprite(page->spritesData(), image, spriteName, isNative)) {
            image->SetEnabled(true);
            return true;
        }
    }
    Base::Log::Warning("Not Find SpriteName:{0}", spriteName);
    return false;
}

void DruneBehaviour::SetCellLocalPosition(Engine::Node& cell, Engine::Vec3 localPos, Engine::Node* root) const
{
    // The position is meant relative to root, so the offsets of the nodes between are taken off.
    // With a parent at (10, 5, 0) directly below root, a position of (12, 5, 0) becomes (2, 0, 0).
    // Only positions are summed, so scale and rotation of those nodes are not counted.
    Engine::Vec3 offset(0);
    GetParentOffset(cell.parent(), offset, root ? root : &node());
    cell.SetLocalPosition(localPos - offset);
}

void DruneBehaviour::GetParentOffset(Engine::Node* parent, Engine::Vec3& result, const Engine::Node* root)
{
    // Root's own position is left out. If root is not among the ancestors, the sum runs up to the
    // topmost node.
    for (Engine::Node* node = parent; node && node != root; node = node->parent())
        result += node->localPosition();
}

} // namespace Brell
