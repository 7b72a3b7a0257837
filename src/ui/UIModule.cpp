/*
 * Keeps the running panels in one list from back to front, beside a map from instance ID to the
 * same panels, and turns that order into sibling indexes and canvas sorting orders. Opening,
 * closing and moving a panel change the list and raise m_PanelSortingOrderDirty; CheckResortPanel
 * lowers the flag, numbers the canvases and then works out from the top down what is visible and
 * takes input. Closed panels with a positive cache count wait in m_CachedActives for the next
 * opening. Panels report back through events that alter these same lists, so the loops over
 * running panels that call out walk a copy.
 */
#include "ui/UIModule.h"

#include "base/Log.h"
#include "base/WalkCopy.h"
#include "engine/assets/Resources.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "kernel/values/VarList.h"
#include "shell/KernelExtend.h"
#include "ui/UIDataTable.h"
#include "ui/UIHelper.h"
#include "ui/UIPanelActive.h"
#include "ui/UIRoot.h"

#include <algorithm>

namespace Brell {

UIModule::UIModule() : TLogicModule(DruneEngine::ModuleStep::LateUpdate) {}

UIModule::~UIModule() = default;

void UIModule::OnInit()
{
    FindUIRoot();
    // IsPanelVisible hides a panel whose flag is false, unless its always-visible flag is set, so
    // the flags must start true.
    m_PanelVisibleFlags.fill(true);
    UIDataTable::InitUIDataTable();
    if (m_Kernel) {
        KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnPanelObjectChanged,
                                        {this, &UIModule::OnPanelObjectChanged}, 0);
        KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnLowMemory, {this, &UIModule::OnLowMemory}, 0);
    }
}

// The commands are removed with the same object and method pairs that OnInit added.
void UIModule::OnClose()
{
    DestroyAllPanel();
    if (m_Kernel) {
        KernelExtend::RemoveDynamicCommand(*m_Kernel, CommandID::OnPanelObjectChanged,
                                           {this, &UIModule::OnPanelObjectChanged});
        KernelExtend::RemoveDynamicCommand(*m_Kernel, CommandID::OnLowMemory, {this, &UIModule::OnLowMemory});
    }
}

void UIModule::OnReset()
{
    DestroyAllPanel();
    FindUIRoot();
    m_PanelVisibleFlags.fill(true);
    m_PanelsInTopCamera.reset();
    m_PanelsInBottomCamera.reset();
    // No panel is left running here, but the camera lists were just cleared, so this switches the
    // top UI root off.
    UpdateAllPanelRoot();
}

// A root already in the scene is taken even when inactive; the resource is instantiated only if
// there is none. When both fail the handle stays null, and GetPanelRoot then gives null for each
// panel.
void UIModule::FindUIRoot()
{
    UIRoot* root = Engine::Scenes::FindComponent<UIRoot>(Engine::Inactive::Include);
    if (!root) {
        if (const auto source = Engine::Resources::Load<Engine::Template>(UIRoot::ResourcePath))
            root = source->Instantiate().GetComponent<UIRoot>();
    }
    if (!root)
        Base::Log::Error("[UIModule:OnInit]can't find ui root {0}", UIRoot::ResourcePath);
    m_UIRoot = root;
}

Engine::Camera* UIModule::uiCamera() const
{
    const UIRoot* const root = m_UIRoot.get();
    return root ? root->uiCamera() : nullptr;
}

// Sorting comes first, so that panels update with the order and visibility that match the list.
void UIModule::OnLateUpdate()
{
    CheckResortPanel();
    const Base::WalkCopy running(m_ActiveWalkSpare, m_RunningActives);
    for (const ActivePtr& panel : running) {
        // An earlier panel's update may have closed this one. It is still in the copy, but no
        // longer in the map.
        if (m_RunningActivesMap.contains(panel->instanceID()))
            panel->UpdateActive();
    }
    // A negative end time means that no click block is waiting to end.
    if (m_BlockUIEndTime >= 0 && Engine::Time::HasReached(m_BlockUIEndTime))
        FinishBlockUIClick();
}

