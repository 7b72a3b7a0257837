/*
 * Links a node to its kernel object and sets up the model below it. The link is a handle that
 * reads as null once the body is gone, so objectID falls back to zero. Init scans the hierarchy
 * afresh on each call.
 */
#include "shell/LocalBehaviour.h"

#include "engine/scene/Node.h"
#include "shell/LocalSystem.h"

namespace Brell {

void LocalBehaviour::SetLocalGameObject(LocalGameObject* localGameObject)
{
    m_LocalGameObject = localGameObject;
}

DruneEngine::ObjectID LocalBehaviour::objectID() const
{
    const LocalGameObject* local = m_LocalGameObject.get();
    return local ? local->objectId() : DruneEngine::ObjectID::zero;
}

void LocalBehaviour::Init()
{
    m_EntityMonos.clear();
    node().CollectComponentsInChildren(m_EntityMonos, Engine::Inactive::Include);
    // A binding may add or remove behaviours, so walk a copy.
    const std::vector<IEntityMonoInit*> found = m_EntityMonos;
    for (IEntityMonoInit* entity : found) {
        if (entity)
            entity->Init(*this);
    }
}

} // namespace Brell
