#pragma once

#include "base/Handle.h"
#include "foundation/values/Arg.h"
#include "kernel/modules/TLogicModule.h"
#include "kernel/values/ObjectID.h"
#include "ui/AbstractPage.h"
#include "ui/PanelTypes.h"
#include "ui/UIPanelActive.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace DruneEngine {
class IVarList;
}

namespace Engine {
class Camera;
class Node;
} // namespace Engine

namespace Brell {

class UIPanelActive;
class UIRoot;

// Keeps a panel when it returns true.
using PanelCloseFilter = std::function<bool(UIID)>;

// Owns every screen: opens and closes them by id, keeps the running ones in one list from the bottom up, gives their
// canvases rising sorting orders in that order, lets each panel's hide mask act on the panels below it, keeps closed
// instances of rows with a cache count, closes dependents whose master has gone, and can block every click for a
// while. Works in the kernel's late step. Main thread only; a panel's hooks and callbacks may open and close panels.
class UIModule final : public DruneEngine::TLogicModule<UIModule> {
public:
    static constexpr int SHELL_PANEL_SORTING_ORDER = 10;
    static constexpr int INCR_LAYER_ORDER = 10;
    static constexpr int FlagCount = 2048;

    UIModule();
    ~UIModule() override;

    // Opening. Each gives the instance id, or 0 on failure.

    int OpenPanel(UIID uiID, Args args = {})
    {
        return InnerOpenPanel(uiID, 0, PanelSortLayer::Auto, {}, std::move(args));
    }
    int OpenPanel(UIID uiID, PanelOpened callBack, Args args)
    {
        return InnerOpenPanel(uiID, 0, PanelSortLayer::Auto, std::move(callBack), std::move(args));
    }
    int OpenTopPanel(UIID uiID, Args args = {})
    {
        return InnerOpenPanel(uiID, 0, PanelSortLayer::Top, {}, std::move(args));
    }
    int OpenTopPanel(UIID uiID, PanelOpened callBack, Args args)
    {
        return InnerOpenPanel(uiID, 0, PanelSortLayer::Top, std::move(callBack), std::move(args));
    }
    int OpenBottomPanel(UIID uiID, Args args = {})
    {
        return InnerOpenPanel(uiID, 0, PanelSortLayer::Bottom, {}, std::move(args));
    }
    int OpenBottomPanel(UIID uiID, PanelOpened callBack, Args args)
    {
        return InnerOpenPanel(uiID, 0, PanelSortLayer::Bottom, std::move(callBack), std::move(args));
    }
    int OpenPanelCustom(UIID uiID, int masterPanel, PanelSortLayer layer, PanelOpened callBack, Args args)
    {
        return InnerOpenPanel(uiID, masterPanel, layer, std::move(callBack), std::move(args));
    }
    int OpenDependPanel(int panelID, UIID uiID, PanelOpened callBack, Args args);
    int InnerOpenPanel(UIID uiID, int masterPanel, PanelSortLayer sortLayer, PanelOpened onOpened, Args args);

    // Queries

    // Also while its template loads.
    bool IsOpened(UIID uiID) const;
    // The bottom-most running instance of the id.
    std::shared_ptr<UIPanelActive> FindRunningPanel(UIID id) const;
    std::shared_ptr<UIPanelActive> FindRunningPanelByPanelID(int panelID) const;
    // Null until the template has loaded.
    AbstractPanel* FindPanel(UIID uiID) const;
    AbstractPanel* FindPanelByPanelID(int panelID) const;
    template <class T>
    T* FindPanel() const;
    template <class T>
    T* FindSubPage(UIID parentUiId) const;
    bool IsPanelActive(UIID uiid) const;
    int FindMasterPanel(int panelID, bool isRecursion) const;
    UIID FindTopPanelInList(const std::vector<UIID>* findList) const;
    // From the top down.
    void GetPanelList(std::vector<UIID>& result) const;
    int GetSiblingIndex(int instanceID) const;
    bool IsPanelVisible(UIID uiID) const;

