/*
 * Decides what a role chops, deals the damage and shows the matching tool. Trigger events keep two
 * lists: m_Overlaps holds the tagged colliders inside the volume that belong to a tree,
 * m_ChoppableTrees the trees that can be worked on, each with a count of its colliders. Changes to
 * the second list end in CheckTreeCount, which requests Chopping, Digging or Idle. OnRoleChopHit
 * then damages the listed trees and drops their yield into the bag, while GOCRoleTools follows the
 * work state and the TargetItemID left by CheckTreeCount.
 */
#include "world/roles/GOCRoleChopTrigger.h"

#include "base/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/LogicLinks.h"
#include "logic/YardGuide.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "shell/ObjectPropName.h"
#include "shell/audio/AudioModule.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDItem.h"
#include "world/roles/EntityMonoBase.h"
#include "world/roles/RoleLinks.h"
#include "world/roles/TreeController.h"

#include <algorithm>

namespace Brell {

using DruneEngine::ObjectID;
using DruneEngine::VarList;
using TreeState = IMineable::TreeStateEnum;

namespace {

constexpr std::string_view MineableTag = "Mineable";
constexpr std::string_view TargetItemID = "TargetItemID";
// Compared with the sum of the squared axis scales: 0.001 on each axis gives 0.000003 and has
// size, zero on each axis does not.
constexpr float ShownScaleSquared = 1e-10f;
constexpr float ChopSoundMin = 3;
constexpr float ChopSoundMax = 15;

// False for a collider at no size: a tree that has just reappeared to grow back.
bool HasSize(const Engine::Node& node)
{
    const Engine::Vec3 scale = node.localScale();
    return glm::dot(scale, scale) >= ShownScaleSquared;
}

} // namespace

namespace {
// constinit makes the compiler reject dynamic initialisation of this holder, so it does not depend
// on the order in which other statics are set up.
constinit Base::Static<RoleLinks> s_Links;
}

RoleLinks& RoleLinks::Get()
{
    return *s_Links;
}

// ---- GOCRoleChopTrigger

void GOCRoleChopTrigger::OnAwake()
{
    m_BagModule = m_Kernel->GetModule<BagModule>();
    Engine::Node* self = LocalHelper::GetTransform(*m_Kernel, m_Self);
    m_Transform = Base::Handle<Engine::Node>(self);
    RoleTriggerController* trigger =
        self ? self->GetComponentInChildren<RoleTriggerController>(Engine::Inactive::Include) : nullptr;
    m_Trigger = Base::Handle<RoleTriggerController>(trigger);
    m_Kernel->AddComponent<GOCRoleTools>(m_Self, true);
    if (trigger) {
        trigger->onEnter.Add({this, &GOCRoleChopTrigger::OnTriggerEnter});
        trigger->onExit.Add({this, &GOCRoleChopTrigger::OnTriggerExit});
    }
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnRoleChopHit, {this, &GOCRoleChopTrigger::OnRoleChopHit});
    m_Listening = true;
}

void GOCRoleChopTrigger::OnDestroy()
{
    Unsubscribe();
}

void GOCRoleChopTrigger::Unsubscribe()
{
    // Needs m_Trigger to reach the two events, so Reset2Cache has to call this before it clears
    // the handle.
    if (RoleTriggerController* trigger = m_Trigger.get()) {
        trigger->onEnter.Remove({this, &GOCRoleChopTrigger::OnTriggerEnter});
        trigger->onExit.Remove({this, &GOCRoleChopTrigger::OnTriggerExit});
    }
    if (std::exchange(m_Listening, false) && m_Kernel) {
        KernelExtend::RemoveDynamicCommand(*m_Kernel, CommandID::OnRoleChopHit,
                                           {this, &GOCRoleChopTrigger::OnRoleChopHit});
    }
}

void GOCRoleChopTrigger::Reset2Cache()
{
    Unsubscribe();
    m_BagModule = nullptr;
    m_Trigger = {};
    m_Transform = {};
    m_ChoppableTrees.clear();
    m_Overlaps.clear();
    m_SeenTreeChanges = 0;
    m_WaitingForRoom = false;
    // Far enough in the past that the first full-bag message is not held back by the pause in
    // TellBagFull.
    m_ToldBagFullAt = -1e9;
}

