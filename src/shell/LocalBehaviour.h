#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "kernel/values/ObjectID.h"

#include <vector>

namespace Brell {

class LocalBehaviour;
class LocalGameObject;

// A behaviour of a model that binds itself to the kernel object that the model is placed under.
class IEntityMonoInit {
public:
    virtual ~IEntityMonoInit() = default;
    virtual void Init(LocalBehaviour& root) = 0;
};

// The component on the node of every kernel object. It hosts the object's routines, and binds the behaviours of a
// model once the model is in place.
class LocalBehaviour : public Engine::Component {
public:
    // Null when the kernel object's body is gone or was never linked.
    LocalGameObject* localGameObject() const { return m_LocalGameObject.get(); }
    void SetLocalGameObject(LocalGameObject* localGameObject);
    // Zero without a link.
    DruneEngine::ObjectID objectID() const;

    // Calls IEntityMonoInit::Init on every such behaviour of this node and all below it, inactive ones included, in
    // hierarchy order.
    void Init();

private:
    Base::Handle<LocalGameObject> m_LocalGameObject;
    std::vector<IEntityMonoInit*> m_EntityMonos;
};

} // namespace Brell
