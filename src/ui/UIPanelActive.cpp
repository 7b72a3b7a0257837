/*
 * Takes one panel instance from loading its template to closing or destroying it. Open leads
 * through LoadPage to CreatePanel, which builds the page records with CreateAllPages and then
 * calls OpenPanel; attached pages go through AttachPage, LoadPage and CreatePage. Page hooks and
 * callbacks run in the middle of these steps and may close the panel or drop its last owner, so
 * the steps hold a shared_ptr to the instance and compare m_CloseCount before and after. Later,
 * UpdateActive opens or closes pages whose nodes were switched on or off from outside.
 */
#include "ui/UIPanelActive.h"

#include "base/Log.h"
#include "base/Statics.h"
#include "base/WalkCopy.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/core/Time.h"
#include "engine/scene/Template.h"
#include "foundation/CommandID.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "shell/KernelExtend.h"
#include "shell/res/ResourceMgr.h"

#include <algorithm>

namespace Brell {

namespace {

// The last instance id given out; the ids of panels and pages share it.
constinit Base::Static<int> s_SerialID;
// Scratch list of SetGraphicRaycasterState. It holds raw pointers, so it is emptied before that
// call returns.
constinit Base::Static<std::vector<Engine::GraphicRaycaster*>> s_RaycasterList;

// Hidden panels are moved here instead of being deactivated: UpdateActive treats an inactive node
// as a closed page.
constexpr Engine::Vec3 HiddenPosition{100000, 100000, 100000};

std::string NameOf(const PageInfo& pageInfo)
{
    return UIIDName(pageInfo.id);
}

// The handle is resolved at the moment of the call, so a page destroyed by an earlier hook is
// skipped.
void Hook(const char* where, const Base::Handle<AbstractPage>& page, void (*call)(AbstractPage&))
{
    if (AbstractPage* target = page.get())
        Base::Guard(where, [&] { call(*target); });
}

} // namespace

// The increment comes first, so the first instance gets 1 and 0 stays free as AttachPage's failure
// result. An id without a row counts as a singleton.
PageInfo::PageInfo(UIID pageID) : id(pageID), instanceID(++*s_SerialID), data(UIDataTable::Get(pageID))
{
    isSingleton = data ? data->isSingleton() : true;
}

void UITools::SetGameObjectLayer(Engine::Node& root, int layer)
{
    root.ForEachInSubtree([layer](Engine::Node& node) { node.SetLayer(layer); });
}

void UITools::SetGraphicRaycasterState(Engine::Node& root, bool state)
{
    std::vector<Engine::GraphicRaycaster*>& list = *s_RaycasterList;
    list.clear();
    root.CollectComponentsInChildren(list, Engine::Inactive::Include);
    for (Engine::GraphicRaycaster* raycaster : list)
        raycaster->SetEnabled(state);
    list.clear();
}

// The main page goes in first and stays ahead of the pages added later, so it opens first and, as
// Close walks backwards, closes last.
UIPanelActive::UIPanelActive(DruneEngine::IKernel* kernel, UIID id)
    : m_Kernel(kernel), m_MainPage(std::make_shared<PageInfo>(id))
{
    m_MainPage->isInner = true;
    m_PageList.push_back(m_MainPage);
}

UIPanelActive::~UIPanelActive() = default;

// True means only that nothing has failed yet: the template may still be loading, and a later
// failure is told through onOpenFailed and the callback. m_OpenFailed is reset up front so that a
// failure inside this call shows in the result.
bool UIPanelActive::Open(Engine::Node* root, PanelOpened onOpened, Args args)
{
    const std::shared_ptr<UIPanelActive> keep = shared_from_this();
    m_MainPage->root = root;
    m_MainPage->openArgs = std::move(args);
    m_OnPanelOpened = std::move(onOpened);
    m_OpenFailed = false;
    if (!root) {
        Base::Log::Warning("[UIPanelActive:Open]root is null.");
        FailOpening();
        return false;
    }
    if (!m_MainPage->data) {
        Base::Log::Warning("[UIPanelActive:Open]can't find ui data {0}", NameOf(*m_MainPage));
        FailOpening();
        return false;
    }
    // A finished loader without a panel occurs when the instance was closed and kept during its
    // load: the completion was ignored then, so the panel is created now. With a panel, the kept
    // one is just opened again.
    if (m_MainPage->loader && m_MainPage->loader->isFinish()) {
        if (!m_Panel)
            CreatePanel(m_MainPage);
        else
            OpenPanel();
    } else {
        // Opened again while a close kept it during its load: the load that goes on must create it now.
        m_MainPage->isCached = false;
        LoadPage(m_MainPage, &UIPanelActive::CreatePanel);
    }
    return !m_OpenFailed;
}

// The callback holds the instance and the page weakly: a running load does not keep a dropped
// panel alive, and the page's loader does not own its own page in a circle. A page detached or
// closed by the time the load ends is not created, but keeps its loader for the next opening.
void UIPanelActive::LoadPage(const PageInfoPtr& pageInfo, Finish onFinish)
{
    const std::weak_ptr<UIPanelActive> weakSelf = weak_from_this();
    const std::weak_ptr<PageInfo> weakPage = pageInfo;
    Run<> completed = [weakSelf, weakPage, onFinish] {
        const std::shared_ptr<UIPanelActive> self = weakSelf.lock();
        const PageInfoPtr page = weakPage.lock();
        if (!self || !page || page->isCached)
            return;
        // The page's hooks may drop the handle that is calling back.
        const std::shared_ptr<ResLoader> keep = page->loader;
        (self.get()->*onFinish)(page);
    };
    // The list of resources is filled only when the loader is made. FailOpening, FailPage and a
    // destroying Close reset the pointer, so a later load starts with a new list.
    if (!pageInfo->loader) {
        pageInfo->loader = std::make_shared<ResLoader>();
        PrepareResource(*pageInfo, *pageInfo->loader);
        if (pageInfo->data)
            pageInfo->loader->AddRes(pageInfo->data->fullPath());
    }
    // A completion that runs inside StartLoad can reset pageInfo->loader; this copy keeps the
    // loader alive until StartLoad returns.
    const std::shared_ptr<ResLoader> keep = pageInfo->loader;
    keep->StartLoad(std::move(completed));
}

// The first pair of parentheses fetches the row's function, the second calls it for the names.
// They are added ahead of the template's own path.
void UIPanelActive::PrepareResource(const PageInfo& pageInfo, ResLoader& loader) const
{
    if (!pageInfo.data || !pageInfo.data->prepareResource())
        return;
    for (const std::string& name : pageInfo.data->prepareResource()())
        loader.AddRes(name);
}

void UIPanelActive::CreatePanel(const PageInfoPtr&)
{
    if (m_Panel) {
        Base::Log::Warning("[UIPanelActive:CreatePanel]panel is already created {0}", m_MainPage->data->fullPath());
        return;
    }
    // A close in a creation hook raises the count, say from 0 to 1, and the comparison below then
    // stops this opening. Close has already settled the state by then, so this must neither report
    // a failure nor open the panel.
    const int closes = m_CloseCount;
    const bool created = CreateAllPages(m_MainPage).has_value();
    if (closes != m_CloseCount)
        return;
    if (!created || !m_Panel) {
        FailOpening();
        return;
    }
    // Must come before OpenPanel, whose ApplyVisibility moves the panel to m_OriginalPos; without
    // it a new panel would jump to zero.
    RememberPosition();
    RefreshCanvas();
    OpenPanel();
}

// Without this, the instance would stay open with nothing to show, and whoever waits for it would wait for ever.
void UIPanelActive::FailOpening()
{
    const std::shared_ptr<UIPanelActive> keep = shared_from_this();
    m_OpenFailed = true;
    // Let go of the template, so that the next opening loads it again.
    if (const std::shared_ptr<ResLoader> loader = std::exchange(m_MainPage->loader, nullptr))
        loader->ReleaseAll();
    m_OnOpenFailed.Invoke(*this);
    // Taken out of the member before it runs, so it is called once and may itself call Open with a
    // new callback.
    if (const PanelOpened callback = std::exchange(m_OnPanelOpened, {}))
        ERunner::Run(callback, static_cast<AbstractPanel*>(nullptr));
}

// As for the panel: the record goes, and whoever attached the page hears that it will not come.
void UIPanelActive::FailPage(const PageInfoPtr& pageInfo)
{
    const std::shared_ptr<UIPanelActive> keep = shared_from_this();
    // The caller must pass a pointer of its own, not a reference to an element of m_PageList,
    // because this erase would destroy that element while it is still used below.
    std::erase(m_PageList, pageInfo);
    if (const std::shared_ptr<ResLoader> loader = std::exchange(pageInfo->loader, nullptr))
        loader->ReleaseAll();
    if (const PageOpened callback = std::exchange(pageInfo->onOpened, {}))
        ERunner::Run(callback, static_cast<AbstractPage*>(nullptr));
}

void UIPanelActive::CreatePage(const PageInfoPtr& pageInfo)
{
    const int closes = m_CloseCount;
    const auto pages = CreateAllPages(pageInfo);
    if (closes != m_CloseCount)
        return;
    if (!pages) {
        // An empty result has two causes. If the page already existed, its record stays; if
        // nothing was made, the record is dropped and the attacher gets null.
        if (!pageInfo->page)
            FailPage(pageInfo);
        return;
    }
    OpenPageList(*pages);
    if (closes != m_CloseCount)
        return;
    RefreshCanvas();
    NoticeChanged();
}

void UIPanelActive::Bind(AbstractPage& page, const PageInfo& pageInfo)
{
    page.SetPanelActive(shared_from_this());
    page.pageUIID = pageInfo.id;
    page.pageID = pageInfo.instanceID;
}

// Instantiates the template under the page's root, records the pages nested in it, and runs
// OnPageCreate on them all once they are bound. The result starts with the given page and leaves
// out nested pages without a row. It is also returned when a hook closed the panel, so callers
// must compare m_CloseCount themselves.
std::optional<std::vector<PageInfoPtr>> UIPanelActive::CreateAllPages(const PageInfoPtr& pageInfo)
{
    if (pageInfo->page) {
        Base::Log::Warning("[UIPanelActive:CreateAllSubPages]page has already created {0}", NameOf(*pageInfo));
        return std::nullopt;
    }
    const std::string fullPath = pageInfo->data ? pageInfo->data->fullPath() : std::string();
    const auto source = ResourceMgr::S().GetResource<Engine::Template>(fullPath);
    Engine::Node* const root = pageInfo->root.get();
    if (!source || !root) {
        Base::Log::Warning("[UIPanelActive:CreateAllSubPages]can't find resource {0}", fullPath);
        return std::nullopt;
    }
    Engine::Node& node = source->Instantiate(root, Engine::Keep::Local);
    AbstractPage* const page = node.GetComponent<AbstractPage>();
    if (!page) {
        Base::Log::Warning("[UIPanelActive:CreateAllSubPages]can't find abstract page component {0}", fullPath);
        node.Destroy();
        return std::nullopt;
    }
    UITools::SetGameObjectLayer(node, root->layer());
    UITools::SetGraphicRaycasterState(node, m_IsInteractive);
    // Only the main page has to be an AbstractPanel; an attached page may be any AbstractPage.
    // Both failures destroy the new node before anything is recorded.
    if (pageInfo == m_MainPage) {
        auto* const panel = dynamic_cast<AbstractPanel*>(page);
        if (!panel) {
            Base::Log::Warning("[UIPanelActive:CreateAllSubPages]can't find abstract panel component {0}", fullPath);
            node.Destroy();
            return std::nullopt;
        }
        m_Panel = panel;
    }
    pageInfo->page = page;
    Bind(*page, *pageInfo);

    std::vector<PageInfoPtr> created{pageInfo};
    for (AbstractPage* nested : node.GetComponentsInChildren<AbstractPage>(Engine::Inactive::Include)) {
        if (nested == page)
            continue;
        // The key joins both node names: a tab node "Bag" in a template node "Shop" looks up
        // "Shop:Bag". An unknown name gets a row added, so renaming either node changes which row
        // the page uses.
        const std::string name = node.name() + ":" + nested->node().name();
        UIDataTable::Row row = UIDataTable::GetByName(name);
        if (!row)
            row = UIDataTable::AddInnerPageData(name);
        if (!row)
            continue;
        auto info = std::make_shared<PageInfo>(row->uiID());
        info->page = nested;
        // Its present parent is recorded as root, so OpenPage finds nothing to move and the page
        // keeps its place in the template.
        info->root = nested->node().parent();
        info->isInner = true;
        Bind(*nested, *info);
        created.push_back(info);
        m_PageList.push_back(info);
    }
    // Switched on after the binding and before the opening, since OpenPage passes over pages that
    // are not active in the hierarchy.
    node.SetActive(true);

    const int closes = m_CloseCount;
    for (const PageInfoPtr& made : created) {
        Hook("UIPanelActive:OnPageCreate", made->page, [](AbstractPage& p) { p.OnPageCreate(); });
        if (closes != m_CloseCount)
            break;
    }
    return created;
}

// Serves both a new and a kept panel. The isCached flag is cleared and the node activated before
// the pages are opened, as OpenPage turns away a page that is cached or inactive. After each step
// that runs foreign code, a changed m_CloseCount ends the opening, so no open notice follows a
// close.
void UIPanelActive::OpenPanel()
{
    AbstractPanel* const panel = m_Panel.get();
    if (!panel) {
        Base::Log::Warning("[UIPanelActive:OpenPanel]panel object is null.");
        return;
    }
    const std::shared_ptr<UIPanelActive> keep = shared_from_this();
    const int closes = m_CloseCount;
    m_MainPage->isCached = false;
    panel->node().SetActive(true);
    OpenPageList(m_PageList);
    if (closes != m_CloseCount)
        return;
    // Brings a kept panel to the layer and place its flag asks for. A page opened in a hidden
    // panel thus hears OnVisibleChanged(true) from OpenPage and then false from here.
    ApplyVisibility();
    if (closes != m_CloseCount)
        return;
    if (m_Panel)
        UITools::SetGraphicRaycasterState(m_Panel->node(), m_IsInteractive);
    if (m_OnPanelOpened) {
        // A copy runs, because the callback may call Open, which replaces the member while the
        // call is still going on.
        const PanelOpened callback = m_OnPanelOpened;
        ERunner::Run(callback, m_Panel.get());
        if (closes != m_CloseCount)
            return;
    }
    NoticeChanged();
    if (closes != m_CloseCount)
        return;
    Broadcast(static_cast<int>(CommandID::OnPanelOpen), static_cast<int>(id()), instanceID());
}

// Opens the pages one by one from a queue. A call made by a hook during a pass only appends the
// pages not yet queued and returns before they are open; the outer pass reaches them.
void UIPanelActive::OpenPageList(const std::vector<PageInfoPtr>& list)
{
    if (m_IsOpenning) {
        for (const PageInfoPtr& page : list) {
            if (std::ranges::find(m_OpenningList, page) == m_OpenningList.end())
                m_OpenningList.push_back(page);
        }
        return;
    }
    const std::shared_ptr<UIPanelActive> keep = shared_from_this();
    // Marks this pass. If a hook closes the panel and opens it again during pass 1, Close moves
    // the serial to 2 and the new pass takes 3; the old loop then sees 1 against 3, stops, and
    // leaves the queue and flag of the others alone.
    const int pass = ++m_PassSerial;
    m_IsOpenning = true;
    m_OpenningList = list;
    while (pass == m_PassSerial && !m_OpenningList.empty()) {
        const PageInfoPtr page = m_OpenningList.front();
        m_OpenningList.erase(m_OpenningList.begin());
        // No change notice per page: OpenPanel and CreatePage send one after the whole list.
        OpenPage(page, false, true);
    }
    if (pass == m_PassSerial) {
        m_IsOpenning = false;
        m_OpenningList.clear();
    }
}

// With meetArgs the stored arguments are passed, otherwise empty ones. With noticeChanged the
// panel's listeners are told, for callers that open a single page.
void UIPanelActive::OpenPage(const PageInfoPtr& pageInfo, bool noticeChanged, bool meetArgs)
{
    AbstractPage* const page = pageInfo->page.get();
    if (!page) {
        Base::Log::Warning("[UIPanelActive:OpenPage]page is null {0}", NameOf(*pageInfo));
        return;
    }
    if (pageInfo->isCached)
        return;
    Engine::Node& node = page->node();
    Engine::Node* const root = pageInfo->root.get();
    if (root && node.parent() != root) {
        node.SetParent(root, Engine::Keep::Local);
        UITools::SetGameObjectLayer(node, root->layer());
        UITools::SetGraphicRaycasterState(node, m_IsInteractive);
    }
    // The page stays closed with its onOpened still waiting. UpdateActive opens it once its node
    // becomes active, with empty arguments.
    if (!node.activeInHierarchy())
        return;

    const std::shared_ptr<UIPanelActive> keep = shared_from_this();
    const int closes = m_CloseCount;
    pageInfo->isOpened = true;
    Hook("UIPanelActive:OnVisibleChanged", pageInfo->page, [](AbstractPage& p) { p.OnVisibleChanged(true); });
    if (closes != m_CloseCount)
        return;
    // Copied, so that a hook that attaches the page again and replaces openArgs does not change
    // what OnOpen is reading.
    const Args args = meetArgs && pageInfo->openArgs ? *pageInfo->openArgs : Args();
    if (AbstractPage* target = pageInfo->page.get())
        Base::Guard("UIPanelActive:OnOpen", [&] { target->OnOpen(args); });
    // A page that closed itself or its panel from its own opening has no more opening to finish.
    if (closes != m_CloseCount || !pageInfo->isOpened)
        return;
    if (pageInfo->onOpened) {
        const PageOpened callback = std::exchange(pageInfo->onOpened, {});
        ERunner::Run(callback, pageInfo->page.get());
        if (closes != m_CloseCount)
            return;
    }
    if (noticeChanged) {
        NoticeChanged();
        if (closes != m_CloseCount)
            return;
    }
    Broadcast(static_cast<int>(CommandID::OnUIOpen), static_cast<int>(pageInfo->id), pageInfo->instanceID);
}

// Does nothing for a page that is not open, so OnClose runs once per closing. The flag falls
// before the hooks, which keeps a close made from inside OnClose from running them again.
void UIPanelActive::ClosePage(const PageInfo& pageInfo)
{
    AbstractPage* const page = pageInfo.page.get();
    if (!page || !pageInfo.isOpened)
        return;
    page->ClearDynamicCommand();
    page->ClearTimer();
    // The record may belong to a shared_ptr that a hook drops; it is not touched after the hooks.
    const_cast<PageInfo&>(pageInfo).isOpened = false;
    const Base::Handle<AbstractPage> handle = pageInfo.page;
    Hook("UIPanelActive:OnVisibleChanged", handle, [](AbstractPage& p) { p.OnVisibleChanged(false); });
    Hook("UIPanelActive:OnClose", handle, [](AbstractPage& p) { p.OnClose(); });
}

bool UIPanelActive::Close(bool destroy)
{
    const std::shared_ptr<UIPanelActive> keep = shared_from_this();
    // Raised before any hook runs: both counters tell openings further up the call stack to stop,
    // and the cleared queue lets a hook start a new pass.
    ++m_CloseCount;
    ++m_PassSerial;
    m_IsOpenning = false;
    m_OpenningList.clear();

    // Walks a copy, because hooks may attach or drop pages, and backwards, so that later pages
    // close before the main one.
    const std::vector<PageInfoPtr> pages = m_PageList;
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        const PageInfoPtr& page = *it;
        ClosePage(*page);
        if (destroy) {
            // Runs for pages that were already closed or detached too, unlike OnClose.
            Hook("UIPanelActive:OnDispose", page->page, [](AbstractPage& p) { p.OnDispose(); });
            if (const std::shared_ptr<ResLoader> loader = std::exchange(page->loader, nullptr))
                loader->ReleaseAll();
        }
    }
    if (destroy) {
        if (AbstractPanel* panel = m_Panel.get())
            panel->node().Destroy();
        for (const PageInfoPtr& page : pages) {
            page->page.Reset();
            page->isOpened = false;
        }
        m_Panel.Reset();
        m_PageList.clear();
        m_AllCanvas.clear();
    } else {
        // This also holds back a load still running, whose completion returns without creating the
        // panel while the flag is set.
        m_MainPage->isCached = true;
        if (AbstractPanel* panel = m_Panel.get())
            panel->node().SetActive(false);
    }
    NoticeChanged();
    Broadcast(static_cast<int>(CommandID::OnPanelClose), static_cast<int>(id()), instanceID());
    return true;
}