// A panel's own non-zero index wins over its layer. For example, a Bottom panel with its own index
// 5 sorts above Auto panels at 0, while one without an index gets -1 and sorts below them.
int UIModule::SortIndexOf(const UIPanelActive& panel)
{
    if (const int own = panel.sortIndex(); own != 0)
        return own;
    switch (panel.sortLayer) {
    case PanelSortLayer::Bottom: return -1;
    case PanelSortLayer::Top: return 10000000;
    case PanelSortLayer::Auto: break;
    }
    return 0;
}

// Gives the instance ID, or 0 when the ID has no table row or Open returns false. A singleton that
// is already running is opened again in place; otherwise a cached panel with the same ID is
// reused, and a new one is made only when neither exists.
int UIModule::InnerOpenPanel(UIID uiID, int masterPanel, PanelSortLayer sortLayer, PanelOpened onOpened, Args args)
{
    DruneEngine::Debugger::LogDebug(Base::Format("[UIModule:InnerOpenPanel]open {0}", UIIDName(uiID)));
    const UIDataTable::Row row = UIDataTable::Get(uiID);
    if (!row) {
        Base::Log::Error("[UIModule:OpenPanel]can't find ui id int table {0}", UIIDName(uiID));
        return 0;
    }
    // Drops panels whose component was destroyed elsewhere, so that the searches below cannot pick
    // one of them for reuse.
    CheckInvalid();
    ActivePtr panel;
    if (row->isSingleton())
        panel = FindRunningPanel(uiID);
    if (!panel) {
        const auto cached =
            std::ranges::find_if(m_CachedActives, [uiID](const ActivePtr& kept) { return kept->id() == uiID; });
        if (cached != m_CachedActives.end()) {
            panel = *cached;
            // The panel is about to join the running list, and must not stay in the cache as well,
            // where DestoryAllCachePanel would close it while open.
            m_CachedActives.erase(cached);
            panel->SetVisible(true);
        }
    }
    if (!panel) {
        panel = std::make_shared<UIPanelActive>(m_Kernel, uiID);
        // The handlers are added only at creation. A reused panel still has them, and adding them
        // again would handle each event twice.
        panel->onPanelChanged().Add({this, &UIModule::OnPanelChanged});
        panel->onOpenFailed().Add({this, &UIModule::OnPanelOpenFailed});
    }
    panel->masterPanel = masterPanel;
    panel->sortLayer = sortLayer;
    // The panel joins the lists before Open, so that a failure reported during the call is found
    // in the map by OnPanelOpenFailed and removed again.
    AddRunningPanel(panel);
    const bool opening = panel->Open(GetPanelRoot(uiID), std::move(onOpened), std::move(args));
    CheckResortPanel();
    return opening ? panel->instanceID() : 0;
}

// The new panel takes its master's layer and remembers its ID, which is how CheckCloseDependPanel
// closes it once the master is no longer running.
int UIModule::OpenDependPanel(int panelID, UIID uiID, PanelOpened callBack, Args args)
{
    const ActivePtr master = FindRunningPanelByPanelID(panelID);
    if (!master) {
        Base::Log::Error("[UIModule:OpenDependPanel]can't find master panel {0}", panelID);
        return 0;
    }
    return InnerOpenPanel(uiID, panelID, master->sortLayer, std::move(callBack), std::move(args));
}

// Searches from the top for the first panel whose index is not higher and inserts above it, so
// among equal indexes the latest is on top. With indexes -1, 0, 0, 10000000 a new 0 goes to
// position 3, just under the last. If all the others are higher it goes to the front.
void UIModule::AddRunningPanel(const ActivePtr& panel)
{
    // A panel already running is taken out of the list first, so it moves instead of appearing
    // twice.
    if (m_RunningActivesMap.contains(panel->instanceID()))
        std::erase(m_RunningActives, panel);
    else
        m_RunningActivesMap.emplace(panel->instanceID(), panel);
    const int index = SortIndexOf(*panel);
    auto place = m_RunningActives.begin();
    for (auto it = m_RunningActives.rbegin(); it != m_RunningActives.rend(); ++it) {
        if (SortIndexOf(**it) <= index) {
            // The base of a reverse iterator is the position just after the element it refers to,
            // which is where the panel must go.
            place = it.base();
            break;
        }
    }
    m_RunningActives.insert(place, panel);
    m_PanelSortingOrderDirty = true;
}

