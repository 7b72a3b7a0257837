#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"
#include "ui/AbstractPage.h"

#include <functional>
#include <vector>

namespace DruneEngine {
class IVarList;
}

namespace Engine {
class Button;
class Label;
class Node;
} // namespace Engine

namespace Brell {

class ShakeRotation;
class TaskModule;

// The HUD card of the current task: its text, a running or done look, a shake while a reward waits, a tapping
// finger hint, and one button that claims the reward or shows the player where to go.
class TaskPage final : public AbstractPage {
public:
    static constexpr float NavigateSeconds = 5;
    static constexpr float FingerInterval = 0.2f;
    static constexpr float FingerRest = 1;

    static void Describe(Engine::Fields<TaskPage>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;
    void OnClose() override { FinishNavigate(); }

    bool isNavigating() const { return m_IsNavigating; }

private:
    using ObjectID = DruneEngine::ObjectID;

    void OnRefresh(ObjectID, ObjectID, const DruneEngine::IVarList&) { Refresh(); }
    void OnTaskEnd(ObjectID, ObjectID, const DruneEngine::IVarList&) { CloseSelf(); }
    void Refresh();
    void RefreshFinger();
    void OnClickButton();
    void Navigate();
    void FinishNavigate();
    void OnNavigateTimer(float) { FinishNavigate(); }
    void OnUpdate() override;
    void StepFinger();
    static void SetCameraDriverEnabled(bool enabled);
    void ShowFingerFrame(int index);
    bool IsOnButton(Engine::Vec2 screenPoint) const;

    std::vector<Base::Handle<Engine::Label>> m_Texts;
    Base::Handle<Engine::Button> m_Button;
    Base::Handle<Engine::Node> m_ExecutingFlag;
    Base::Handle<Engine::Node> m_CompleteFlag;
    Base::Handle<ShakeRotation> m_ShakeRotation;
    Base::Handle<Engine::Node> m_FingerRoot;
    TaskModule* m_TaskModule = nullptr;
    bool m_IsNavigating = false;

    // The finger's routine: frames 0 to 3n - 1 at 0.2 s, then a rest of 1 s on frame 0.
    bool m_FingerRunning = false;
    int m_FingerStep = 0;
    float m_FingerWait = 0;
};

} // namespace Brell