// Gives the page's instance id at once, even if its template still has to load, or 0 when the id
// has no row. A load that fails later shows only as null in onOpened.
int UIPanelActive::AttachPage(UIID pageUIID, Engine::Node* root, PageOpened onOpened, bool isSingleton, Args args)
{
    if (!UIDataTable::Get(pageUIID)) {
        Base::Log::Warning("[UIPanelActive:AttachPage]can't find ui data in table {0}", UIIDName(pageUIID));
        return 0;
    }
    PageInfoPtr pageInfo;
    for (const PageInfoPtr& page : m_PageList) {
        // A detached record with the id is always reused; an attached one only if both it and this
        // request are singletons. Two attachments with isSingleton false give two records, and
        // after the first is detached, a third attachment takes that one back.
        if (page != m_MainPage && page->id == pageUIID && (page->isCached || (isSingleton && page->isSingleton))) {
            pageInfo = page;
            break;
        }
    }
    if (!pageInfo) {
        pageInfo = std::make_shared<PageInfo>(pageUIID);
        m_PageList.push_back(pageInfo);
    }
    pageInfo->isCached = false;
    pageInfo->root = root;
    pageInfo->isSingleton = isSingleton;
    pageInfo->openArgs = std::move(args);
    pageInfo->onOpened = std::move(onOpened);
    const int instance = pageInfo->instanceID;
    if (AbstractPage* page = pageInfo->page.get()) {
        page->node().SetActive(true);
        // The page is opened right below, so it leaves the running queue; otherwise the pass would
        // open it a second time.
        if (m_IsOpenning)
            std::erase(m_OpenningList, pageInfo);
        OpenPage(pageInfo, true, true);
    } else {
        LoadPage(pageInfo, &UIPanelActive::CreatePage);
    }
    return instance;
}