// The list and the map must hold the same panels, so both are changed together here.
void UIModule::RemoveRunning(const ActivePtr& panel)
{
    m_RunningActivesMap.erase(panel->instanceID());
    std::erase(m_RunningActives, panel);
}

void UIModule::OnPanelChanged(UIPanelActive& panel)
{
    m_PanelSortingOrderDirty = true;
    // Only a panel with an index of its own is placed again. One with 0 keeps its place, including
    // a place given by SetSiblingIndex.
    if (panel.sortIndex() != 0) {
        const auto running = m_RunningActivesMap.find(panel.instanceID());
        if (running != m_RunningActivesMap.end()) {
            const ActivePtr keep = running->second;
            AddRunningPanel(keep);
        }
    }
}

void UIModule::OnPanelOpenFailed(UIPanelActive& failed)
{
    const auto running = m_RunningActivesMap.find(failed.instanceID());
    // Shares ownership before the lists let go of the panel. It is null when the panel is not
    // running, and then only the cache entry has to go.
    const ActivePtr panel = running != m_RunningActivesMap.end() ? running->second : nullptr;
    std::erase_if(m_CachedActives, [&failed](const ActivePtr& kept) { return kept.get() == &failed; });
    if (!panel)
        return;
    RemoveRunning(panel);
    m_PanelSortingOrderDirty = true;
    // Panels that were opened with the failed one as their master must not outlive it.
    CheckCloseDependPanel();
}

void UIModule::CheckResortPanel()
{
    if (!m_PanelSortingOrderDirty)
        return;
    // Lowered before the work, so that a change raised during this pass stays pending for the next
    // call.
    m_PanelSortingOrderDirty = false;
    int sibling = 0;
    int order = SHELL_PANEL_SORTING_ORDER;
    const std::vector<ActivePtr> running = m_RunningActives;
    for (const ActivePtr& panel : running) {
        // A panel without a component takes no sibling index, so the indexes of the others stay
        // without gaps.
        if (AbstractPanel* component = panel->panel())
            component->node().SetSiblingIndex(sibling++);
        // The order runs on across panels: if the first panel has two canvases, the next panel's
        // first canvas gets SHELL_PANEL_SORTING_ORDER plus twice INCR_LAYER_ORDER. Destroyed
        // canvases use up no number.
        for (const Base::Handle<Engine::Canvas>& handle : panel->allCanvas()) {
            if (Engine::Canvas* canvas = handle.get()) {
                canvas->SetOverrideSorting(true);
                canvas->SetSortingOrder(order);
                order += INCR_LAYER_ORDER;
            }
        }
    }
    // Must follow the sorting, and runs before the command so that its listeners find visibility
    // already up to date.
    RefreshPanelVisibleAndMask();
    if (m_Kernel)
        KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnPanelUpdate);
}

// Walks from the top down, gathering the hide masks of the panels passed so far. If the middle one
// of three panels has Hide, the top one is unaffected, the middle one stays visible and the bottom
// one is hidden.
void UIModule::RefreshPanelVisibleAndMask()
{
    unsigned mask = 0;
    const std::vector<ActivePtr> running = m_RunningActives;
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        const ActivePtr& panel = *it;
        const AbstractPanel* const component = panel->panel();
        if (!component)
            continue;
        const UIID id = panel->id();
        // Panels in a camera list ignore both the mask and the visible flags, yet their own mask
        // still counts for the panels below.
        if (InList(m_PanelsInTopCamera, id) || InList(m_PanelsInBottomCamera, id)) {
            panel->SetVisible(true);
            panel->SetInteractive(true);
        } else {
            panel->SetVisible(IsPanelVisible(id) && (mask & static_cast<unsigned>(PanelHideMask::Hide)) == 0);
            panel->SetInteractive((mask & static_cast<unsigned>(PanelHideMask::UnInteractive)) == 0);
        }
        // Asked for again and added only now: the calls above may have cost the panel its
        // component, and a panel's mask must not act on itself.
        if (const AbstractPanel* still = panel->panel())
            mask |= static_cast<unsigned>(still->hideMask());
    }
}

// True as soon as the panel is in the running list, even without a component. IsPanelActive also
// asks for the component and for visibility.
bool UIModule::IsOpened(UIID uiID) const
{
    return FindRunningPanel(uiID) != nullptr;
}

