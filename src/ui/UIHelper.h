#pragma once

#include "base/Event.h"
#include "base/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "foundation/UIID.h"
#include "shell/res/ResLoader.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Canvas;
class Graphic;
class Image;
class Renderer;
struct PointerEvent;
} // namespace Engine

namespace Brell {

// Small utilities shared by the screens. A null argument does nothing, or gives false or null.
namespace UIHelper {

using Atlases = std::span<const std::shared_ptr<const Engine::Atlas>>;
using CellCallback = std::function<void(Engine::Node& cell, int index)>;

float GetBarValue(float cur, float max, bool clamp01);
// A text input has the focus.
bool IsTypeing();
// From the last atlas that has the name. When none has it the image's sprite is cleared.
bool SetSprite(Atlases atlases, Engine::Image* image, std::string_view name, bool isNative);

// One active cell per item, the surplus deactivated; missing cells are copies of the template. The forms without a
// template take the container's first child.
void RefreshCell(Engine::Node* container, int count, const CellCallback& callback);
void RefreshCell(Engine::Node* container, const Engine::Node* cellTemplate, int count, const CellCallback& callback);
template <class Item>
void RefreshCell(Engine::Node* container, const std::vector<Item>* items,
                 const std::function<void(Engine::Node&, int, const std::vector<Item>&)>& callback)
{
    const int count = items ? static_cast<int>(items->size()) : 0;
    RefreshCell(container, count, [&](Engine::Node& cell, int index) {
        if (callback)
            callback(cell, index, *items);
    });
}

// A touch at the node's screen position would reach it or its direct child first.
bool IsClickable(const Engine::Node* obj);
// The nodes of the enabled back-key items, newest first: handles, since a click on one may destroy others.
std::vector<Base::Handle<Engine::Node>> BackKeyItemsNewestFirst();
// Gives the click to each click handler of the node, each in its own guard named `where`.
void SendClick(Engine::Node& node, Engine::PointerEvent& event, std::string_view where);
// The screens that make the HUD hide itself.
bool IsInForbidOperatePanel(UIID uiID);

template <class... Args>
void SetListener(Base::Event<Args...>* event, typename Base::Event<Args...>::Listener action)
{
    if (!event)
        return;
    event->Clear();
    event->Add(std::move(action));
}

// The component on the descendant at `path` (a name or "A/B"), or null.
template <class T>
T* Find(const Engine::Node* parent, std::string_view path)
{
    const Engine::Node* const child = parent ? parent->Find(path) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

void UILoopRotate(Engine::Node* tran, float time, bool isRandomStartValue);
void UILoopFlashGroup(Engine::Node* root, float time, bool isRandomStartValue);
void UILoopFlash(Engine::Graphic* graphic, float time, bool isRandomStartValue);
void DOKillTransform(Engine::Node* root);
void ScaleUI(Engine::Node* root, Engine::Vec3 initScale);
void AttachEffect(Engine::Node* effectRoot, std::string_view effectName, int relativeOrder);
void DettachEffect(Engine::Node* effectRoot);

// A particle effect shown inside the UI, at a sorting order relative to its nearest canvas.
class UIEffectCell final : public Engine::Component {
public:
    void Play(std::string_view effectName, int relativeOrder);

    const std::string& effectName() const { return m_EffectName; }
    Engine::Node* effect() const { return m_Effect.get(); }
    int currentSortingOrder() const { return m_CurrentSortingOrder; }

private:
    void OnLoaded();
    int ComputeOrder() const;
    void ApplyOrder(int order);
    void OnLateUpdate() override;
    void OnDestroy() override;

    std::string m_EffectName;
    int m_RelativeOrder = 0;
    Base::Handle<Engine::Canvas> m_ParentCanvas;
    int m_CurrentSortingOrder = 0;
    std::shared_ptr<ResLoader> m_ResLoader;
    Base::Handle<Engine::Node> m_Effect;
};

} // namespace UIHelper
} // namespace Brell