    UIRoot* uiRoot() const { return m_UIRoot.get(); }
    Engine::Camera* uiCamera() const;
    // The running instances from the bottom up, and the kept ones, oldest first.
    const std::vector<std::shared_ptr<UIPanelActive>>& runningActives() const { return m_RunningActives; }
    const std::vector<std::shared_ptr<UIPanelActive>>& cachedActives() const { return m_CachedActives; }

    // Closing

    // Closes the bottom-most running instance of the id, then the dependents left without a master.
    void ClosePanel(UIID uiID, std::string_view info = {});
    void ClosePanelByPanelID(int panelID);
    void InnerClosePanel(const std::shared_ptr<UIPanelActive>& panel, bool checkResort);
    void CheckCloseDependPanel();
    void DestroyAllPanel(const PanelCloseFilter& filter = {});
    void DestoryAllCachePanel();

    // Order, visibility and placement

    bool SetSiblingIndex(int instanceID, int index);
    void ReactivePanel(int panelID);
    void SetCanvasChanged(int panelID);
    void SetPanelVisible(UIID uiID, bool visible);
    void SetPanelAlwaysVisible(UIID uiID, bool visible);
    void SetAllPanelVisible(bool visible);
    void SetPanelsInTopCamera(std::optional<std::vector<UIID>> ids);
    void SetPanelsInBottomCamera(std::optional<std::vector<UIID>> ids);
    void StartBlockUIClick(float seconds);
    void FinishBlockUIClick();
    bool isBlockingClicks() const;
    // Taps every back-key item that a touch would reach, the newest first.
    void RetrunToMainPanel();
    // Does nothing.
    void ActiveGC(PanelHideMask) {}

    void CheckResortPanel();
    void MarkSortingDirty() { m_PanelSortingOrderDirty = true; }

protected:
    void OnInit() override;
    // Destroys every panel, so that their resource handles let go while the resource modules still stand, and lets go
    // of the module's commands.
    void OnClose() override;
    void OnReset() override;
    void OnLateUpdate() override;

private:
    using ActivePtr = std::shared_ptr<UIPanelActive>;

    static int SortIndexOf(const UIPanelActive& panel);
    void FindUIRoot();
    void AddRunningPanel(const ActivePtr& panel);
    void RemoveRunning(const ActivePtr& panel);
    void OnPanelChanged(UIPanelActive& panel);
    void OnPanelOpenFailed(UIPanelActive& panel);
    void RefreshPanelVisibleAndMask();
    void CheckInvalid();
    Engine::Node* GetPanelRoot(UIID id) const;
    void UpdateAllPanelRoot();
    static bool InList(const std::optional<std::vector<UIID>>& list, UIID id);
    void OnPanelObjectChanged(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&);
    void OnLowMemory(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&);

    Base::Handle<UIRoot> m_UIRoot;
    std::vector<ActivePtr> m_RunningActives;
    // Kept for its capacity: the copy of the running panels that a frame walks.
    std::vector<ActivePtr> m_ActiveWalkSpare;
    std::unordered_map<int, ActivePtr> m_RunningActivesMap;
    std::vector<ActivePtr> m_CachedActives;
    bool m_PanelSortingOrderDirty = false;
    std::optional<std::vector<UIID>> m_PanelsInTopCamera;
    std::optional<std::vector<UIID>> m_PanelsInBottomCamera;
    std::array<bool, FlagCount> m_PanelVisibleFlags{};
    std::array<bool, FlagCount> m_PanelAlwaysVisibleFlags{};
    Base::Handle<Engine::Node> m_BlockUIClick;
    double m_BlockUIEndTime = -1;
};

template <class T>
T* UIModule::FindPanel() const
{
    for (const ActivePtr& panel : m_RunningActives) {
        if (T* match = dynamic_cast<T*>(panel->panel()))
            return match;
    }
    return nullptr;
}

template <class T>
T* UIModule::FindSubPage(UIID parentUiId) const
{
    const AbstractPanel* const panel = FindPanel(parentUiId);
    return panel ? panel->FindPage<T>(false) : nullptr;
}

} // namespace Brell
