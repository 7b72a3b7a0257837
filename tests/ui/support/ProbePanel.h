#pragma once

#include "engine/canvas/Controls.h"
#include "ui/AbstractPage.h"

#include <functional>
#include <string>
#include <vector>

namespace Testing {

// A panel and a page whose hooks write to one journal and run what a test puts in `script`.
struct ProbeScript {
    std::function<void(Brell::AbstractPage&)> onCreate;
    std::function<void(Brell::AbstractPage&, Brell::ArgSpan)> onOpen;
    std::function<void(Brell::AbstractPage&)> onClick;
    std::function<void(Brell::AbstractPage&, bool)> onVisibleChanged;
    // For the pages that are not panels.
    std::function<void(Brell::AbstractPage&, Brell::ArgSpan)> onPageOpen;

    // "OnOpen:Name:arguments" and the like, in the order of the calls.
    std::vector<std::string> journal;
};

ProbeScript& probe();
void ResetProbe();

class ProbePanel : public Brell::AbstractPanel {
public:
    static void Describe(Engine::Fields<ProbePanel>& fields);

    int sortIndex() const override { return m_SortIndex; }
    int clicks = 0;

    void OnPageCreate() override;
    void OnDispose() override;
    void OnOpen(Brell::ArgSpan args) override;
    void OnClose() override;
    void OnVisibleChanged(bool isVisible) override;

private:
    int m_SortIndex = 0;
};

class ProbePage : public Brell::AbstractPage {
public:
    void OnPageCreate() override;
    void OnDispose() override;
    void OnOpen(Brell::ArgSpan args) override;
    void OnClose() override;
};

void RegisterProbes();

} // namespace Testing