// Detaches all records with the id, walking a copy since the hooks may change the list. The result
// is true even when none matched.
bool UIPanelActive::DettachPage(UIID pageUIID)
{
    const std::vector<PageInfoPtr> pages = m_PageList;
    for (const PageInfoPtr& page : pages) {
        if (page->id == pageUIID)
            DettachPageWithInstanceID(page->instanceID);
    }
    return true;
}

bool UIPanelActive::DettachPageWithInstanceID(int pageID)
{
    const PageInfoPtr pageInfo = FindPage(pageID);
    if (!pageInfo)
        return false;
    const std::shared_ptr<UIPanelActive> keep = shared_from_this();
    // The record stays in m_PageList, where AttachPage can find it again. Set before the hooks
    // run, the mark keeps OpenPage and UpdateActive off the page meanwhile.
    pageInfo->isCached = true;
    // A page still loading has no node yet: it stays marked, and its load does not create it.
    if (AbstractPage* page = pageInfo->page.get()) {
        page->node().SetActive(false);
        ClosePage(*pageInfo);
    }
    NoticeChanged();
    return true;
}

PageInfoPtr UIPanelActive::FindPage(int instanceID) const
{
    for (const PageInfoPtr& page : m_PageList) {
        if (page->instanceID == instanceID)
            return page;
    }
    return nullptr;
}

