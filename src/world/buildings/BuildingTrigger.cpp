/*
 * Forwards the collider's physics events to three optional callbacks, so that another object can
 * handle them without being a component on the trigger's node.
 */
#include "world/buildings/BuildingTrigger.h"

#include "engine/physics/Collider.h"

namespace Brell {

void BuildingTrigger::Describe(Engine::Fields<BuildingTrigger>& fields)
{
    fields.Add("m_Trigger", &BuildingTrigger::m_Trigger);
}

void BuildingTrigger::SetTriggerState(bool enabled)
{
    if (Engine::Collider* trigger = m_Trigger.get())
        trigger->SetEnabled(enabled);
}

void BuildingTrigger::OnTriggerEnter(Engine::Collider& other)
{
    // With no callback set the event is dropped.
    if (onEnter)
        onEnter(other);
}

void BuildingTrigger::OnTriggerStay(Engine::Collider& other)
{
    if (onStay)
        onStay(other);
}

void BuildingTrigger::OnTriggerExit(Engine::Collider& other)
{
    if (onExit)
        onExit(other);
}

} // namespace Brell