void GOCRoleChopTrigger::OnUpdate()
{
    // A tree that becomes choppable while the role already stands in its collider causes no new
    // enter event. The shared change counter shows that some tree changed, and only then are the
    // overlaps searched again.
    if (const std::uint64_t changes = IMineable::changeCount(); changes != m_SeenTreeChanges) {
        m_SeenTreeChanges = changes;
        if (JoinOverlappingTrees()) {
            CheckTreeCount();
            return;
        }
    }
    // Nothing announces free space here, so a role stopped by a full bag asks on each update until
    // there is room.
    if (m_WaitingForRoom && m_BagModule && m_BagModule->GetFreeSpaceCount(m_Self) > 0)
        CheckTreeCount();
}

bool GOCRoleChopTrigger::JoinOverlappingTrees()
{
    // Dropping dead handles first is what allows the loop below to dereference both without a
    // check.
    std::erase_if(m_Overlaps, [](const Overlap& overlap) { return !overlap.collider || !overlap.tree; });
    bool joined = false;
    for (const Overlap& overlap : m_Overlaps) {
        const IMineable* tree = overlap.tree.get();
        const Engine::Collider& collider = *overlap.collider;
        // A collider just hidden still counts until the next physics step reports its exit.
        if (!tree->IsTreeChoppable() || Find(tree) || !collider.isActiveAndEnabled() || !HasSize(collider.node()))
            continue;
        // The count starts at the number of this tree's colliders now inside, so that later exits
        // balance it. With two inside it is 2: the first exit leaves 1, the second removes the
        // tree. Find() keeps the second overlap from adding the tree again.
        m_ChoppableTrees.emplace_back(overlap.tree, OverlapCount(tree));
        joined = true;
    }
    return joined;
}

int GOCRoleChopTrigger::OverlapCount(const IMineable* tree) const
{
    return static_cast<int>(
        std::ranges::count_if(m_Overlaps, [&](const Overlap& overlap) { return overlap.tree.get() == tree; }));
}

GOCRoleChopTrigger::TreeEntry* GOCRoleChopTrigger::Find(const IMineable* tree)
{
    // The pointer returned leads into the vector and is valid only until an entry is added or
    // removed.
    const auto found =
        std::ranges::find_if(m_ChoppableTrees, [&](const TreeEntry& entry) { return entry.first.get() == tree; });
    return found == m_ChoppableTrees.end() ? nullptr : &*found;
}

bool GOCRoleChopTrigger::Contains(const IMineable* tree) const
{
    return tree &&
           std::ranges::any_of(m_ChoppableTrees, [&](const TreeEntry& entry) { return entry.first.get() == tree; });
}

void GOCRoleChopTrigger::Remove(const IMineable* tree)
{
    // A null tree removes the entries whose tree is gone, since their handles give null as well.
    // OnRoleChopHit uses this for trees that vanished.
    std::erase_if(m_ChoppableTrees, [&](const TreeEntry& entry) { return entry.first.get() == tree; });
}

void GOCRoleChopTrigger::OnTriggerEnter(Engine::Collider& collider)
{
    Engine::Node& node = collider.node();
    if (node.tag() != MineableTag)
        return;
    IMineable* tree = node.GetComponentInParent<IMineable>();
    // Recorded before the size and choppable tests, so that a tree that fails them now can be
    // joined by OnUpdate once it has changed.
    if (tree)
        m_Overlaps.push_back({Base::Handle<Engine::Collider>(&collider), Base::Handle<IMineable>(tree)});
    if (!HasSize(node))
        return;
    if (tree && tree->IsTreeChoppable()) {
        if (TreeEntry* entry = Find(tree))
            ++entry->second;
        else
            m_ChoppableTrees.emplace_back(Base::Handle<IMineable>(tree), 1);
    }
    CheckTreeCount();
}

void GOCRoleChopTrigger::OnTriggerExit(Engine::Collider& collider)
{
    Engine::Node& node = collider.node();
    if (node.tag() != MineableTag)
        return;
    // Matched by collider and not by tree, because one tree can have several colliders inside.
    const auto overlap =
        std::ranges::find_if(m_Overlaps, [&](const Overlap& entry) { return entry.collider.get() == &collider; });
    if (overlap != m_Overlaps.end())
        m_Overlaps.erase(overlap);
    if (TreeEntry* entry = Find(node.GetComponentInParent<IMineable>())) {
        if (--entry->second <= 0)
            Remove(entry->first.get());
    }
    CheckTreeCount();
}

void GOCRoleChopTrigger::AddTreeToTarget(IMineable* tree)
{
    if (!tree)
        return;
    // A tree already listed keeps its count, so a repeated call changes nothing in the list.
    if (!Find(tree))
        m_ChoppableTrees.emplace_back(Base::Handle<IMineable>(tree), 1);
    CheckTreeCount();
}