// Gives the first match in list order, detached and loading pages included. An id can have several
// records, so use the instance id to reach a particular one.
PageInfoPtr UIPanelActive::FindPage(UIID id) const
{
    for (const PageInfoPtr& page : m_PageList) {
        if (page->id == id)
            return page;
    }
    return nullptr;
}

PageInfoPtr UIPanelActive::FindPage(const AbstractPage* component) const
{
    for (const PageInfoPtr& page : m_PageList) {
        // The null test matters: a page still loading has an empty handle, which would otherwise
        // match a null component.
        if (component && page->page.get() == component)
            return page;
    }
    return nullptr;
}

// Also true while the page's template loads; IsPageOpened turns true only when its opening starts.
bool UIPanelActive::IsPageAttached(UIID id) const
{
    return std::ranges::any_of(m_PageList, [id](const PageInfoPtr& page) { return page->id == id && !page->isCached; });
}

bool UIPanelActive::IsPageOpened(UIID id) const
{
    const PageInfoPtr page = FindPage(id);
    return page && page->isOpened;
}

bool UIPanelActive::IsPageOpened(int instanceID) const
{
    const PageInfoPtr page = FindPage(instanceID);
    return page && page->isOpened;
}

void UIPanelActive::GetPageList(std::vector<AbstractPage*>& list, bool includeCached) const
{
    list.clear();
    for (const PageInfoPtr& page : m_PageList) {
        if (AbstractPage* component = page->page.get(); component && (includeCached || !page->isCached))
            list.push_back(component);
    }
}

