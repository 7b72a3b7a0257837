/*
 * Enters a body in the collision world while it is enabled; the world keeps a plain pointer until
 * OnDisable.
 */
#include "engine/physics/Body.h"

#include "engine/physics/CollisionWorld.h"

namespace Engine {

void Body::Describe(Fields<Body>& fields)
{
    fields.Add("excludedLayers", &Body::m_ExcludedLayers);
}

void Body::OnEnable()
{
    CollisionWorld::Get().Add(*this);
}

void Body::OnDisable()
{
    CollisionWorld::Get().Remove(*this);
}

} // namespace Engine