// When several panels with this ID are running, the lowest one is found.
std::shared_ptr<UIPanelActive> UIModule::FindRunningPanel(UIID id) const
{
    for (const ActivePtr& panel : m_RunningActives) {
        if (panel->id() == id)
            return panel;
    }
    return nullptr;
}

std::shared_ptr<UIPanelActive> UIModule::FindRunningPanelByPanelID(int panelID) const
{
    const auto found = m_RunningActivesMap.find(panelID);
    return found == m_RunningActivesMap.end() ? nullptr : found->second;
}

AbstractPanel* UIModule::FindPanel(UIID uiID) const
{
    const ActivePtr panel = FindRunningPanel(uiID);
    return panel ? panel->panel() : nullptr;
}

AbstractPanel* UIModule::FindPanelByPanelID(int panelID) const
{
    const ActivePtr panel = FindRunningPanelByPanelID(panelID);
    return panel ? panel->panel() : nullptr;
}

bool UIModule::IsPanelActive(UIID uiid) const
{
    const ActivePtr panel = FindRunningPanel(uiid);
    return panel && panel->panel() && panel->isVisible();
}

// Gives the panel's own ID when it has no running master, and 0 when the panel itself is not
// running. If 7 depends on 5 and 5 on 3, the answer for 7 is 5, or 3 with isRecursion.
int UIModule::FindMasterPanel(int panelID, bool isRecursion) const
{
    ActivePtr panel = FindRunningPanelByPanelID(panelID);
    if (!panel)
        return 0;
    // Bounded by the number of running panels, so that a cycle of masters cannot hang.
    for (std::size_t steps = 0; steps <= m_RunningActives.size(); ++steps) {
        const ActivePtr master = panel->masterPanel > 0 ? FindRunningPanelByPanelID(panel->masterPanel) : nullptr;
        if (!master)
            break;
        panel = master;
        if (!isRecursion)
            break;
    }
    return panel->instanceID();
}

// The result follows the panels' order on screen, not the order of findList.
UIID UIModule::FindTopPanelInList(const std::vector<UIID>* findList) const
{
    if (!findList || findList->empty())
        return UIID::NONE;
    for (auto it = m_RunningActives.rbegin(); it != m_RunningActives.rend(); ++it) {
        if (std::ranges::find(*findList, (*it)->id()) != findList->end())
            return (*it)->id();
    }
    return UIID::NONE;
}

// Lists the topmost panel first, the reverse of m_RunningActives, and repeats an ID that is
// running more than once.
void UIModule::GetPanelList(std::vector<UIID>& result) const
{
    result.clear();
    for (auto it = m_RunningActives.rbegin(); it != m_RunningActives.rend(); ++it)
        result.push_back((*it)->id());
}

// The position in m_RunningActives, which can be higher than the node's sibling index when panels
// below have no component yet.
int UIModule::GetSiblingIndex(int instanceID) const
{
    for (std::size_t i = 0; i < m_RunningActives.size(); ++i) {
        if (m_RunningActives[i]->instanceID() == instanceID)
            return static_cast<int>(i);
    }
    return -1;
}

bool UIModule::IsPanelVisible(UIID uiID) const
{
    const int index = static_cast<int>(uiID);
    if (index < 0 || index >= FlagCount)
        return false;
    return m_PanelAlwaysVisibleFlags[static_cast<std::size_t>(index)] ||
           m_PanelVisibleFlags[static_cast<std::size_t>(index)];
}

// Closes one panel, the lowest with this ID, and then the panels that depended on it.
void UIModule::ClosePanel(UIID uiID, std::string_view info)
{
    if (!info.empty())
        Base::Log::Info("ClosePanel {0} {1}", UIIDName(uiID), info);
    if (const ActivePtr panel = FindRunningPanel(uiID)) {
        // The hide mask is read before closing, while the component is still there to ask.
        ActiveGC(panel->panel() ? panel->panel()->hideMask() : PanelHideMask::None);
        InnerClosePanel(panel, true);
    }
    CheckCloseDependPanel();
}

void UIModule::ClosePanelByPanelID(int panelID)
{
    if (const ActivePtr panel = FindRunningPanelByPanelID(panelID)) {
        ActiveGC(panel->panel() ? panel->panel()->hideMask() : PanelHideMask::None);
        InnerClosePanel(panel, true);
    }
    CheckCloseDependPanel();
}

