#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "foundation/CommandID.h"
#include "foundation/timing/TimerClass.h"
#include "kernel/hooks/CallBacks.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace DruneEngine {
class IKernel;
}

namespace Engine {
class Image;
class Node;
} // namespace Engine

namespace Brell {

class AbstractPage;

// Base of the UI's components and of most behaviours that screens and world labels place: the kernel handle, command
// subscriptions that are dropped all at once, named timers on the owner's clock, and sprites from the atlases of the
// nearest page. A subclass that overrides OnDestroy calls this one's.
class DruneBehaviour : public Engine::Component {
public:
    struct DynamicCommandListener {
        CommandID commandID;
        DruneEngine::LogicEventCallBack cb;
    };

    // That of the world this component was made in, so that it unsubscribes where it subscribed; null once that world
    // has gone, or when there was none.
    DruneEngine::IKernel* kernel() const { return m_Kernel.get(); }

    // Once per command and equal callback.
    void AddDynamicCommand(CommandID commandID, DruneEngine::LogicEventCallBack cb);
    bool Contains(CommandID commandID, const DruneEngine::LogicEventCallBack& cb) const;
    // The last added first.
    void ClearDynamicCommand();

    // A name already in use is left alone.
    void AddTimer(std::string_view timerName, OnTimer cb, float interval);
    void AddCountTimer(std::string_view timerName, OnTimer cb, float interval, int count);
    bool RemoveTimer(std::string_view timerName);
    bool FindTimer(std::string_view timerName) const;
    void ClearTimer();
    void UpdateTimer(float time);

    // From the atlases of the nearest page, then of its parent pages. An empty name disables the image.
    bool SetSprite(Engine::Image* image, std::string_view spriteName, bool isNative = false);

    // Places `cell` so that its local position plus those of its ancestors below `root` give `localPos`; `root`
    // defaults to this component's node.
    void SetCellLocalPosition(Engine::Node& cell, Engine::Vec3 localPos, Engine::Node* root = nullptr) const;
    static void GetParentOffset(Engine::Node* parent, Engine::Vec3& result, const Engine::Node* root);

protected:
    void OnDestroy() override { ClearDynamicCommand(); }

private:
    static Base::Handle<DruneEngine::IKernel> CurrentKernel();
    AbstractPage* FindParentPage();

    Base::Handle<DruneEngine::IKernel> m_Kernel = CurrentKernel();
    Base::Handle<AbstractPage> m_ParentPanelPage;
    std::optional<std::vector<DynamicCommandListener>> m_DynamicCommandListeners;
    std::unique_ptr<TimerClass> m_Timer;
};

} // namespace Brell
