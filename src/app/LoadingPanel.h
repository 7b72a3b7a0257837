#pragma once

#include "base/Handle.h"
#include "ui/AbstractPage.h"

namespace Engine {
class Label;
class Slider;
} // namespace Engine

namespace Brell {

// The loading screen: a bar and a percentage that follow OnLoadingProgressChanged while it is open.
class LoadingPanel final : public AbstractPanel {
public:
    static constexpr int SortIndex = 50000000;

    static void Describe(Engine::Fields<LoadingPanel>& fields);

    int sortIndex() const override { return SortIndex; }
    void Refresh() { SetProgress(0); }
    // Clamped to 0 to 1; the label shows it as a whole percentage, halves rounded away from zero.
    void SetProgress(float progress);
    float progress() const { return m_Progress; }

private:
    void OnOpen(ArgSpan args) override;
    void OnProgressChanged(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList& args);

    Base::Handle<Engine::Slider> m_Scrollbar;
    Base::Handle<Engine::Label> m_ProgressText;
    float m_Progress = 0;
};

} // namespace Brell
