#include "app/LoadingModule.h"

#include "app/Panels.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"

#include <algorithm>

namespace Brell {

void LoadingModule::SetProgress(float progress)
{
    const float mapped = std::clamp(m_ProgressStart + (m_ProgressEnd - m_ProgressStart) * progress, 0.0f, 1.0f);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnLoadingProgressChanged,
                                 DruneEngine::VarList::AllocAutoVarList() << mapped);
}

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
    m_ProgressEnd = std::max(std::min(end, 1.0f), m_ProgressStart);
}

void LoadingModule::OpenLoading()
{
    IPanels* panels = Panels();
    if (panels && panels->IsOpened(PanelID::LoadingPanel))
        return;
    ResetPanel();
    if (!panels)
        return;
    m_ResLoader.ReleaseAll();
    m_ResLoader.AddRes(panels->GetFullPathByUIID(PanelID::LoadingPanel));
    m_ResLoader.tryLoadSync = true;
    m_ResLoader.StartLoad();
    panels->OpenPanel(PanelID::LoadingPanel);
}

void LoadingModule::ResetPanel()
{
    if (IPanels* panels = Panels())
        panels->ClosePanel(PanelID::LoadingPanel);
    ResetData();
}

void LoadingModule::CloseLoading()
{
    if (IPanels* panels = Panels())
        panels->ClosePanel(PanelID::LoadingPanel);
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