void GOCRoleChopTrigger::CleanTargetTree(IMineable* tree)
{
    if (!tree)
        return;
    // Removes the entry whatever its count. The overlaps stay, so JoinOverlappingTrees can list
    // the tree again after a later change if it is choppable.
    Remove(tree);
    CheckTreeCount();
}

void GOCRoleChopTrigger::CheckTreeCount()
{
    std::erase_if(m_ChoppableTrees, [](const TreeEntry& entry) { return !entry.first; });
    const bool hasRoom = m_BagModule && m_BagModule->GetFreeSpaceCount(m_Self) > 0;
    // The exchange gives the previous value, so the player is told only when waiting begins, not
    // on each later check while it lasts.
    const bool waited = std::exchange(m_WaitingForRoom, !m_ChoppableTrees.empty() && !hasRoom);
    if (m_WaitingForRoom && !waited)
        TellBagFull();
    VarList args;
    if (!m_ChoppableTrees.empty() && hasRoom) {
        const IMineable& tree = *m_ChoppableTrees.front().first;
        // Written before the work state is requested, because GOCRoleTools::Refresh reads it to
        // pick the tool when that state is entered. The first tree in the list decides the item
        // and the kind of work for the role.
        m_Kernel->SetString(m_Self, TargetItemID, tree.outputItemID());
        // In any other tree state no command is sent, and the role stays in the state it has.
        if (tree.state != TreeState::Stand && tree.state != TreeState::Fallen)
            return;
        const RoleStateEnum work = tree.state == TreeState::Stand ? RoleStateEnum::Chopping : RoleStateEnum::Digging;
        args << m_Self << false << static_cast<std::int32_t>(work);
        KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleChangeState, args);
        return;
    }
    // Reached with no trees and also with trees but no room. In the second case m_WaitingForRoom
    // is set, and OnUpdate starts the work again once there is space.
    args << m_Self << false << static_cast<std::int32_t>(RoleStateEnum::Idle);
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnRoleChangeState, args);
    VarList nothing;
    nothing << m_Self;
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnNothingToChop, nothing);
}

void GOCRoleChopTrigger::TellBagFull()
{
    // A player stopped by a full bag among trees is told why, and where the load goes, at most every few seconds.
    constexpr double Pause = 6;
    IGameUI* ui = LogicLinks::Get().ui;
    const double now = Engine::Time::time();
    if (!ui || !m_BagModule || !m_Kernel->IsMainPlayer(m_Self) || now - m_ToldBagFullAt < Pause)
        return;
    // The time is noted only when a message is shown, so a failed search for a place does not
    // start the pause. After a message at 10 seconds, one at 14 is held back and one at 16 is
    // shown.
    if (const std::optional<GuideSpot> unload = YardGuide::Unload(*m_Kernel, m_BagModule->GetTopItemID(m_Self))) {
        m_ToldBagFullAt = now;
        ui->ShowMessage(unload->hint);
    }
}

void GOCRoleChopTrigger::OnRoleChopHit(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // The command carries the role that struck, and hits by other roles are ignored.
    const ObjectID role = args.GetObject(0);
    if (role != m_Self || !m_Kernel->Exists(role))
        return;
    if (auto* audio = m_Kernel->GetModule<AudioModule>())
        audio->PlaySound3D(AudioID::AUDIO_CHOP, m_Transform.get(), ChopSoundMin, ChopSoundMax);
    // The walk goes from the last tree to the first, on a copy: a finished tree's drop may change the set.
    std::vector<Base::Handle<IMineable>> trees;
    trees.reserve(m_ChoppableTrees.size());
    for (const TreeEntry& entry : m_ChoppableTrees)
        trees.push_back(entry.first);
    // Read once, so one blow deals the same damage to each tree it reaches.
    const float damage = m_Kernel->GetFloat(m_Self, NameOf(ObjectPropName::Attack));
    for (auto it = trees.rbegin(); it != trees.rend(); ++it) {
        IMineable* tree = it->get();
        if (!tree || !tree->IsTreeChoppable()) {
            Remove(tree);
            continue;
        }
        if (!TDItemTable::GetData(tree->outputItemID(), false))
            break;
        // Only a true result leads to a drop; otherwise the blow just did its damage and the walk
        // goes on.
        if (!tree->OnChop(damage))
            continue;
        DropItems(*tree);
        if (m_Kernel->IsMainPlayer(m_Self))
            KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnPlayerChoppedTree);
    }
    // The blow may have changed a tree's state, emptied the list or filled the bag, so the role's
    // state is decided afresh.
    CheckTreeCount();
}

