#pragma once

#include "base/Handle.h"
#include "foundation/flow/FSMState.h"
#include "kernel/values/ObjectID.h"
#include "world/roles/RoleStateEnum.h"

#include <memory>

namespace DruneEngine {
class IKernel;
class IVarList;
} // namespace DruneEngine

namespace Engine {
class AnimationClip;
class AnimationState;
class Node;
} // namespace Engine

namespace Brell {

class GOCRoleFSM;
class GOCRoleMotion;
class RoleAnimSO;

// A state of a role's animation machine: it plays the role's clips on one animation layer.
class RoleFSMState : public FSMState<DruneEngine::ObjectID>, public Base::Tracked {
public:
    RoleFSMState(GOCRoleFSM& owner, RoleStateEnum stateEnum, int animLayer, std::shared_ptr<const RoleAnimSO> animSO);

    RoleStateEnum stateEnum() const { return m_StateEnum; }
    int animLayer() const { return m_AnimLayer; }
    // Drops what the state subscribed to; the machine calls it before it goes back to the pool.
    virtual void DisposeState() {}

protected:
    DruneEngine::IKernel& kernel() const { return *m_Kernel; }
    GOCRoleFSM* owner() const { return m_RoleOwnerFSM.get(); }
    bool IsDriving(DruneEngine::ObjectID obj) const;
    // Cross-fades to the clip on this state's layer; null without a clip or an animation component.
    Engine::AnimationState* Play(const std::shared_ptr<const Engine::AnimationClip>& clip, float fadeSeconds);
    Engine::AnimationState* Restart(const std::shared_ptr<const Engine::AnimationClip>& clip, float fadeSeconds);

    Base::Handle<GOCRoleFSM> m_RoleOwnerFSM;
    RoleStateEnum m_StateEnum;
    int m_AnimLayer;
    std::shared_ptr<const RoleAnimSO> m_AnimSO;

private:
    DruneEngine::IKernel* m_Kernel;
};

// Listens to riding on and off while it exists.
class RideAwareState : public RoleFSMState {
public:
    RideAwareState(GOCRoleFSM& owner, RoleStateEnum stateEnum, int animLayer, std::shared_ptr<const RoleAnimSO> animSO);
    void DisposeState() override;

protected:
    virtual void OnRideStateChanged(DruneEngine::ObjectID role) = 0;

private:
    void OnRoleRideStateChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                                const DruneEngine::IVarList& args);

    bool m_Listening = false;
};

// Stands still on layer 0; on layer 1 hands the upper body back to the main layer once a work clip ends.
class RoleState_Idle final : public RideAwareState {
public:
    using RideAwareState::RideAwareState;

    void Enter(DruneEngine::ObjectID obj) override { Refresh(obj); }
    void Refresh(DruneEngine::ObjectID obj);

private:
    void OnRideStateChanged(DruneEngine::ObjectID role) override { Refresh(role); }
};

// Walking, or running with the run clip; the clip's speed follows the role's.
class RoleState_Walk : public RideAwareState {
public:
    RoleState_Walk(GOCRoleFSM& owner, RoleStateEnum stateEnum, int animLayer, std::shared_ptr<const RoleAnimSO> animSO,
                   bool isRun = false);

    void Enter(DruneEngine::ObjectID obj) override;
    void Update(DruneEngine::ObjectID obj, float dt) override;

private:
    void OnRideStateChanged(DruneEngine::ObjectID role) override;
    Engine::AnimationState* PlayMoving(DruneEngine::ObjectID obj);

    bool m_IsRun;
    Base::Handle<Engine::AnimationState> m_AnimState;
};

class RoleState_Run final : public RoleState_Walk {
public:
    RoleState_Run(GOCRoleFSM& owner, RoleStateEnum stateEnum, int animLayer, std::shared_ptr<const RoleAnimSO> animSO)
        : RoleState_Walk(owner, stateEnum, animLayer, std::move(animSO), true)
    {}
};

// Chopping a standing tree or digging at a log on the upper layer: each pass of the clip's event 0 is a hit.
class RoleState_Chopping : public RoleFSMState {
public:
    using RoleFSMState::RoleFSMState;

    void Enter(DruneEngine::ObjectID role) override;

protected:
    virtual bool isDigging() const { return false; }

private:
    void GetChopReward();

    DruneEngine::ObjectID m_Role;
    Base::Handle<Engine::AnimationState> m_UpperAnimState;
};

class RoleState_Digging final : public RoleState_Chopping {
public:
    using RoleState_Chopping::RoleState_Chopping;

private:
    bool isDigging() const override { return true; }
};

// An engineer looking around at a patrol point for 5 to 14 s.
class RoleState_Check final : public RoleFSMState {
public:
    using RoleFSMState::RoleFSMState;

    void Enter(DruneEngine::ObjectID obj) override;
    void Update(DruneEngine::ObjectID obj, float dt) override;

    float checkTime() const { return m_CheckTime; }

private:
    float m_CheckTime = 0;
};

// An engineer walking to the next point of its patrol, the children of its "WorkPathRoot".
class RoleState_ToCheckPoint final : public RoleFSMState {
public:
    RoleState_ToCheckPoint(GOCRoleFSM& owner, RoleStateEnum stateEnum, int animLayer,
                           std::shared_ptr<const RoleAnimSO> animSO);

    void Enter(DruneEngine::ObjectID obj) override;
    void Update(DruneEngine::ObjectID obj, float dt) override;
    void Exit(DruneEngine::ObjectID obj) override;

    Engine::Node* targetPoint() const { return m_TargetPoint.get(); }

private:
    Base::Handle<GOCRoleMotion> m_Motion;
    Base::Handle<Engine::Node> m_TargetPoint;
    Base::Handle<Engine::Node> m_SelfTran;
};

} // namespace Brell
