#pragma once

#include "base/Event.h"
#include "base/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "foundation/CommandID.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/values/ObjectID.h"
#include "shell/LocalBehaviour.h"
#include "world/roles/RoleStateEnum.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Animator;
class BoneMask;
class Collider;
} // namespace Engine

namespace DruneEngine {
class IKernel;
}

namespace Brell {

class GOCRoleFSM;
class GOCRoleMotion;
class RoleAnimSO;

// Base of the behaviours on a role's model that bind themselves to the kernel object once the model is in place:
// LocalBehaviour::Init calls Init. Broadcast listeners added here are taken back whenever the component is disabled.
class EntityMonoBase : public Engine::Component, public IEntityMonoInit {
public:
    struct DynamicCommandListener {
        CommandID commandID;
        DruneEngine::LogicEventCallBack cb;
    };

    void Init(LocalBehaviour& root) override;

    bool isInit() const { return m_IsInit; }
    // Zero until Init.
    DruneEngine::ObjectID self() const { return m_ObjectID; }
    // The node of the kernel object, above the model.
    Engine::Node* root() const { return m_Transform.get(); }

    // Once per command and equal callback.
    void AddDynamicCommand(CommandID commandID, DruneEngine::LogicEventCallBack cb);
    bool Contains(CommandID commandID, const DruneEngine::LogicEventCallBack& cb) const;
    // Without a kernel the list is kept.
    void ClearDynamicCommand();

protected:
    // Inside Init, before isInit turns true.
    virtual void OnObjectReady() {}
    // When the node is destroyed while its scene stays loaded.
    virtual void OnClean() {}

    void OnDisable() override;
    void OnDestroy() override;

    static DruneEngine::IKernel* kernel();

private:
    bool m_IsInit = false;
    DruneEngine::ObjectID m_ObjectID;
    Base::Handle<Engine::Node> m_Transform;
    std::optional<std::vector<DynamicCommandListener>> m_DynamicCommandListeners;
};

// Turns a model into a role with the main and upper animation machines and the motion of the bound kernel object;
// the clip set and the body mask are set on the model template.
class RoleBaseController : public EntityMonoBase {
public:
    static void Describe(Engine::Fields<RoleBaseController>& fields);

    // For a model built in code rather than from a template; before Init.
    void SetAnimations(std::shared_ptr<const RoleAnimSO> animSO, std::shared_ptr<const Engine::BoneMask> upperMask);

    RoleStateEnum curStateMain() const;
    RoleStateEnum curStateUpper() const;
    // As GOCAction::SetMoveInput.
    void SetMoveInput(Engine::Vec2 moveDir, bool movable);

protected:
    void OnObjectReady() override;
    void OnEnable() override;
    virtual void SetupState();

    GOCRoleFSM* mainFSM() const;
    GOCRoleFSM* upperFSM() const;
    const std::shared_ptr<const RoleAnimSO>& animSO() const { return m_AnimSO; }

private:
    void SetupAnims();
    void OnRoleChangeState(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);

    std::shared_ptr<const RoleAnimSO> m_AnimSO;
    std::shared_ptr<const Engine::BoneMask> m_UpperMask;
    Base::Handle<Engine::Animator> m_AnimComponent;
    Base::Handle<GOCRoleFSM> m_MainFSM;
    Base::Handle<GOCRoleFSM> m_UpperFSM;
    Base::Handle<GOCRoleMotion> m_Motion;
};

// A role model that also chops: the upper chop and dig states, and the chop trigger on its collider.
class RoleWorkerController : public RoleBaseController {
protected:
    void OnObjectReady() override;
    void SetupState() override;
};

// Passes the trigger callbacks of its node's colliders on to whoever listens.
class RoleTriggerController final : public Engine::Component {
public:
    Base::Event<Engine::Collider&> onEnter;
    Base::Event<Engine::Collider&> onStay;
    Base::Event<Engine::Collider&> onExit;

private:
    void OnTriggerEnter(Engine::Collider& other) override { onEnter.Invoke(other); }
    void OnTriggerStay(Engine::Collider& other) override { onStay.Invoke(other); }
    void OnTriggerExit(Engine::Collider& other) override { onExit.Invoke(other); }
};

} // namespace Brell