void GOCRoleChopTrigger::DropItems(IMineable& tree)
{
    if (!m_BagModule)
        return;
    const std::string itemID = tree.outputItemID();
    IItemFlights* flights = RoleLinks::Get().flights;
    for (int unit = 0; unit < IMineable::outputItemNum(); ++unit) {
        // The unit goes into the bag at once but hidden, so its space is taken while the model is
        // still flying. When the bag refuses one, the remaining units are not dropped.
        if (!m_BagModule->AddItem(m_Self, itemID, false))
            break;
        const Engine::Vec3 to = KernelExtend::GetPosition(*m_Kernel, m_Self) + Engine::Vec3(0, DropHeight, 0);
        const ObjectID role = m_Self;
        BagModule* bags = m_BagModule;
        // Captures copies and not this component, because the landing may come after the component
        // has been reset for reuse.
        auto land = [bags, role, itemID] { bags->ShowItem(role, itemID); };
        // Without a flight the unit is shown right away; otherwise it would stay hidden in the
        // bag.
        if (!flights || !flights->PlayGetItem(role, itemID, tree.GetChoppedPosition(), to, DropDelay, land))
            land();
    }
}

// ---- GOCRoleTools

void GOCRoleTools::OnAwake()
{
    Engine::Node* self = LocalHelper::GetTransform(*m_Kernel, m_Self);
    m_Transform = Base::Handle<Engine::Node>(self);
    m_ToolsRoot = Base::Handle<Engine::Node>(self ? Helper::FindNodeByName(self, ToolsBone) : nullptr);
    // Reset2Cache drops the loader, so a reused component needs a new one.
    if (!m_Loader)
        m_Loader = std::make_unique<ResLoader>();
    // Subscribed before loading starts. A work state that arrives before the tools is kept in
    // m_State, and the Refresh in OnToolsLoaded applies it.
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnRoleEnterWorkState,
                                    {this, &GOCRoleTools::OnRoleEnterWorkState});
    m_Listening = true;
    m_Loader->AddRes(ResPath::GetPath(ToolsPrefab));
    m_Loader->StartLoad({this, &GOCRoleTools::OnToolsLoaded});
}

void GOCRoleTools::OnToolsLoaded()
{
    const auto prefab = ResourceMgr::S().GetResource<Engine::Template>(ResPath::GetPath(ToolsPrefab));
    Engine::Node* root = m_ToolsRoot.get();
    // The m_Tools test keeps a second load callback from attaching another set to the bone.
    if (prefab && root && !m_Tools) {
        Engine::Node& tools = prefab->Instantiate(root);
        tools.SetLocalTransform(Engine::Vec3(0), Engine::NoRotation, Engine::Vec3(1));
        m_Tools = Base::Handle<Engine::Node>(&tools);
    }
    Refresh();
}

void GOCRoleTools::OnDestroy()
{
    StopListening();
}

void GOCRoleTools::StopListening()
{
    if (std::exchange(m_Listening, false) && m_Kernel) {
        KernelExtend::RemoveDynamicCommand(*m_Kernel, CommandID::OnRoleEnterWorkState,
                                           {this, &GOCRoleTools::OnRoleEnterWorkState});
    }
}

void GOCRoleTools::OnRoleEnterWorkState(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    if (args.GetObject(0) != m_Self)
        return;
    m_State = static_cast<RoleStateEnum>(args.GetInt32(1));
    Refresh();
}

void GOCRoleTools::Refresh()
{
    Engine::Node* tools = m_Tools.get();
    if (!m_ToolsRoot || !tools)
        return;
    // Stays empty outside Chopping and Digging, or when the item has no table row, and an empty
    // name hides all the tools.
    std::string wanted;
    if (m_State == RoleStateEnum::Chopping || m_State == RoleStateEnum::Digging) {
        if (const TDItem* item = TDItemTable::GetData(m_Kernel->GetString(m_Self, "TargetItemID"), false))
            wanted = item->needTools();
    }
    // A tool is chosen by exact name: the child node's name has to equal the item's needTools()
    // text.
    for (Engine::Node& tool : tools->children())
        tool.SetActive(!wanted.empty() && tool.name() == wanted);
}

void GOCRoleTools::Reset2Cache()
{
    StopListening();
    if (m_Loader) {
        m_Loader->ReleaseAll();
        m_Loader.reset();
    }
    // Destroyed while the handle still leads to the node. Clearing m_Tools afterwards lets the
    // next OnToolsLoaded create a new set.
    if (Engine::Node* tools = m_Tools.get())
        tools->Destroy();
    m_Transform = {};
    m_ToolsRoot = {};
    m_Tools = {};
    m_State = RoleStateEnum::Idle;
}

} // namespace Brell
