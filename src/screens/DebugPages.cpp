/*
 * Shows a small debug overlay and runs developer commands typed in a panel or preset on buttons.
 * The overlay feeds its two counters on every update, while a separate timer rewrites the label,
 * so measuring and drawing run at different rates. Confirmed panel text and directly executed
 * button commands are trimmed and handed to GMModule::ProcessCommand. A button that does not
 * execute directly only fills the input of the panel above it, and the user still has to confirm.
 */
#include "screens/DebugPages.h"

#include "base/Format.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "shell/DebugModules.h"

#include <cctype>

namespace Brell {

namespace {

std::string Trim(std::string_view text)
{
    // The two loops close in from both ends. Text of nothing but spaces ends with begin equal to
    // end and gives an empty string. The casts matter because std::isspace is undefined for
    // negative char values.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

GMModule* FindGMModule(DruneEngine::IKernel* kernel)
{
    return kernel ? kernel->GetModule<GMModule>() : nullptr;
}

} // namespace

// Counters

void FPSCounter::Reset()
{
    const double now = Engine::Time::unscaledTime();
    m_FPS = 0;
    // Starting from the largest int lets the first measured rate become the minimum.
    m_MinFPS = std::numeric_limits<int>::max();
    m_FPSTotalCount = 0;
    m_FPSLastCount = 0;
    m_FPSLastUpdateTime = now;
    m_MinFPSLastUpdateTime = now;
}

void FPSCounter::Step(double now)
{
    ++m_FPSTotalCount;
    const double elapsed = now - m_FPSLastUpdateTime;
    // The rate is an average over the interval and is cut to a whole number: 30 frames in 0.51 s
    // give 1 / 0.017 = 58.8, stored as 58.
    if (elapsed > 0.5) {
        const std::int64_t frames = m_FPSTotalCount - m_FPSLastCount;
        m_FPS = frames > 0 ? static_cast<int>(1.0 / (elapsed / static_cast<double>(frames))) : 0;
        m_FPSLastCount = m_FPSTotalCount;
        m_FPSLastUpdateTime = now;
        if (m_FPS < m_MinFPS)
            m_MinFPS = m_FPS;
    }
    // The window does not slide. After 30 s the minimum restarts from the latest rate, so older
    // dips are forgotten. This stands after the half-second block to pick up a rate measured in
    // the same step.
    if (now - m_MinFPSLastUpdateTime > 30) {
        m_MinFPS = m_FPS;
        m_MinFPSLastUpdateTime = now;
    }
}

void GCCounter::Reset(double now)
{
    m_GCInitCount = 0;
    m_CGTotalCount = 0;
    m_CGLastMinuteGCCount = 0;
    m_CGLastMinuteLastGCCount = 0;
    m_LastUpdateTime = now;
}

void GCCounter::Step(double now)
{
    m_CGTotalCount = 0 - m_GCInitCount;
    if (now - m_LastUpdateTime > 60) {
        // The difference must be taken before the saved total is overwritten, or it would always
        // be 0.
        m_CGLastMinuteGCCount = m_CGTotalCount - m_CGLastMinuteLastGCCount;
        m_CGLastMinuteLastGCCount = m_CGTotalCount;
        m_LastUpdateTime = now;
    }
}

// The overlay

void DebugInfoPage::Describe(Engine::Fields<DebugInfoPage>& fields)
{
    fields.Inherit<AbstractPage>().Add("m_Text", &DebugInfoPage::m_Text);
}

void DebugInfoPage::OnOpen(ArgSpan)
{
    AddTimer("DebugInfoPage:OnUpdateFps", {this, &DebugInfoPage::OnUpdateFps}, 0.2f);
    UpdateInfo();
    RefreshText();
}

void DebugInfoPage::UpdateInfo()
{
    m_FPSCount.Step(Engine::Time::unscaledTime());
    m_GCCounter.Step(Engine::Time::time());
}

std::string DebugInfoPage::Text() const
{
    return Base::Format("FPS: {0} {1}, GC: {2} {3}", m_FPSCount.fps(), m_FPSCount.minFPS(), m_GCCounter.gcTotalCount(),
                        m_GCCounter.lastMinuteGCCount());
}

void DebugInfoPage::RefreshText()
{
    if (m_Text)
        m_Text->SetText(Text());
}

// The command line

void GMPanel::Describe(Engine::Fields<GMPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_InputField", &GMPanel::m_InputField)
        .Add("m_ConfirmButton", &GMPanel::m_ConfirmButton)
        .Add("m_CloseButton", &GMPanel::m_CloseButton);
}

void GMPanel::OnPageCreate()
{
    if (m_CloseButton)
        m_CloseButton->onClick().Add({this, &GMPanel::OnCloseButton});
    if (m_ConfirmButton)
        m_ConfirmButton->onClick().Add({this, &GMPanel::OnClickConfirmButton});
}

void GMPanel::OnOpen(ArgSpan)
{
    // Reopening the panel offers the module's last command again.
    if (const GMModule* const gm = FindGMModule(kernel()); gm && m_InputField)
        m_InputField->SetText(gm->lastCommand);
}

void GMPanel::SetCommand(std::string_view command)
{
    if (m_InputField)
        m_InputField->SetText(command);
}

void GMPanel::OnClickConfirmButton()
{
    if (GMModule* const gm = FindGMModule(kernel()); gm && m_InputField)
        gm->ProcessCommand(Trim(m_InputField->text()));
}

void GMButton::Describe(Engine::Fields<GMButton>& fields)
{
    fields.Add("m_Command", &GMButton::m_Command).Add("m_ExecuteDirectly", &GMButton::m_ExecuteDirectly);
}

void GMButton::OnStart()
{
    if (auto* const button = node().GetComponent<Engine::Button>())
        button->onClick().Add({this, &GMButton::OnClick});
}

void GMButton::OnClick()
{
    // Direct execution needs no panel around the button, so the kernel comes from GameWorld.
    if (m_ExecuteDirectly) {
        DruneEngine::IKernel* const kernel = DruneEngine::GameWorld::gameKernel();
        if (GMModule* const gm = FindGMModule(kernel))
            gm->ProcessCommand(Trim(m_Command));
        return;
    }
    // The search starts at the parent and stops at the nearest GMPanel; without one the click does
    // nothing.
    for (Engine::Node* parent = node().parent(); parent; parent = parent->parent()) {
        if (auto* const panel = parent->GetComponent<GMPanel>()) {
            panel->SetCommand(m_Command);
            return;
        }
    }
}

} // namespace Brell
