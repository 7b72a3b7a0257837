#pragma once

#include "foundation/flow/FSMStateMachine.h"
#include "kernel/containers/ICacheAble.h"
#include "kernel/objects/ComponentBase.h"
#include "kernel/values/ObjectID.h"

#include <memory>

namespace Brell {

// Base of the kernel components that own a state machine over their object's id. The machine exists from OnAwake to
// Reset2Cache, and each tick advances its current state by the scaled frame time.
class GOCEntityFSM : public DruneEngine::ComponentBase, public DruneEngine::ICacheAble {
public:
    using Machine = FSMStateMachine<DruneEngine::ObjectID>;

    // Null before OnAwake and after Reset2Cache.
    Machine* fsmMachine() const { return m_FSMEntity.get(); }
    DruneEngine::IKernel* kernel() const { return m_Kernel; }

    // Subclasses dispose of their states first.
    void Reset2Cache() override;

protected:
    void OnAwake() override;
    void OnUpdate() override;

    std::unique_ptr<Machine> m_FSMEntity;
};

} // namespace Brell