// The panel leaves the running lists and enters the cache before Close is called, so code that
// runs during Close already sees it as closed.
void UIModule::InnerClosePanel(const ActivePtr& panel, bool checkResort)
{
    if (!panel)
        return;
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): holds the panel while the lists let go of it
    const ActivePtr keep = panel;
    DruneEngine::Debugger::LogDebug(Base::Format("[UIModule:InnerClosePanel]close {0}", UIIDName(panel->id())));
    CheckInvalid();
    // A panel without data counts as 0 and is therefore not cached.
    const int cacheCount = panel->data() ? panel->data()->cacheCount() : 0;
    const bool wasRunning = m_RunningActivesMap.contains(panel->instanceID());
    if (wasRunning)
        RemoveRunning(panel);
    // The search keeps a panel that is closed twice from entering the cache twice.
    if (cacheCount > 0 && std::ranges::find(m_CachedActives, panel) == m_CachedActives.end())
        m_CachedActives.push_back(panel);
    panel->Close(cacheCount <= 0);
    m_PanelSortingOrderDirty = true;
    if (checkResort)
        CheckResortPanel();
}

// Closing a panel changes the lists and may orphan others, so each close starts a new walk until
// one finds nothing. If 3 has gone, 5 depends on 3 and 7 on 5, the first walk closes 5, the second
// 7, and the third ends the loop.
void UIModule::CheckCloseDependPanel()
{
    for (bool closed = true; closed;) {
        closed = false;
        const std::vector<ActivePtr> running = m_RunningActives;
        for (auto it = running.rbegin(); it != running.rend(); ++it) {
            const ActivePtr& panel = *it;
            if (panel->masterPanel > 0 && !m_RunningActivesMap.contains(panel->masterPanel) &&
                m_RunningActivesMap.contains(panel->instanceID())) {
                InnerClosePanel(panel, true);
                closed = true;
                break;
            }
        }
    }
}

void UIModule::CheckInvalid()
{
    // Canvases on record without a component mean that the panel once had its object and lost it.
    // A panel with no canvases recorded is left alone, since it may not have its object yet.
    const auto destroyedOutside = [](const ActivePtr& panel) { return !panel->allCanvas().empty() && !panel->panel(); };
    const std::vector<ActivePtr> running = m_RunningActives;
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if (!destroyedOutside(*it))
            continue;
        // This refers to the copy, which keeps the panel alive after the real list has dropped it.
        const ActivePtr& panel = *it;
        RemoveRunning(panel);
        panel->Close(true);
        Base::Log::Error("[UIModule:CheckInvalid]panel destroyed unmanaged, try to repair it {0}",
                         UIIDName(panel->id()));
        m_PanelSortingOrderDirty = true;
    }
    const std::vector<ActivePtr> cached = m_CachedActives;
    for (auto it = cached.rbegin(); it != cached.rend(); ++it) {
        if (!destroyedOutside(*it))
            continue;
        const ActivePtr& panel = *it;
        std::erase(m_CachedActives, panel);
        panel->Close(true);
        Base::Log::Error("[UIModule:CheckInvalid]panel destroyed unmanaged, try to repair it {0}",
                         UIIDName(panel->id()));
    }
}

// Panels for which the filter gives true are kept, both running and cached; an empty filter keeps
// none. A kept panel still closes if its master was destroyed, through CheckCloseDependPanel at
// the end.
void UIModule::DestroyAllPanel(const PanelCloseFilter& filter)
{
    const auto kept = [&filter](const ActivePtr& panel) { return filter && filter(panel->id()); };
    const std::vector<ActivePtr> running = m_RunningActives;
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        // Closing a higher panel may already have removed this one from the running lists.
        if (kept(*it) || !m_RunningActivesMap.contains((*it)->instanceID()))
            continue;
        const ActivePtr& panel = *it;
        RemoveRunning(panel);
        panel->Close(true);
    }
    const std::vector<ActivePtr> cached = m_CachedActives;
    for (auto it = cached.rbegin(); it != cached.rend(); ++it) {
        if (kept(*it))
            continue;
        const ActivePtr& panel = *it;
        std::erase(m_CachedActives, panel);
        panel->Close(true);
    }
    m_PanelSortingOrderDirty = true;
    CheckCloseDependPanel();
    CheckResortPanel();
}