// Compares each page's isOpened with its node's active state and closes the gap, then runs the
// timers of open pages. It stops as soon as a hook closes the panel, since the copied list is then
// out of date.
void UIPanelActive::UpdateActive()
{
    // Kept alive until the copy below has given its storage back.
    const std::shared_ptr<UIPanelActive> keep = shared_from_this();
    const auto now = static_cast<float>(Engine::Time::time());
    const int closes = m_CloseCount;
    const Base::WalkCopy pages(m_PageWalkSpare, m_PageList);
    for (auto it = pages.rbegin(); it != pages.rend() && closes == m_CloseCount; ++it) {
        const PageInfoPtr& pageInfo = *it;
        AbstractPage* const page = pageInfo->page.get();
        if (pageInfo->isCached || !page || page->isDestroyPending())
            continue;
        const bool active = page->node().activeInHierarchy();
        if (active && !pageInfo->isOpened) {
            // Without the stored arguments: a page whose node was switched off and on again gets
            // OnOpen with empty ones.
            OpenPage(pageInfo, true, false);
        } else if (!active && pageInfo->isOpened) {
            // The main page goes through its own CloseSelf, since ClosePage would close that one
            // page and leave the rest of the instance as it is.
            if (pageInfo == m_MainPage)
                page->CloseSelf();
            else
                ClosePage(*pageInfo);
        }
        if (closes != m_CloseCount)
            break;
        if (pageInfo->isOpened) {
            // Fetched again, because the hooks above may have destroyed the component.
            if (AbstractPage* open = pageInfo->page.get())
                open->UpdateTimer(now);
        }
    }
}

