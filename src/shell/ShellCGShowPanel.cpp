/*
 * Logs the screen size and the panel's own size, frame and root node when the start-up picture
 * awakes.
 */
#include "shell/ShellCGShowPanel.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/scene/Node.h"
#include "kernel/log/Debugger.h"

namespace Brell {

using DruneEngine::Debugger;

void ShellCGShowPanel::OnAwake()
{
    Debugger::LogInfoF("[ShellCGShowPanel:Awake] screen width: {0}, screen height: {1}", Engine::Screen::width(),
                       Engine::Screen::height());
    const auto* rect = node().GetComponent<Engine::RectTransform>();
    // A node without a RectTransform is logged as 0 by 0, so a zero size can also mean that the
    // component is absent.
    const Engine::Vec2 size = rect ? rect->size() : Engine::Vec2(0);
    Debugger::LogInfoF("[ShellCGShowPanel:Awake] frame count: {0}, panel root: {1}, w: {2}, h: {3}",
                       Engine::Time::frameCount(), node().root().name(), size.x, size.y);
}

} // namespace Brell
