#pragma once

#include <string>
#include <vector>

namespace Engine {
class Node;
}

namespace Brell {

// The panels that the launch and the scene switch open and wait for, by their number in the UI data table.
enum class PanelID : int {
    MainPanel = 1,
    LoadingPanel = 14,
    WorldNormalUIPanel = 15,
    FlyItemRewardPanel = 16,
    EngineerIcon = 26,
};

// What the launch, the scene switch and the language change need of the UI framework. The framework's module
// implements it and installs itself with SetPanels; until one is installed, every step that would open, close or
// wait for a panel is done at once.
class IPanels {
public:
    virtual ~IPanels() = default;

    virtual void OpenPanel(PanelID id) = 0;
    virtual void OpenTopPanel(PanelID id) = 0;
    // Nothing when the panel is not open.
    virtual void ClosePanel(PanelID id) = 0;
    virtual bool IsOpened(PanelID id) const = 0;
    // A running instance exists, whether or not it has finished opening.
    virtual bool FindPanel(PanelID id) const = 0;
    virtual void DestoryAllCachePanel() = 0;
    // The parent of every panel; null before the UI root exists.
    virtual Engine::Node* panelRoot() const = 0;
    // The full resource name of the panel's template; empty, with a warning, for a panel without one.
    virtual std::string GetFullPathByUIID(PanelID id) const = 0;
    // Re-applies the language text of every localized label.
    virtual void RefreshAllLabels() = 0;
    // The names of the open panels, bottom first.
    virtual std::vector<std::string> openPanelNames() const = 0;
};

// Null while no UI framework is installed. The installer keeps ownership and clears it before it goes.
IPanels* Panels();
void SetPanels(IPanels* panels);

} // namespace Brell