// The list is a snapshot, renewed after the panel or an attached page is created. Canvases added
// in other ways are missing until this is called again.
void UIPanelActive::RefreshCanvas()
{
    AbstractPanel* const panel = m_Panel.get();
    if (!panel)
        return;
    m_AllCanvas.clear();
    for (Engine::Canvas* canvas : panel->node().GetComponentsInChildren<Engine::Canvas>(Engine::Inactive::Include))
        m_AllCanvas.emplace_back(canvas);
}

// The root is stored even before the panel exists, and CreateAllPages then builds under it.
void UIPanelActive::SetRoot(Engine::Node* root)
{
    m_MainPage->root = root;
    AbstractPanel* const panel = m_Panel.get();
    if (!panel || !root || panel->node().parent() == root)
        return;
    panel->node().SetParent(root, Engine::Keep::Local);
    UITools::SetGameObjectLayer(panel->node(), root->layer());
    UITools::SetGraphicRaycasterState(panel->node(), m_IsInteractive);
}

int UIPanelActive::sortIndex() const
{
    const AbstractPanel* const panel = m_Panel.get();
    return panel ? panel->sortIndex() : 0;
}

// Reads the same property that ApplyVisibility writes, anchored position with a RectTransform and
// local position without; the two must stay in step.
void UIPanelActive::RememberPosition()
{
    const AbstractPanel* const panel = m_Panel.get();
    if (!panel)
        return;
    if (const auto* rect = panel->node().GetComponent<Engine::RectTransform>())
        m_OriginalPos = Engine::Vec3(rect->anchoredPosition(), 0);
    else
        m_OriginalPos = panel->node().localPosition();
}

