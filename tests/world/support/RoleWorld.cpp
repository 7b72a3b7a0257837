/*
 * Sets up roles, bags and trees for tests of role behaviour, with animation clips made in code.
 * The constructor builds the clip set, and StartRoles fills the role and item tables, offers the
 * clip set as a loaded resource and starts the yard with the bag module in front. Roles and trees
 * are added after that, and time moves by fixed steps. The state helpers read the role's two state
 * machines directly from the kernel.
 */
#include "world/support/RoleWorld.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "shell/LocalHelper.h"
#include "shell/ObjectPropName.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDRole.h"
#include "tables/support/LoadRows.h"
#include "world/roles/GOCAction.h"
#include "world/roles/GOCRoleFSM.h"
#include "world/roles/TreeController.h"

namespace Testing {

using namespace Brell;
using namespace DruneEngine;

namespace {

// With a length of 1, an event at 0.5 falls halfway through the clip. Without events the clip just
// plays.
Engine::ClipPtr MakeClip(std::vector<float> events = {})
{
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->length = 1;
    clip->events = std::move(events);
    return clip;
}

} // namespace

RoleWorld::RoleWorld()
{
    // Every slot gets a clip object of its own, so a test can tell by pointer which one is
    // playing.
    m_Anim = std::make_shared<RoleAnimSO>();
    m_Anim->ridingIdleClip = MakeClip();
    m_Anim->idleClip = MakeClip();
    m_Anim->ridingClip = MakeClip();
    m_Anim->runClip = MakeClip();
    m_Anim->walkClip = MakeClip();
    m_Anim->chopWoodClip = MakeClip({0.5f});
    m_Anim->chopRockClip = MakeClip({0.5f});
    m_Anim->checkClips = {MakeClip(), MakeClip()};
}

void RoleWorld::StartRoles(std::vector<ILogicModule*> modules, bool provideAnimations)
{
    LoadRows(TDRoleTable::metaData(), {"ConfigID", "Type", "AnimName"},
             {{std::string(PlayerRole), 1, "RoleAnim"},
              {std::string(JackRole), 2, "RoleAnim"},
              {std::string(PorterRole), 3, "RoleAnim"},
              {std::string(EngineerRole), 7, "RoleAnim"},
              {std::string(NoAnimRole), 3, ""}});
    LoadRows(TDItemTable::metaData(), {"ConfigID", "NeedTools"}, {{std::string(Log), "Axe"}});
    // When the set isn't provided, the roles still name "RoleAnim", so it has to be loaded by that
    // name.
    if (provideAnimations)
        ResourceMgr::S().SetResource(ResPath::GetPath("RoleAnim"), m_Anim);
    m_Bags = Make<BagModule>();
    // The bag module goes ahead of the caller's modules, and m_Bags keeps it for BagCount, which
    // can't be used before this point.
    modules.insert(modules.begin(), m_Bags);
    StartYard(modules);
}

ObjectID RoleWorld::AddRole(ObjectID id, std::string_view script, std::string_view role, Engine::Vec3 position)
{
    kernel().CreateObject(id, script, role);
    kernel().PlaceTo(id, position.x, position.y, position.z, 0);
    // The model hangs under the object's node, so that node must exist by now; NodeOf throws if it
    // doesn't.
    Engine::Node& model = Engine::Node::Create("Model", &NodeOf(id));
    model.AddComponent<Engine::Animator>();
    return id;
}

Engine::Node& RoleWorld::NodeOf(ObjectID id)
{
    Engine::Node* node = LocalHelper::GetTransform(kernel(), id);
    if (!node)
        throw std::runtime_error("no node for " + id.ToString());
    return *node;
}

Engine::Animator* RoleWorld::AnimatorOf(ObjectID id)
{
    return NodeOf(id).GetComponentInChildren<Engine::Animator>();
}

RoleStateEnum RoleWorld::MainState(ObjectID id)
{
    const GOCRoleFSM* machine = kernel().GetComponent<GOCRoleFSM>(id);
    // A role without the state machine also reads as Idle, so Idle alone doesn't prove that the
    // machine exists.
    return machine ? machine->roleState() : RoleStateEnum::Idle;
}

RoleStateEnum RoleWorld::UpperState(ObjectID id)
{
    const GOCRoleFSM* machine = kernel().GetComponent<GOCRoleUpperFSM>(id);
    return machine ? machine->roleState() : RoleStateEnum::Idle;
}

void RoleWorld::SetBag(ObjectID id, int capacity)
{
    kernel().SetInt(id, NameOf(ObjectPropName::BagMaxCapacity), capacity);
}

int RoleWorld::BagCount(ObjectID id)
{
    return m_Bags->GetItemCount(id);
}

TreeController& RoleWorld::AddTree(Engine::Vec3 position, Engine::Node* parent)
{
    Engine::Node& root = Engine::Node::Create("Tree", parent);
    // The root stays inactive until SetModel has handed over the parts, so the tree doesn't wake
    // without them.
    root.SetActive(false);
    root.SetPosition(position);
    Engine::Node& stand = Engine::Node::Create("Stand", &root);
    stand.AddComponent<Engine::BoxCollider>();
    Engine::Node& fall = Engine::Node::Create("Fall", &root);
    // For a tree at (2, 0, 0) without a parent, the spot is at (3, 0, 0).
    Engine::Node::Create("Spot", &fall).SetLocalPosition({1, 0, 0});
    auto& tree = root.AddComponent<TreeController>();
    tree.SetModel(&stand, &fall, nullptr, nullptr, std::string(Log));
    root.SetActive(true);
    return tree;
}

std::vector<std::string> RoleWorld::GameErrors() const
{
    std::vector<std::string> errors = m_Log.errors();
    // Filters a copy, so the log itself keeps these lines. Only lines that begin with the prefix
    // are dropped.
    std::erase_if(errors, [](const std::string& line) { return line.starts_with("[ResLoadMgr:LoadRes]"); });
    return errors;
}

// The time is per frame, not in total: Step(0.5, 3) advances the engine by 1.5 seconds.
void RoleWorld::Step(double seconds, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
        Engine::Runtime::Step(seconds);
}

} // namespace Testing
