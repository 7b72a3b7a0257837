/*
 * Puts the pool's container and recycled nodes on the hidden layer and allocated ones on the UI
 * layer; WorldUI stops following on the hidden one.
 */
#include "ui/UIPoolStrategy.h"

#include "ui/PanelTypes.h"
#include "ui/UIPanelActive.h"

namespace Brell {

void UIPoolStrategy::ProcessContainer(Engine::Node& container)
{
    UITools::SetGameObjectLayer(container, UILayer::Hide_UI);
}

void UIPoolStrategy::OnAllocate(Engine::Node& result)
{
    UITools::SetGameObjectLayer(result, UILayer::UI);
}

void UIPoolStrategy::OnRecycle(Engine::Node& result)
{
    UITools::SetGameObjectLayer(result, UILayer::Hide_UI);
}

} // namespace Brell