void UIPanelActive::SetVisible(bool visible)
{
    // More than a shortcut: a second hide would remember the hidden place. A panel at (40, 0)
    // would store 100000 and never return to 40 when shown.
    if (visible == m_IsVisible)
        return;
    if (!visible)
        RememberPosition();
    m_IsVisible = visible;
    ApplyVisibility();
}

// Also repeated at each opening, not only on a change. The hook goes to all pages with a
// component, closed and detached ones included.
void UIPanelActive::ApplyVisibility()
{
    AbstractPanel* const panel = m_Panel.get();
    if (!panel)
        return;
    Engine::Node& node = panel->node();
    UITools::SetGameObjectLayer(node, m_IsVisible ? UILayer::UI : UILayer::Hide_UI);
    const Engine::Vec3 place = m_IsVisible ? m_OriginalPos : HiddenPosition;
    if (auto* rect = node.GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition(Engine::Vec2(place));
    else
        node.SetLocalPosition(place);
    // Taken once, so that all pages hear the same value even if a hook changes m_IsVisible on the
    // way.
    const bool visible = m_IsVisible;
    const std::vector<PageInfoPtr> pages = m_PageList;
    for (const PageInfoPtr& page : pages) {
        if (AbstractPage* target = page->page.get())
            Base::Guard("UIPanelActive:OnVisibleChanged", [&] { target->OnVisibleChanged(visible); });
    }
}

// The flag is kept even without a panel; CreateAllPages and OpenPanel apply it to the raycasters
// later.
void UIPanelActive::SetInteractive(bool interactive)
{
    if (interactive == m_IsInteractive)
        return;
    m_IsInteractive = interactive;
    if (AbstractPanel* panel = m_Panel.get())
        UITools::SetGraphicRaycasterState(panel->node(), interactive);
}

// Sends the UI id first and the instance id second, for pages and panels alike. Without a kernel
// nothing is sent.
void UIPanelActive::Broadcast(int commandID, int first, int second) const
{
    if (!m_Kernel)
        return;
    DruneEngine::VarList args;
    args << first << second;
    KernelExtend::CommandDynamic(*m_Kernel, static_cast<CommandID>(commandID), args);
}

} // namespace Brell
