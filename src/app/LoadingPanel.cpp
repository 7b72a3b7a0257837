/*
 * Shows the broadcast progress on a bar and a label: opening subscribes to the command and starts
 * from zero, and each broadcast then goes through the same clamping setter.
 */
#include "app/LoadingPanel.h"

#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "kernel/values/VarList.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Brell {

void LoadingPanel::Describe(Engine::Fields<LoadingPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_Scrollbar", &LoadingPanel::m_Scrollbar)
        .Add("m_ProgressText", &LoadingPanel::m_ProgressText);
}

void LoadingPanel::OnOpen(ArgSpan)
{
    AddDynamicCommand(CommandID::OnLoadingProgressChanged, {this, &LoadingPanel::OnProgressChanged});
    SetProgress(0);
}

void LoadingPanel::OnProgressChanged(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList& args)
{
    SetProgress(args.GetFloat(0));
}

void LoadingPanel::SetProgress(float progress)
{
    m_Progress = std::clamp(progress, 0.0f, 1.0f);
    // Either control may be missing; the value is kept all the same.
    if (Engine::Slider* bar = m_Scrollbar.get())
        bar->SetValueWithoutNotify(m_Progress);
    // A progress of 0.125 gives 12.5, which is shown as 13%.
    if (Engine::Label* label = m_ProgressText.get())
        label->SetText(fmt::format("{}%", static_cast<long>(std::lround(m_Progress * 100))));
}

} // namespace Brell
