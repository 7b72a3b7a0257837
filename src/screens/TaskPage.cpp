/*
 * Keeps the task card in step with TaskModule and leads the player to the place where the task is
 * done. While the page is open, task and language commands redraw the whole card, and the task's
 * end closes it. A click dismisses the finger hint, then claims the reward or starts a navigation.
 * A navigation borrows the camera from Navigate until FinishNavigate, which the timer, a press
 * away from the button and the closing of the page all reach. The finger hint runs as a countdown
 * stepped from OnUpdate.
 */
#include "screens/TaskPage.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowRig.h"
#include "engine/scene/Node.h"
#include "foundation/UIID.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/values/Arg.h"
#include "kernel/IKernel.h"
#include "logic/TaskModule.h"
#include "screens/FlyItemRewardPanel.h"
#include "screens/WorldNormalUIPanel.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDLanguage.h"
#include "ui/FloatMessage.h"
#include "ui/UIModule.h"
#include "world/camera/CameraFollowTarget.h"

namespace Brell {

namespace {

constexpr std::string_view NavigateTimer = "TaskPage:FinishNavigate";

} // namespace

void TaskPage::SetCameraDriverEnabled(bool enabled)
{
    Engine::Camera* const camera = Engine::Camera::main();
    if (auto* const driver = camera ? camera->node().GetComponent<Engine::FollowDriver>() : nullptr)
        driver->SetEnabled(enabled);
}

void TaskPage::Describe(Engine::Fields<TaskPage>& fields)
{
    fields.Inherit<AbstractPage>()
        .Add("m_Texts", &TaskPage::m_Texts)
        .Add("m_Button", &TaskPage::m_Button)
        .Add("m_ExecutingFlag", &TaskPage::m_ExecutingFlag)
        .Add("m_CompleteFlag", &TaskPage::m_CompleteFlag)
        .Add("m_ShakeRotation", &TaskPage::m_ShakeRotation)
        .Add("m_FingerRoot", &TaskPage::m_FingerRoot);
}

void TaskPage::OnPageCreate()
{
    if (DruneEngine::IKernel* const k = kernel())
        m_TaskModule = k->GetModule<TaskModule>();
    if (m_Button)
        m_Button->onClick().Add({this, &TaskPage::OnClickButton});
}

void TaskPage::OnOpen(ArgSpan)
{
    for (const CommandID command : {CommandID::OnTaskStart, CommandID::OnTaskComplete, CommandID::OnTaskProgressChanged,
                                    CommandID::OnLanguageTableSwitchFinish})
        AddDynamicCommand(command, {this, &TaskPage::OnRefresh});
    AddDynamicCommand(CommandID::OnTaskEnd, {this, &TaskPage::OnTaskEnd});
    // Cleared before Refresh, which may ask the page to close at once when there is no task.
    m_IsNavigating = false;
    Refresh();
}

void TaskPage::Refresh()
{
    // An id of zero or below counts as no task, and the card closes instead of keeping the last
    // task's text.
    if (!m_TaskModule || m_TaskModule->GetTaskId() <= 0) {
        CloseSelf();
        return;
    }
    const std::string text = m_TaskModule->GetText();
    for (const Base::Handle<Engine::Label>& label : m_Texts) {
        if (label)
            label->SetText(text);
    }
    const int state = m_TaskModule->GetTaskState();
    Helper::SafeSetActive(m_ExecutingFlag, state == static_cast<int>(TaskState::Executing));
    // Every state but Executing gets the done look, while the shake needs exactly Completed, so
    // any further state looks done but stays still.
    Helper::SafeSetActive(m_CompleteFlag, state != static_cast<int>(TaskState::Executing));
    if (m_ShakeRotation)
        m_ShakeRotation->SetEnabled(state == static_cast<int>(TaskState::Completed));
    RefreshFinger();
}

// Restarts the routine from frame 0 on each refresh, even in the middle of a tap. With a wait of
// 0, the next StepFinger acts at once.
void TaskPage::RefreshFinger()
{
    const bool show = m_TaskModule && m_TaskModule->IsShowFinger();
    Helper::SafeSetActive(m_FingerRoot, show);
    m_FingerRunning = show && m_FingerRoot;
    m_FingerStep = 0;
    m_FingerWait = 0;
    if (m_FingerRunning)
        ShowFingerFrame(0);
}

// Leaves exactly one child active; an index outside the children hides them all.
void TaskPage::ShowFingerFrame(int index)
{
    int i = 0;
    for (Engine::Node& frame : m_FingerRoot->children())
        frame.SetActive(i++ == index);
}

// Shows at most one frame per update. With 4 frames, steps 0 to 11 run through frames 0 to 3 three
// times, and the step after that shows frame 0 and starts the rest. While the finger is inactive
// in the hierarchy the countdown stands still. A root without children goes straight to the rest,
// so the modulo never divides by zero.
void TaskPage::StepFinger()
{
    if (!m_FingerRunning || !m_FingerRoot || !m_FingerRoot->activeInHierarchy())
        return;
    m_FingerWait -= Engine::Time::deltaTime();
    if (m_FingerWait > 0)
        return;
    const int frames = m_FingerRoot->childCount();
    if (m_FingerStep < 3 * frames) {
        ShowFingerFrame(m_FingerStep % frames);
        ++m_FingerStep;
        // Added, not assigned, to carry the overshoot over: a wait of 0.05 less a delta of 0.07
        // gives -0.02, and the next wait is 0.18, so the pace doesn't drift with the frame rate.
        m_FingerWait += FingerInterval;
        return;
    }
    ShowFingerFrame(0);
    m_FingerStep = 0;
    m_FingerWait += FingerRest;
}

void TaskPage::OnClickButton()
{
    if (!m_TaskModule)
        return;
    // The module is told first, because RefreshFinger asks it whether the finger is still to be
    // shown.
    m_TaskModule->CloseFinger();
    RefreshFinger();
    if (m_TaskModule->GetTaskState() == static_cast<int>(TaskState::Completed)) {
        m_TaskModule->ReceiveReward();
        return;
    }
    Navigate();
}

void TaskPage::Navigate()
{
    Engine::Vec3 pos(0);
    Engine::Vec3 offset(0);
    // A click during a running navigation does nothing, so the camera is taken and the timer
    // started once per navigation.
    if (m_IsNavigating || !m_TaskModule)
        return;
    // Fills pos and offset when the task has a place. The branch for tasks without one returns
    // with m_IsNavigating still false, as the camera was not taken.
    if (!m_TaskModule->GetNavigatePos(pos, offset)) {
        // A task done on a screen of its own rather than at a place opens that screen: the engineer who can take
        // the next level, or else the pub, where hires bring the pieces.
        const TDTask* task = TDTaskTable::GetData(m_TaskModule->GetTaskId());
        if (!task || task->type() != static_cast<int>(TaskType::Engineer))
            return;
        if (const std::string engineer = m_TaskModule->GetGuidedEngineer(); !engineer.empty()) {
            UIModule::S().OpenPanel(UIID::EngineerUpgradePanel, {Arg(engineer)});
        } else {
            FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("Guide_HireForPieces"));
            UIModule::S().OpenPanel(UIID::RecruitPanel);
        }
        return;
    }
    m_IsNavigating = true;
    // The pointer goes first where the goods are, or where the bag is emptied: the toast says why.
    if (const std::string hint = m_TaskModule->GetNavigateHint(); !hint.empty())
        FloatMessage::S().ShowMsg(hint);
    if (WorldNormalUIPanel* const labels = WorldNormalUIPanel::S())
        labels->ShowPosGuide(pos, offset);
    // The scripted move drives the view while the follow driver waits.
    SetCameraDriverEnabled(false);
    DruneEngine::IKernel* const k = kernel();
    if (const auto follow = CameraFollowTarget::S(); follow && k)
        follow->SetCustomPos(KernelExtend::GetPosition(*k, k->GetMainPlayer()), pos);
    AddTimer(NavigateTimer, {this, &TaskPage::OnNavigateTimer}, NavigateSeconds);
}

