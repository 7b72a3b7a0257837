#pragma once

#include "kernel/modules/ILogicModule.h"
#include "shell/res/ResLoader.h"

namespace Brell {

// The loading screen of a scene switch. The switch's steps are of very different lengths, so the bar is cut into
// stages: each step announces where its stage ends (SetEnd), and the progress it reports, from 0 to 1, is mapped into
// that stage and broadcast as OnLoadingProgressChanged.
class LoadingModule final : public DruneEngine::ILogicModule {
public:
    // Maps `progress` into the stage, clamps it to 0 to 1 and broadcasts it.
    void SetProgress(float progress);
    // The closing wait that the switch asks for, in seconds.
    float finishWaitTime() const { return m_FinishWaitTime; }

    // An end below the present one narrows the stage; a later one, up to 1, starts the next stage at the present end.
    // An end above 1 is ignored.
    void SetEnd(float end);
    void SetRange(float start, float end);
    float progressStart() const { return m_ProgressStart; }
    float progressEnd() const { return m_ProgressEnd; }

    // Opens the panel, holding its resources; nothing while it is open.
    void OpenLoading();
    void ResetPanel();
    // Closes the panel, announces OnStartCloseLoading, and resets the stage.
    void CloseLoading();
    void ResetData();

protected:
    void OnReset() override { ResetPanel(); }

private:
    float m_ProgressStart = 0;
    float m_ProgressEnd = 1;
    float m_FinishWaitTime = 0;
    ResLoader m_ResLoader;
};

} // namespace Brell