void UIModule::DestoryAllCachePanel()
{
    // Each panel is taken off before it is closed and the list is tested afresh, so no iterator is
    // held while Close runs.
    while (!m_CachedActives.empty()) {
        const ActivePtr panel = m_CachedActives.back();
        m_CachedActives.pop_back();
        panel->Close(true);
    }
}

// Ignores the sort indexes, so the place lasts only until AddRunningPanel handles this panel
// again. The new order reaches the canvases at the next CheckResortPanel.
bool UIModule::SetSiblingIndex(int instanceID, int index)
{
    const ActivePtr panel = FindRunningPanelByPanelID(instanceID);
    if (!panel)
        return false;
    std::erase(m_RunningActives, panel);
    // The limit is the size without the panel. With four running, three remain, so index 9 becomes
    // 3, the top, and -1 becomes 0, the bottom.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(m_RunningActives.size())));
    m_RunningActives.insert(m_RunningActives.begin() + static_cast<std::ptrdiff_t>(at), panel);
    m_PanelSortingOrderDirty = true;
    return true;
}

// Raises the panel above the others with the same or a lower sort index; those with a higher index
// stay above it.
void UIModule::ReactivePanel(int panelID)
{
    const ActivePtr panel = FindRunningPanelByPanelID(panelID);
    if (!panel || !panel->panel())
        return;
    m_PanelSortingOrderDirty = true;
    AddRunningPanel(panel);
}

void UIModule::SetCanvasChanged(int panelID)
{
    const ActivePtr panel = FindRunningPanelByPanelID(panelID);
    if (!panel || !panel->panel())
        return;
    m_PanelSortingOrderDirty = true;
    // Reads the panel's canvases again, so that the next sorting also numbers those added since.
    panel->RefreshCanvas();
}

void UIModule::SetPanelVisible(UIID uiID, bool visible)
{
    const int index = static_cast<int>(uiID);
    // The flags are indexed by the numeric value of the ID. An unchanged flag returns early and
    // saves a pass over the panels.
    if (index < 0 || index >= FlagCount || m_PanelVisibleFlags[static_cast<std::size_t>(index)] == visible)
        return;
    m_PanelVisibleFlags[static_cast<std::size_t>(index)] = visible;
    RefreshPanelVisibleAndMask();
}

void UIModule::SetPanelAlwaysVisible(UIID uiID, bool visible)
{
    const int index = static_cast<int>(uiID);
    if (index < 0 || index >= FlagCount || m_PanelAlwaysVisibleFlags[static_cast<std::size_t>(index)] == visible)
        return;
    m_PanelAlwaysVisibleFlags[static_cast<std::size_t>(index)] = visible;
    RefreshPanelVisibleAndMask();
}

// Sets all the flags first and refreshes at most once. Hiding everything this way still leaves
// panels that are always visible or in a camera list.
void UIModule::SetAllPanelVisible(bool visible)
{
    bool changed = false;
    for (bool& flag : m_PanelVisibleFlags) {
        changed = changed || flag != visible;
        flag = visible;
    }
    if (changed)
        RefreshPanelVisibleAndMask();
}

// A list that was not set contains nothing, the same as an empty one.
bool UIModule::InList(const std::optional<std::vector<UIID>>& list, UIID id)
{
    return list && std::ranges::find(*list, id) != list->end();
}

void UIModule::SetPanelsInTopCamera(std::optional<std::vector<UIID>> ids)
{
    m_PanelsInTopCamera = std::move(ids);
    UpdateAllPanelRoot();
}

void UIModule::SetPanelsInBottomCamera(std::optional<std::vector<UIID>> ids)
{
    m_PanelsInBottomCamera = std::move(ids);
    UpdateAllPanelRoot();
}

// An ID in both camera lists goes to the top root, since that list is asked first.
Engine::Node* UIModule::GetPanelRoot(UIID id) const
{
    UIRoot* const root = m_UIRoot.get();
    if (!root)
        return nullptr;
    if (InList(m_PanelsInTopCamera, id))
        return root->topUIPanelRoot();
    if (InList(m_PanelsInBottomCamera, id))
        return root->bottomUIPanelRoot();
    return root->panelRoot();
}