// May be called at any time: without a navigation the flag turns it into a no-op, which OnClose
// relies on.
void TaskPage::FinishNavigate()
{
    if (!m_IsNavigating)
        return;
    m_IsNavigating = false;
    // When a press ends the navigation early, its timer is still pending and would otherwise cut
    // short a navigation started within the same 5 s.
    RemoveTimer(NavigateTimer);
    SetCameraDriverEnabled(true);
    if (CameraFollowTarget* const follow = CameraFollowTarget::existing())
        follow->SetDefaultTarget();
    if (WorldNormalUIPanel* const labels = WorldNormalUIPanel::S())
        labels->HidePosGuide();
}

// Climbs from each hit node to its ancestors, because the ray may meet a child of the button, such
// as its text. All hits count, not just the front one.
bool TaskPage::IsOnButton(Engine::Vec2 screenPoint) const
{
    if (!m_Button)
        return false;
    std::vector<Engine::RaycastHit> hits;
    Engine::EventSystem::RaycastAll(screenPoint, hits);
    for (const Engine::RaycastHit& hit : hits) {
        for (const Engine::Node* node = hit.node.get(); node; node = node->parent()) {
            if (node == &m_Button->node())
                return true;
        }
    }
    return false;
}

void TaskPage::OnUpdate()
{
    StepFinger();
    // A press on the button itself is left out: it would end the navigation, and the click it
    // belongs to would start it again.
    if (m_IsNavigating && Engine::Input::pointerWentDown() && !IsOnButton(Engine::Input::pointerPosition()))
        FinishNavigate();
}

} // namespace Brell
