/*
 * Builds a state machine around the object's id on waking, ticks it on update while it exists, and
 * drops it on reset.
 */
#include "world/roles/GOCEntityFSM.h"

#include "engine/core/Time.h"

namespace Brell {

void GOCEntityFSM::OnAwake()
{
    m_FSMEntity = std::make_unique<Machine>(m_Self);
    m_FSMEntity->SetStateFactory(std::make_shared<FSMStateFactory<DruneEngine::ObjectID>>(false));
}

void GOCEntityFSM::OnUpdate()
{
    if (m_FSMEntity)
        m_FSMEntity->UpdateState(Engine::Time::deltaTime());
}

void GOCEntityFSM::Reset2Cache()
{
    m_FSMEntity.reset();
}

} // namespace Brell
