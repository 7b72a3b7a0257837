/*
 * Turns the progress of one step into a position on the whole bar and broadcasts it as a dynamic
 * command, so nothing here touches the bar itself. SetEnd and SetRange move the shared stage,
 * SetProgress reads it, and opening a closed panel or closing it puts the stage back to 0 to 1.
 */
#include "app/LoadingModule.h"

#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "ui/UIDataTable.h"
#include "ui/UIModule.h"

#include <algorithm>

namespace Brell {

void LoadingModule::SetProgress(float progress)
{
    const float mapped = std::clamp(m_ProgressStart + (m_ProgressEnd - m_ProgressStart) * progress, 0.0f, 1.0f);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnLoadingProgressChanged,
                                 DruneEngine::VarList::AllocAutoVarList() << mapped);
}

// From a stage of 0 to 1, SetEnd(0.1) gives 0 to 0.1 and SetEnd(0.5) then gives 0.1 to 0.5, where
// a progress of 0.5 is sent as 0.3.
void LoadingModule::SetEnd(float end)
{
    if (end < m_ProgressEnd) {
        m_ProgressEnd = end;
    } else if (end <= 1) {
        m_ProgressStart = m_ProgressEnd;
        m_ProgressEnd = end;
    }
}

void LoadingModule::SetRange(float start, float end)
{
    m_ProgressStart = std::max(start, 0.0f);
    // An end below the start is raised to it, which leaves a stage of no width.
    m_ProgressEnd = std::max(std::min(end, 1.0f), m_ProgressStart);
}

void LoadingModule::OpenLoading()
{
    UIModule* ui = m_Kernel->GetModule<UIModule>();
    if (ui && ui->IsOpened(UIID::LoadingPanel))
        return;
    ResetPanel();
    if (!ui)
        return;
    m_ResLoader.ReleaseAll();
    m_ResLoader.AddRes(UIDataTable::GetFullPathByUIID(UIID::LoadingPanel));
    m_ResLoader.tryLoadSync = true;
    m_ResLoader.StartLoad();
    ui->OpenPanel(UIID::LoadingPanel);
}

void LoadingModule::ResetPanel()
{
    if (UIModule* ui = m_Kernel->GetModule<UIModule>())
        ui->ClosePanel(UIID::LoadingPanel);
    ResetData();
}

void LoadingModule::CloseLoading()
{
    if (UIModule* ui = m_Kernel->GetModule<UIModule>())
        ui->ClosePanel(UIID::LoadingPanel);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnStartCloseLoading);
    ResetData();
}

void LoadingModule::ResetData()
{
    m_FinishWaitTime = 1;
    m_ProgressStart = 0;
    m_ProgressEnd = 1;
    m_ResLoader.ReleaseAll();
}

} // namespace Brell
