#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "foundation/flow/FSMState.h"
#include "kernel/containers/ICacheAble.h"
#include "kernel/objects/ComponentBase.h"
#include "world/roles/GOCEntityFSM.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Node;
}

namespace Brell {

class BagModule;
class GOCPorterController;
class GOCRoleMotion;
class IOutBuilding;
class IPutBuilding;

enum class ProterState : std::int32_t { ToTargeting = 0, WaitMount = 1, GoHomeing = 2, WaitDump = 3 };

class ProterFSMState;

// The porter's work machine.
class GOCProterFSM final : public GOCEntityFSM {
public:
    void RegisterState(std::shared_ptr<ProterFSMState> state);
    // Only asked while there is a current state.
    ProterState curStateID() const;
    void SetState(ProterState state, bool force = false);

    void Reset2Cache() override;
};

// Gives a porter its cycle: walk to a source building and queue, wait while it fills the bag, walk home and queue,
// wait while home empties the bag. The buildings hand over; the porter walks to the slot they give it and tells them
// through "CanTakeOut" and "CanPut" when it may be served.
class GOCPorterController final : public DruneEngine::ComponentBase, public DruneEngine::ICacheAble {
public:
    // Seconds between the checks of the waiting states, and of a porter that found no source.
    static constexpr float CheckInterval = 0.1f;
    // Within this of its slot a porter is there.
    static constexpr float SlotDistance = 0.1f;
    static constexpr float GiveUpTime = 10;

    DruneEngine::IKernel* kernel() const { return m_Kernel; }
    DruneEngine::ObjectID ownerBuilding() const { return m_OwnerBuilding; }
    // The source chosen last; zero when there was none.
    DruneEngine::ObjectID outBuildingID() const { return m_OutBuilding; }
    IPutBuilding* putBuilding() const;
    IOutBuilding* outBuilding() const;
    GOCProterFSM* proterFSM() const { return m_ProterFSM.get(); }
    BagModule* bagModule() const { return m_BagModule; }

    void RefreshTargetBuilding(DruneEngine::ObjectID role);
    bool IsReached(Engine::Vec3 position, float dis) const;
    // The slot that the building gave: ("ToTargetPosX", 0, "ToTargetPosZ").
    Engine::Vec3 slot() const;
    bool IsAtSlot() const { return IsReached(slot(), SlotDistance); }
    void RequestMainState(int state);

    void Reset2Cache() override;

protected:
    void OnAwake() override;

private:
    void OnInitStates();

    DruneEngine::ObjectID m_OwnerBuilding;
    Base::Handle<GOCProterFSM> m_ProterFSM;
    BagModule* m_BagModule = nullptr;
    Base::Handle<Engine::Node> m_SelfTran;
    DruneEngine::ObjectID m_OutBuilding;
};

// A state of the porter's machine.
class ProterFSMState : public FSMState<DruneEngine::ObjectID>, public Base::Tracked {
public:
    explicit ProterFSMState(GOCPorterController& controller);

    virtual ProterState stateID() const = 0;
    virtual void DisposeState() {}

protected:
    DruneEngine::IKernel& kernel() const { return *m_Kernel; }
    GOCPorterController* porter() const { return m_PorterController.get(); }
    void SetState(ProterState state) const;
    GOCRoleMotion* motion() const { return m_Motion.get(); }
    // A waiting state's check: counts `dt` off `countdown` and gives nothing until it has run out; then starts it
    // again and gives the porter to look at, if it is still there.
    GOCPorterController* DueForCheck(float& countdown, float dt) const;

    Base::Handle<GOCPorterController> m_PorterController;

private:
    DruneEngine::IKernel* m_Kernel;
    Base::Handle<GOCRoleMotion> m_Motion;
};

class ProterState_ToTargeting final : public ProterFSMState {
public:
    using ProterFSMState::ProterFSMState;
    ProterState stateID() const override { return ProterState::ToTargeting; }
    void Enter(DruneEngine::ObjectID obj) override;
    void Update(DruneEngine::ObjectID obj, float dt) override;
    void Exit(DruneEngine::ObjectID obj) override;

private:
    // Queues at the source when there is one; stands still otherwise.
    void SetOffToSource(DruneEngine::ObjectID obj);

    float m_Time = 0;
};

class ProterState_WaitMount final : public ProterFSMState {
public:
    using ProterFSMState::ProterFSMState;
    ProterState stateID() const override { return ProterState::WaitMount; }
    void Enter(DruneEngine::ObjectID obj) override;
    void Update(DruneEngine::ObjectID obj, float dt) override;
    void Exit(DruneEngine::ObjectID obj) override;

    float outTime() const { return m_OutTime; }

private:
    float m_Time = 0;
    float m_OutTime = 0;
};

class ProterState_GoHomeing final : public ProterFSMState {
public:
    using ProterFSMState::ProterFSMState;
    ProterState stateID() const override { return ProterState::GoHomeing; }
    void Enter(DruneEngine::ObjectID obj) override;
    void Update(DruneEngine::ObjectID obj, float dt) override;
    void Exit(DruneEngine::ObjectID obj) override;
};

class ProterState_WaitDump final : public ProterFSMState {
public:
    using ProterFSMState::ProterFSMState;
    ProterState stateID() const override { return ProterState::WaitDump; }
    void Enter(DruneEngine::ObjectID obj) override;
    void Update(DruneEngine::ObjectID obj, float dt) override;
    void Exit(DruneEngine::ObjectID obj) override;

private:
    float m_Time = 0;
};

} // namespace Brell
