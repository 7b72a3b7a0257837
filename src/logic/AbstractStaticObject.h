#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/values/IUserData.h"
#include "kernel/values/ObjectID.h"

#include <optional>
#include <string>
#include <vector>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

// The ground frame under a building that is not there yet, in the building's ground plane: its lower corner and size.
struct LockArea {
    float xMin = 0;
    float yMin = 0;
    float width = 0;
    float height = 0;
};

// The engine side of an object that the level places: a building, a parking space, the home. The static-object
// module gives it its kernel object id and creates the kernel object once the object may exist; until then the
// node stays hidden.
class IStaticMonoObject {
public:
    virtual ~IStaticMonoObject() = default;

    // The object's number in the scene data; for buildings their key in the building table.
    virtual int UID() const = 0;
    // Zero before SetObjectInfo.
    virtual DruneEngine::ObjectID objectID() const = 0;
    // The logic script of the kernel object.
    virtual std::string scriptType() const = 0;
    // The low half of the object id.
    virtual int ident() const = 0;
    virtual void SetObjectInfo(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objectID) = 0;
    // The kernel object exists and has its saved data.
    virtual void OnObjectReady() = 0;
    // The component goes while its scene stays loaded.
    virtual void OnClean() = 0;
    // Whether the kernel object may be created now.
    virtual bool IsCreateObject() = 0;
};

// The base of the components that IStaticMonoObject describes. It also remembers the broadcast listeners that it
// adds, and takes them back when it is disabled.
class AbstractStaticObject : public Engine::Component, public IStaticMonoObject {
public:
    // The UID, as "m_UID".
    static void Describe(Engine::Fields<AbstractStaticObject>& fields);

    int UID() const override { return m_UID; }
    DruneEngine::ObjectID objectID() const override { return m_ObjectID; }
    void SetObjectInfo(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objectID) override;
    void OnObjectReady() override {}
    void OnClean() override {}

    // Where a frame marks the building before it stands; nothing for objects that get no frame.
    virtual std::optional<LockArea> lockArea() const { return std::nullopt; }

    // Listeners of priority 0. The same pair is added once.
    void AddDynamicCommand(int commandID, DruneEngine::LogicEventCallBack cb);
    // Takes every remembered listener back, the last first.
    void ClearDynamicCommand();
    bool Contains(int commandID, const DruneEngine::LogicEventCallBack& cb) const;

    void SetUID(int uid) { m_UID = uid; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

    int m_UID = 0;
    DruneEngine::ObjectID m_ObjectID;

private:
    struct DynamicCommandListener {
        int commandID = 0;
        DruneEngine::LogicEventCallBack cb;
    };

    std::vector<DynamicCommandListener> m_DynamicCommandListeners;
};

// The value of a static object's kernel property "StaticObject": its component, while that lives.
struct StaticObjectRef final : DruneEngine::IUserData {
    explicit StaticObjectRef(AbstractStaticObject& component) : component(component) {}

    Base::Handle<AbstractStaticObject> component;
};

// The component of a static object's kernel object; null when there is none or it is gone.
AbstractStaticObject* GetStaticObject(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objectID);

} // namespace Brell
