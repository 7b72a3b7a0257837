#pragma once

#include "base/Event.h"
#include "base/Handle.h"
#include "engine/core/Math.h"
#include "foundation/values/Arg.h"
#include "shell/res/ResLoader.h"
#include "ui/AbstractPage.h"
#include "ui/UIDataTable.h"

#include <memory>
#include <optional>
#include <vector>

namespace DruneEngine {
class IKernel;
}

namespace Engine {
class Canvas;
class Node;
} // namespace Engine

namespace Brell {

// One page of a panel instance.
struct PageInfo {
    explicit PageInfo(UIID pageID);

    UIID id;
    // Shared by the panels and pages of the run, from 1.
    int instanceID;
    UIDataTable::Row data;
    Base::Handle<AbstractPage> page;
    // Of this page's template. Shared, so that a call that drops it keeps it through its own callback.
    std::shared_ptr<ResLoader> loader;
    Base::Handle<Engine::Node> root;
    bool isOpened = false;
    // Owned, since they are replayed at every opening.
    std::optional<Args> openArgs;
    PageOpened onOpened;
    bool isSingleton = true;
    // Detached, or (the main page) the instance is closed and kept.
    bool isCached = false;
    bool isInner = false;
};

using PageInfoPtr = std::shared_ptr<PageInfo>;

// The layer and raycaster tools of the panels.
namespace UITools {
// `root` and everything below it, inactive nodes included.
void SetGameObjectLayer(Engine::Node& root, int layer);
void SetGraphicRaycasterState(Engine::Node& root, bool state);
} // namespace UITools

// One opened screen: the main page made from its row's template, the pages nested in that template and those that
// screen code attaches. It loads, creates, opens, shows, hides, closes, keeps and destroys them, and tells the panel
// manager of every change. Held by shared_ptr: a hook may close the panel while its opening goes on.
class UIPanelActive : public std::enable_shared_from_this<UIPanelActive> {
public:
    using PanelChangeEvent = Base::Event<UIPanelActive&>;

    UIPanelActive(DruneEngine::IKernel* kernel, UIID id);
    ~UIPanelActive();
    UIPanelActive(const UIPanelActive&) = delete;
    UIPanelActive& operator=(const UIPanelActive&) = delete;

    // Opens the panel under `root`, loading its template first when needed. False without a root or a row, or when its
    // template turns out to be missing or not a panel: then `onOpenFailed` is raised, the open callback gets null, and
    // the next Open tries again.
    bool Open(Engine::Node* root, PanelOpened onOpened, Args args);
    // Closes every page; destroys everything, or keeps it for the next Open.
    bool Close(bool destroy);

    // A page whose template is missing or holds no page is dropped again, and `onOpened` gets null.
    int AttachPage(UIID pageUIID, Engine::Node* root, PageOpened onOpened, bool isSingleton, Args args);
    bool DettachPage(UIID pageUIID);
    bool DettachPageWithInstanceID(int pageID);

    PageInfoPtr FindPage(int instanceID) const;
    PageInfoPtr FindPage(UIID id) const;
    PageInfoPtr FindPage(const AbstractPage* page) const;
    bool IsPageAttached(UIID id) const;
    bool IsPageOpened(UIID id) const;
    bool IsPageOpened(int instanceID) const;
    // The components of the pages that are not detached (or all, with `includeCached`), in page-list order.
    void GetPageList(std::vector<AbstractPage*>& list, bool includeCached = false) const;

    // The late step: pages follow the active state of their nodes, and open pages' timers run.
    void UpdateActive();
    // Gathers every canvas under the panel, inactive ones included.
    void RefreshCanvas();

    UIID id() const { return m_MainPage->id; }
    int instanceID() const { return m_MainPage->instanceID; }
    const UIDataTable::Row& data() const { return m_MainPage->data; }
    Engine::Node* root() const { return m_MainPage->root.get(); }
    void SetRoot(Engine::Node* root);
    bool hasOpened() const { return m_MainPage->isOpened; }
    AbstractPanel* panel() const { return m_Panel.get(); }
    bool isVisible() const { return m_IsVisible; }
    void SetVisible(bool visible);
    bool isInteractive() const { return m_IsInteractive; }
    void SetInteractive(bool interactive);
    int sortIndex() const;
    const std::vector<Base::Handle<Engine::Canvas>>& allCanvas() const { return m_AllCanvas; }
    PanelChangeEvent& onPanelChanged() { return m_OnPanelChanged; }
    // The opening has failed, now or frames after Open: the instance shows nothing and is not open.
    PanelChangeEvent& onOpenFailed() { return m_OnOpenFailed; }
    // Closed and kept: the main page is detached.
    bool isCached() const { return m_MainPage->isCached; }

    int masterPanel = 0;
    PanelSortLayer sortLayer = PanelSortLayer::Auto;

private:
    using Finish = void (UIPanelActive::*)(const PageInfoPtr&);

    void LoadPage(const PageInfoPtr& pageInfo, Finish onFinish);
    void PrepareResource(const PageInfo& pageInfo, ResLoader& loader) const;
    void CreatePanel(const PageInfoPtr& mainPage);
    void FailOpening();
    void FailPage(const PageInfoPtr& pageInfo);
    void CreatePage(const PageInfoPtr& pageInfo);
    std::optional<std::vector<PageInfoPtr>> CreateAllPages(const PageInfoPtr& pageInfo);
    void Bind(AbstractPage& page, const PageInfo& pageInfo);
    void OpenPanel();
    void OpenPageList(const std::vector<PageInfoPtr>& list);
    void OpenPage(const PageInfoPtr& pageInfo, bool noticeChanged, bool meetArgs);
    void ClosePage(const PageInfo& pageInfo);
    void RememberPosition();
    void ApplyVisibility();
    void NoticeChanged() { m_OnPanelChanged.Invoke(*this); }
    void Broadcast(int commandID, int first, int second) const;

    DruneEngine::IKernel* m_Kernel;
    Base::Handle<AbstractPanel> m_Panel;
    PageInfoPtr m_MainPage;
    PanelOpened m_OnPanelOpened;
    bool m_IsVisible = true;
    bool m_IsInteractive = true;
    std::vector<PageInfoPtr> m_PageList;
    // Kept for its capacity: the copy of the pages that a frame walks.
    std::vector<PageInfoPtr> m_PageWalkSpare;
    PanelChangeEvent m_OnPanelChanged;
    PanelChangeEvent m_OnOpenFailed;
    bool m_OpenFailed = false;
    Engine::Vec3 m_OriginalPos{0};
    std::vector<Base::Handle<Engine::Canvas>> m_AllCanvas;
    std::vector<PageInfoPtr> m_OpenningList;
    bool m_IsOpenning = false;
    // Count the closes and the opening passes, so that an opening notices a close in one of its own hooks.
    int m_CloseCount = 0;
    int m_PassSerial = 0;
};

} // namespace Brell
