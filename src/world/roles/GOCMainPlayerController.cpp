/*
 * Sets up two kinds of role as their components wake. The player gets a RoleTriggerController
 * beside its collider, a listener node, and the action, chop and bag components; after that its
 * own update only moves the listener. An engineer gets the path node of its owner building stored
 * as user data and is sent to its first check point. Both finish by requesting a state through the
 * OnRoleChangeState command.
 */
#include "world/roles/GOCMainPlayerController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "world/roles/EntityMonoBase.h"
#include "world/roles/GOCAction.h"
#include "world/roles/GOCRoleBag.h"
#include "world/roles/GOCRoleChopTrigger.h"
#include "world/roles/NodeUserData.h"
#include "world/roles/Workplaces.h"

namespace Brell {

using DruneEngine::VarList;

namespace {

void RequestMainState(DruneEngine::IKernel& kernel, DruneEngine::ObjectID role, RoleStateEnum state)
{
    // The values are positional: role, flag, state number. The flag is true here, while
    // GOCRoleChopTrigger sends false with the same command.
    VarList args;
    args << role << true << static_cast<std::int32_t>(state);
    KernelExtend::CommandDynamic(kernel, CommandID::OnRoleChangeState, args);
}

// The building's carrier endpoint of kind T; null for none, or once the building is gone.
template <class T>
T* EndpointOf(DruneEngine::IKernel* kernel, DruneEngine::ObjectID building)
{
    // Exists() is asked first, so an ID kept from a building that has since been removed gives
    // null and never reaches GetComponent.
    if (!kernel || building.isZero() || !kernel->Exists(building))
        return nullptr;
    return kernel->GetComponent<T>(building);
}

} // namespace

// ---- GOCMainPlayerController

void GOCMainPlayerController::OnAwake()
{
    GOComponentBase::OnAwake();
    Engine::Node* self = LocalHelper::GetTransform(*m_Kernel, m_Self);
    m_SelfPos = Base::Handle<Engine::Node>(self);
    if (self) {
        // GOCRoleChopTrigger::OnAwake searches the children for a RoleTriggerController and
        // subscribes only if it finds one, so this has to come before that component is added
        // below.
        if (Engine::Collider* collider = self->GetComponentInChildren<Engine::Collider>(Engine::Inactive::Include))
            collider->node().GetOrAddComponent<RoleTriggerController>();
    }
    Engine::Node& listener = Engine::Node::Create(std::string(ListenerName));
    m_AudioListener = Base::Handle<Engine::Component>(&listener.AddComponent<Engine::AudioListener>());
    m_Kernel->AddComponent<GOCRoleAction>(m_Self, true);
    m_Kernel->AddComponent<GOCRoleChopTrigger>(m_Self, true);
    m_Kernel->AddComponent<GOCRoleBag>(m_Self, true);
    RequestMainState(*m_Kernel, m_Self, RoleStateEnum::Idle);
}

void GOCMainPlayerController::OnUpdate()
{
    GOComponentBase::OnUpdate();
    // Only the position is copied; the listener keeps its own rotation.
    const Engine::Node* self = m_SelfPos.get();
    if (Engine::Node* listener = audioListenerNode(); listener && self)
        listener->SetPosition(self->position());
}

Engine::Node* GOCMainPlayerController::audioListenerNode() const
{
    const Engine::Component* listener = m_AudioListener.get();
    return listener ? &listener->node() : nullptr;
}

void GOCMainPlayerController::Reset2Cache()
{
    GOComponentBase::Reset2Cache();
    m_AudioListener = {};
    m_SelfPos = {};
}

// ---- GOCEngineerController

void GOCEngineerController::OnAwake()
{
    m_Kernel->AddComponent<GOCEngineerAction>(m_Self, true);
    const DruneEngine::ObjectID owner = m_Kernel->GetObjectID(m_Self, "Owner");
    const Engine::Component* building = FindStaticObject<Engine::Component>(*m_Kernel, owner);
    Engine::Node* root = building ? Helper::FindNodeByName(building->node(), WorkPathRoot) : nullptr;
    // A root without points counts as no path. The role then keeps GOCEngineerAction but gets
    // neither the user data nor the ToCheckPoint request.
    if (!root || root->childCount() == 0) {
        DruneEngine::Debugger::LogErrorF("[GOCEngineerController:OnAwake]not find work path. self={0}",
                                         m_Self.ToString());
        return;
    }
    // Stored before the request, so the path is already there for whatever the state change sets
    // off.
    m_Kernel->SetUserData(m_Self, WorkPathRoot, NodeUserData::Make(root));
    RequestMainState(*m_Kernel, m_Self, RoleStateEnum::ToCheckPoint);
}

IPutBuilding* GOCEngineerController::putBuilding() const
{
    return EndpointOf<IPutBuilding>(m_Kernel, m_PutBuilding);
}

IOutBuilding* GOCEngineerController::outBuilding() const
{
    return EndpointOf<IOutBuilding>(m_Kernel, m_OutBuilding);
}

} // namespace Brell
