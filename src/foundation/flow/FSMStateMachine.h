#pragma once

#include "base/Handle.h"
#include "foundation/flow/FSMStateFactory.h"
#include "foundation/values/Arg.h"
#include "kernel/log/Debugger.h"

#include <memory>
#include <utility>

namespace Brell {

// Holds the current and the previous state of one entity. From inside any of its hooks a state may switch, reset or
// destroy the machine; a switch asked for in Exit takes the place of the one that was under way.
template <typename T>
class FSMStateMachine : public Base::Tracked {
public:
    using StatePtr = std::shared_ptr<FSMState<T>>;
    using FactoryPtr = std::shared_ptr<FSMStateFactory<T>>;

    explicit FSMStateMachine(T entity) : m_Entity(std::move(entity)) {}
    FSMStateMachine(const FSMStateMachine&) = delete;
    FSMStateMachine& operator=(const FSMStateMachine&) = delete;
    virtual ~FSMStateMachine() = default;

    // Forgets both states without calling their hooks, so that the machine can serve another entity.
    void ResetStateMachine(T entity, FactoryPtr factory)
    {
        ++m_SwitchCount;
        m_Entity = std::move(entity);
        m_PreviousState = m_CurrentState = nullptr;
        m_StateFactory = std::move(factory);
    }

    void UpdateState(float dt)
    {
        if (m_IsRunning && m_CurrentState)
            StatePtr(m_CurrentState)->Update(m_Entity, dt);
    }

    // Exits the current state, then enters `state`, which may be null. Asking for the current state only warns.
    void SetCurrentState(StatePtr state)
    {
        if (state == m_CurrentState) {
            if (DruneEngine::Debugger::IsEnabled(DruneEngine::LogLevel::Warning)) {
                DruneEngine::Debugger::LogWarningF("[FSMStateMachine<{0}>:SetCurrentState] Change To SameState!",
                                                   TypeName<T>());
            }
            return;
        }
        const Base::Handle<FSMStateMachine> self(this);
        if (!LeaveCurrentState(self))
            return;

        m_CurrentState = state;
        m_IsLeaving = false;
        if (state)
            state->Enter(m_Entity);
        if (self)
            OnCurrentStateChange();
        if (self)
            OnPreviousStateChange();
    }

    // Warns and changes nothing when the factory has no such state.
    template <StateKey K>
    void SetCurrentStateByID(K key, bool forceCreate = false)
    {
        if (StatePtr state = GetStateFromFactory(key, forceCreate)) {
            SetCurrentState(std::move(state));
            return;
        }
        DruneEngine::Debugger::LogWarningF("[FSMStateMachine<{0}>:SetCurrentStateByID<{1}>] Not Find State By ID: {2}",
                                           TypeName<T>(), TypeName<K>(), StateKeyText(key));
    }

    void RevertToPreviousState() { SetCurrentState(m_PreviousState); }

    virtual void SendMsg(int /*key*/, ArgSpan /*args*/) {}

    const StatePtr& currentState() const { return m_CurrentState; }
    const StatePtr& previousState() const { return m_PreviousState; }

    const FactoryPtr& stateFactory() const { return m_StateFactory; }
    void SetStateFactory(FactoryPtr factory) { m_StateFactory = std::move(factory); }

    // While false, UpdateState does nothing; switches still happen.
    bool isRunning() const { return m_IsRunning; }
    void SetRunning(bool isRunning) { m_IsRunning = isRunning; }

protected:
    // Both run after every switch, in this order.
    virtual void OnCurrentStateChange() {}
    virtual void OnPreviousStateChange() {}

    T m_Entity;

private:
    // False when the state's Exit has switched, reset or destroyed the machine.
    bool LeaveCurrentState(const Base::Handle<FSMStateMachine>& self)
    {
        const unsigned thisSwitch = ++m_SwitchCount;
        const StatePtr leaving = m_CurrentState;
        if (!leaving)
            return true;
        if (!std::exchange(m_IsLeaving, true))
            leaving->Exit(m_Entity);
        if (!self || m_SwitchCount != thisSwitch)
            return false;
        m_PreviousState = leaving;
        return true;
    }

    template <StateKey K>
    StatePtr GetStateFromFactory(K key, bool forceCreate)
    {
        return m_StateFactory ? FactoryPtr(m_StateFactory)->GetState(key, forceCreate) : nullptr;
    }

    StatePtr m_CurrentState;
    StatePtr m_PreviousState;
    FactoryPtr m_StateFactory;
    bool m_IsRunning = true;
    // The current state's Exit has been called already.
    bool m_IsLeaving = false;
    unsigned m_SwitchCount = 0;
};

} // namespace Brell
