/*
 * Closes popups when the player presses and releases outside them, and sends the back key to the
 * newest usable item. A popup raycasts the pointer through its own raycasters and compares the hit
 * nodes with its whitelist, then asks its child popups to do the same. A group takes over this
 * check from its members, so that a touch on one member does not close another. Closing runs
 * OnClickEmptyArea first and the close event after it, and either may destroy the object, so
 * handles are tested between steps. The hit buffer and the last outside-touch frame are shared by
 * the popups.
 */
#include "ui/Tips.h"

#include "base/Log.h"
#include "base/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "shell/KernelExtend.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"

#include <algorithm>

namespace Brell {

namespace {

struct TipsState {
    // Scratch buffer for the raycasts. A popup finishes its own raycasts before it asks its
    // children, so nested checks do not overwrite hits still in use.
    std::vector<Engine::RaycastHit> hits;
    std::int64_t lastProcessEmptyAreaFrame = 0;
};

constinit Base::Static<TipsState> s_Tips;

bool IsMessageBoxOpen()
{
    return UIModule::S().IsOpened(UIID::MsgBoxPanel);
}

} // namespace

void TipsBehaviour::Describe(Engine::Fields<TipsBehaviour>& fields)
{
    fields.Inherit<EscItem>().Add("m_IsClickDownClose", &TipsBehaviour::m_IsClickDownClose);
}

std::int64_t TipsBehaviour::lastProcessEmptyAreaFrame()
{
    return s_Tips->lastProcessEmptyAreaFrame;
}

// Raycasters are added in reverse because CheckIsTouchInEmptyObject walks the list backwards:
// found as A, B, C, they are stored as C, B, A and tried as A, B, C. The popup's own node joins
// the whitelist, so a hit on it or its descendants counts as inside.
void TipsBehaviour::SetUp()
{
    std::vector<Engine::GraphicRaycaster*> found = node().GetComponentsInChildren<Engine::GraphicRaycaster>();
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        AddRaycaster(*it);
    AddWhiteObject(&node(), true);
}

// Returns the popup to its state after SetUp. Children, tags and close listeners are dropped and
// must be added again by the caller; m_IsClickDownClose and blockOneFrame keep their values.
void TipsBehaviour::ResetUI()
{
    m_GraphicRayCasterList.clear();
    m_WhiteObjectList.reset();
    m_Children.clear();
    m_WhitelistTags.clear();
    m_HasDown = false;
    m_OnClose.Clear();
    m_DisableWhenClose = true;
    m_CheckTouchEmpty = true;
    SetUp();
}

void TipsBehaviour::AddRaycaster(Engine::GraphicRaycaster* raycaster)
{
    if (raycaster && std::ranges::find(m_GraphicRayCasterList, Base::Handle<Engine::GraphicRaycaster>(raycaster)) ==
                         m_GraphicRayCasterList.end())
        m_GraphicRayCasterList.emplace_back(raycaster);
}

void TipsBehaviour::AddWhiteObject(Engine::Node* transform, bool findRaycaster)
{
    if (!transform)
        return;
    if (!m_WhiteObjectList)
        m_WhiteObjectList.emplace();
    const Base::Handle<Engine::Node> handle(transform);
    if (std::ranges::find(*m_WhiteObjectList, handle) == m_WhiteObjectList->end())
        m_WhiteObjectList->push_back(handle);
    // A node under another canvas is hit by that canvas's raycaster, so without this a touch on it
    // would go unnoticed and count as outside.
    if (findRaycaster)
        AddRaycaster(transform->GetComponentInParent<Engine::GraphicRaycaster>());
}

void TipsBehaviour::RemoveWhiteObject(Engine::Node* transform, bool removeRaycaster)
{
    if (!transform || !m_WhiteObjectList)
        return;
    std::erase(*m_WhiteObjectList, Base::Handle<Engine::Node>(transform));
    if (removeRaycaster) {
        if (Engine::GraphicRaycaster* raycaster = transform->GetComponentInParent<Engine::GraphicRaycaster>())
            std::erase(m_GraphicRayCasterList, Base::Handle<Engine::GraphicRaycaster>(raycaster));
    }
}

void TipsBehaviour::AddWhitelistByTag(int tagId, Engine::Node* transform)
{
    if (!transform)
        return;
    m_WhitelistTags[tagId].emplace_back(transform);
    AddWhiteObject(transform, true);
}

// Takes back what AddWhitelistByTag added, raycasters included. Nodes that have died since give
// null here, which RemoveWhiteObject ignores.
void TipsBehaviour::RemoveWhitelistByTag(int tagId)
{
    const auto found = m_WhitelistTags.find(tagId);
    if (found == m_WhitelistTags.end())
        return;
    for (const Base::Handle<Engine::Node>& transform : found->second)
        RemoveWhiteObject(transform.get(), true);
    m_WhitelistTags.erase(found);
}

void TipsBehaviour::ClearWhiteObjects()
{
    if (m_WhiteObjectList)
        m_WhiteObjectList->clear();
}

// Searches the whole tree of children, this popup included, which is why AddChild also refuses to
// make a popup its own child.
bool TipsBehaviour::Contains(const TipsBehaviour& tips) const
{
    if (&tips == this)
        return true;
    for (const Base::Handle<TipsBehaviour>& child : m_Children) {
        if (const TipsBehaviour* alive = child.get(); alive && alive->Contains(tips))
            return true;
    }
    return false;
}

void TipsBehaviour::AddChild(TipsBehaviour* tips)
{
    if (!tips || std::ranges::find(m_Children, Base::Handle<TipsBehaviour>(tips)) != m_Children.end())
        return;
    // CheckAllTouchEmpty recurses through the children, so a cycle would never end. If A already
    // holds B, then B.AddChild(A) finds B inside A and stops here.
    if (tips->Contains(*this)) {
        Base::Log::Warning("[TipsBehaviour:CheckNesting] is nesting: {0}, {1}", node().name(), tips->node().name());
        return;
    }
    std::erase_if(m_Children, [](const Base::Handle<TipsBehaviour>& child) { return !child; });
    m_Children.emplace_back(tips);
}

// True if the node lies inside a whitelisted node. An empty whitelist matches nothing, so every
// touch is then outside.
bool TipsBehaviour::IsWhitelisted(const Engine::Node* node)
{
    if (!node || !m_WhiteObjectList || m_WhiteObjectList->empty())
        return false;
    // Walking backwards lets dead entries be erased on the way without shifting the indices still
    // to be visited.
    for (std::size_t i = m_WhiteObjectList->size(); i-- > 0;) {
        const Engine::Node* const white = (*m_WhiteObjectList)[i].get();
        if (!white) {
            m_WhiteObjectList->erase(m_WhiteObjectList->begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (node->IsInside(*white))
            return true;
    }
    return false;
}

// True when no raycaster reports a hit inside the whitelist. Hits on other nodes are ignored, so
// something lying over the popup does not hide it from this check. With no live raycaster the
// touch counts as outside.
bool TipsBehaviour::CheckIsTouchInEmptyObject()
{
    const Engine::Vec2 point = Engine::Input::pointerPosition();
    std::vector<Engine::RaycastHit>& hits = s_Tips->hits;
    for (auto it = m_GraphicRayCasterList.rbegin(); it != m_GraphicRayCasterList.rend(); ++it) {
        hits.clear();
        const Engine::GraphicRaycaster* const raycaster = it->get();
        if (!raycaster)
            continue;
        raycaster->Raycast(point, hits);
        for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
            if (IsWhitelisted(hit->node.get())) {
                hits.clear();
                return false;
            }
        }
    }
    hits.clear();
    return true;
}

bool TipsBehaviour::CheckAllTouchEmpty()
{
    if (!CheckIsTouchInEmptyObject())
        return false;
    // The loop runs over a copy, so it stays valid even if m_Children changes during the checks.
    const std::vector<Base::Handle<TipsBehaviour>> children = m_Children;
    for (const Base::Handle<TipsBehaviour>& child : children) {
        if (TipsBehaviour* alive = child.get(); alive && !alive->CheckAllTouchEmpty())
            return false;
    }
    return true;
}

void TipsBehaviour::OnUpdate()
{
    // Swallows the input of one frame and clears the flag, so the next update works as usual.
    if (std::exchange(blockOneFrame, false))
        return;
    // A TipsPanelGroup switches this off for its members and makes the check itself.
    if (!m_CheckTouchEmpty)
        return;
    // Close may destroy this popup during the press step, so the release step tests the handle
    // before it touches a member.
    const Base::Handle<TipsBehaviour> self(this);
    if (Engine::Input::pointerWentDown()) {
        // A press inside the popup, or under an open message box, disarms it, so the release that
        // follows cannot close it.
        if (!CheckAllTouchEmpty() || IsMessageBoxOpen()) {
            m_HasDown = false;
        } else {
            s_Tips->lastProcessEmptyAreaFrame = Engine::Time::frameCount();
            m_HasDown = true;
            if (m_IsClickDownClose)
                Close();
        }
    }
    if (self && m_HasDown && Engine::Input::pointerWentUp()) {
        m_HasDown = false;
        if (CheckAllTouchEmpty()) {
            s_Tips->lastProcessEmptyAreaFrame = Engine::Time::frameCount();
            Close();
        }
    }
}

// Also reached from TipsPanelGroup and the back key, without a touch check. OnClickEmptyArea is
// virtual and may destroy the popup; the event, a member, is then not invoked.
void TipsBehaviour::Close()
{
    const Base::Handle<TipsBehaviour> self(this);
    OnClickEmptyArea();
    if (self)
        m_OnClose.Invoke();
}

void TipsBehaviour::OnClickEmptyArea()
{
    if (m_DisableWhenClose)
        node().SetActive(false);
}

void TipsPanel::Describe(Engine::Fields<TipsPanel>& fields)
{
    fields.Inherit<TipsBehaviour>().Add("m_Panel", &TipsPanel::m_Panel);
}

void TipsPanel::OnAwake()
{
    SetUp();
    if (!m_Panel)
        m_Panel = node().GetComponent<AbstractPanel>();
    // Awake counts as an opening, for the case where the panel's open command has already run.
    // Later openings renew the frame in OnPanelOpen.
    m_LastOpenFrame = Engine::Time::frameCount();
    if (DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel()) {
        KernelExtend::AddDynamicCommand(*kernel, CommandID::OnPanelOpen, {this, &TipsPanel::OnPanelOpen});
        m_Listening = true;
    }
}

void TipsPanel::OnDestroy()
{
    DruneEngine::IKernel* const kernel = DruneEngine::GameWorld::gameKernel();
    // Unregisters only what OnAwake registered, and clears the flag even when the kernel is
    // already gone.
    if (std::exchange(m_Listening, false) && kernel)
        KernelExtend::RemoveDynamicCommand(*kernel, CommandID::OnPanelOpen, {this, &TipsPanel::OnPanelOpen});
}

void TipsPanel::OnPanelOpen(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList& args)
{
    // The command arrives for other panels too, so argument 1 is compared with this panel's id.
    if (const AbstractPanel* panel = m_Panel.get(); panel && args.GetInt32(1) == panel->panelID())
        m_LastOpenFrame = Engine::Time::frameCount();
}

// Closes the panel in place of hiding the node as the base does. A panel opened in frame 100
// ignores a close in frame 100 and accepts one from 101 on, so the touch that opened it cannot
// close it.
void TipsPanel::OnClickEmptyArea()
{
    if (AbstractPanel* panel = m_Panel.get();
        panel && disableWhenClose() && Engine::Time::frameCount() > m_LastOpenFrame)
        panel->CloseSelf();
}

void TipsPanelGroup::Describe(Engine::Fields<TipsPanelGroup>& fields)
{
    fields.Add("m_Panel", &TipsPanelGroup::m_Panel);
}

void TipsPanelGroup::OnAwake()
{
    if (!m_Panel)
        m_Panel = node().GetComponent<AbstractPanel>();
    m_LastOpenFrame = Engine::Time::frameCount();
    // Dropped when the group is destroyed, by DruneBehaviour.
    AddDynamicCommand(CommandID::OnPanelOpen, {this, &TipsPanelGroup::OnPanelOpen});
}

void TipsPanelGroup::OnPanelOpen(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList& args)
{
    if (const AbstractPanel* panel = m_Panel.get(); panel && args.GetInt32(1) == panel->panelID()) {
        m_LastOpenFrame = Engine::Time::frameCount();
        // The group also skips its next update, so the touch that opened the panel is not taken as
        // a press outside it.
        blockOneFrame = true;
    }
}

// Stores the member's own setting at the same index in m_CheckTouchEmptyCache, then turns its
// check off. Both lists must grow and shrink together. A duplicate is refused, since a second
// entry would store the false set by the first.
void TipsPanelGroup::AddMember(TipsBehaviour* tips)
{
    if (!tips || std::ranges::find(m_MemberList, Base::Handle<TipsBehaviour>(tips)) != m_MemberList.end())
        return;
    m_CheckTouchEmptyCache.push_back(tips->checkTouchEmpty());
    m_MemberList.emplace_back(tips);
    tips->SetCheckTouchEmpty(false);
}

void TipsPanelGroup::RemoveMember(TipsBehaviour* tips)
{
    if (!tips)
        return;
    const auto found = std::ranges::find(m_MemberList, Base::Handle<TipsBehaviour>(tips));
    if (found == m_MemberList.end())
        return;
    const auto index = static_cast<std::size_t>(found - m_MemberList.begin());
    // Gives the member back the setting it had before it joined.
    tips->SetCheckTouchEmpty(m_CheckTouchEmptyCache[index]);
    m_MemberList.erase(found);
    m_CheckTouchEmptyCache.erase(m_CheckTouchEmptyCache.begin() + static_cast<std::ptrdiff_t>(index));
}

bool TipsPanelGroup::CheckAllTouchEmpty()
{
    for (std::size_t i = m_MemberList.size(); i-- > 0;) {
        if (!m_MemberList[i]) {
            m_MemberList.erase(m_MemberList.begin() + static_cast<std::ptrdiff_t>(i));
            m_CheckTouchEmptyCache.erase(m_CheckTouchEmptyCache.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const std::vector<Base::Handle<TipsBehaviour>> members = m_MemberList;
    for (const Base::Handle<TipsBehaviour>& member : members) {
        TipsBehaviour* const alive = member.get();
        if (!alive)
            continue;
        // A member's ResetUI turns its own check on again; this turns it off so that the group
        // stays the one that decides.
        if (alive->checkTouchEmpty())
            alive->SetCheckTouchEmpty(false);
        if (!alive->CheckAllTouchEmpty())
            return false;
    }
    return true;
}

void TipsPanelGroup::OnUpdate()
{
    if (std::exchange(blockOneFrame, false))
        return;
    // A press falls through to the release test, so a tap that begins and ends within one frame
    // still closes the group.
    if (Engine::Input::pointerWentDown()) {
        if (!CheckAllTouchEmpty() || IsMessageBoxOpen()) {
            m_HasDown = false;
            return;
        }
        m_HasDown = true;
    } else if (!m_HasDown) {
        return;
    }
    if (Engine::Input::pointerWentUp()) {
        m_HasDown = false;
        if (CheckAllTouchEmpty())
            Close();
    }
}

// Closes the members before the panel, so their close events run first. Those events may remove
// members or destroy the group, hence the copied list and the handle. In the panel's opening frame
// the members close but the panel stays.
void TipsPanelGroup::Close()
{
    const Base::Handle<TipsPanelGroup> self(this);
    const std::vector<Base::Handle<TipsBehaviour>> members = m_MemberList;
    for (const Base::Handle<TipsBehaviour>& member : members) {
        if (TipsBehaviour* alive = member.get())
            alive->Close();
    }
    if (!self)
        return;
    if (AbstractPanel* panel = m_Panel.get(); panel && Engine::Time::frameCount() > m_LastOpenFrame)
        panel->CloseSelf();
}

void EscModule::OnUpdate()
{
    if (Engine::Input::WentDown(Engine::Key::Back))
        ProcessBackKey();
}

// Gives the key to the first live, clickable item and stops, so one press closes one layer. A
// popup is closed directly; another item gets a simulated click.
void EscModule::ProcessBackKey()
{
    for (const Base::Handle<Engine::Node>& item : UIHelper::BackKeyItemsNewestFirst()) {
        Engine::Node* const node = item.get();
        if (!node || !UIHelper::IsClickable(node))
            continue;
        if (auto* tips = node->GetComponent<TipsBehaviour>()) {
            tips->Close();
            return;
        }
        // Starts from fresh pointer data so that nothing from the previous click carries over.
        m_PointerData = Engine::PointerEvent();
        UIHelper::SendClick(*node, m_PointerData, "EscModule");
        return;
    }
    // Only the desktop Windows player quits here; this game builds none.
}

} // namespace Brell