void UIModule::UpdateAllPanelRoot()
{
    if (UIRoot* root = m_UIRoot.get()) {
        if (Engine::Node* top = root->topUIRoot())
            top->SetActive(m_PanelsInTopCamera && !m_PanelsInTopCamera->empty());
    }
    const std::vector<ActivePtr> running = m_RunningActives;
    for (const ActivePtr& panel : running) {
        Engine::Node* const target = GetPanelRoot(panel->id());
        // A panel already under the right root is skipped, so its node is not switched off and on
        // for nothing.
        if (panel->root() == target)
            continue;
        panel->SetRoot(target);
        if (AbstractPanel* component = panel->panel()) {
            component->node().SetActive(false);
            component->node().SetActive(true);
        }
    }
    // Cached panels move as well, so none waits under a root that no longer matches the lists.
    for (const ActivePtr& panel : m_CachedActives)
        panel->SetRoot(GetPanelRoot(panel->id()));
    // A panel that joined a camera list shows at once, and one that left it is masked again by what lies above it.
    RefreshPanelVisibleAndMask();
}

void UIModule::StartBlockUIClick(float seconds)
{
    UIRoot* const root = m_UIRoot.get();
    Engine::Canvas* const canvas = root ? root->rootCanvas() : nullptr;
    if (!canvas)
        return;
    // The blocking node is made once and then only switched on and off. The handle is empty again
    // if the node was destroyed, and a new one is made.
    if (!m_BlockUIClick) {
        Engine::Node& block = Engine::Node::Create("BlockUIClick", &canvas->node());
        block.SetLayer(canvas->node().layer());
        auto& rect = block.AddComponent<Engine::RectTransform>();
        rect.SetPivot(Engine::Vec2(0.5f));
        // Anchors from 0 to 1 with zero offsets stretch the node over the whole root canvas,
        // whatever its size.
        rect.SetAnchors(Engine::Vec2(0), Engine::Vec2(1));
        rect.SetOffsetMin(Engine::Vec2(0));
        rect.SetOffsetMax(Engine::Vec2(0));
        auto& blockCanvas = block.AddComponent<Engine::Canvas>();
        blockCanvas.SetOverrideSorting(true);
        // Has to be above the orders that CheckResortPanel hands out, or panels would get the
        // clicks first.
        blockCanvas.SetSortingOrder(32767);
        block.AddComponent<Engine::GraphicRaycaster>();
        block.AddComponent<Engine::HitArea>();
        m_BlockUIClick = block;
    }
    m_BlockUIClick->SetActive(true);
    // A later call replaces the end time, even with an earlier one. Two seconds started at 10 end
    // at 12, but a call at 11 for half a second moves the end to 11.5.
    m_BlockUIEndTime = Engine::Time::time() + seconds;
}

void UIModule::FinishBlockUIClick()
{
    if (Engine::Node* block = m_BlockUIClick.get()) {
        // A negative value switches off the check in OnLateUpdate.
        m_BlockUIEndTime = -1;
        block->SetActive(false);
    }
}

bool UIModule::isBlockingClicks() const
{
    const Engine::Node* const block = m_BlockUIClick.get();
    return block && block->activeSelf();
}

// Only raises the flag, so many changes between two sortings cost a single pass.
void UIModule::OnPanelObjectChanged(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&)
{
    m_PanelSortingOrderDirty = true;
}

// Frees only the cached panels; those that are running stay open.
void UIModule::OnLowMemory(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList&)
{
    DestoryAllCachePanel();
}

} // namespace Brell

namespace Brell {

void UIModule::RetrunToMainPanel()
{
    for (const Base::Handle<Engine::Node>& item : UIHelper::BackKeyItemsNewestFirst()) {
        // A click on an earlier item may have destroyed this node, so the handle is read only when
        // its turn comes.
        Engine::Node* const node = item.get();
        // Tested at this moment and not in advance, because an earlier click may have closed a
        // panel that covered the item. Items that cannot be reached are passed over and not tried
        // again.
        if (!node || !UIHelper::IsClickable(node))
            continue;
        // Each item gets a fresh event, so nothing that handlers change in it carries over to the
        // next click.
        Engine::PointerEvent event;
        UIHelper::SendClick(*node, event, "UIModule:RetrunToMainPanel");
    }
}

} // namespace Brell
