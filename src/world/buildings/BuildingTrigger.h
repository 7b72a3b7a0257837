#pragma once

#include "base/Delegate.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace Brell {

// Passes the trigger volume's enter, stay and exit on to whoever set the callbacks; stays come once per physics step.
class BuildingTrigger : public Engine::Component {
public:
    using Callback = Base::Delegate<void(Engine::Collider& other)>;

    // The trigger collider, as "m_Trigger".
    static void Describe(Engine::Fields<BuildingTrigger>& fields);

    // Enables or disables the collider, when there is one.
    void SetTriggerState(bool enabled);

    Callback onEnter;
    Callback onStay;
    Callback onExit;

    void SetTrigger(Engine::Collider* trigger) { m_Trigger = trigger; }

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Base::Handle<Engine::Collider> m_Trigger;
};

} // namespace Brell
