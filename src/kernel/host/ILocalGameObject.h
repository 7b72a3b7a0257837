#pragma once

#include "kernel/values/ObjectID.h"

#include <string>
#include <string_view>

namespace DruneEngine {

// The engine-side body of one kernel object. Positions are relative to the parent, with y up; the orientation is in
// degrees about the vertical axis.
class ILocalGameObject {
public:
    virtual ~ILocalGameObject() = default;

    virtual ILocalGameObject* parent() const = 0;
    // Null hangs the object under the root.
    virtual void SetParent(ILocalGameObject* parent) = 0;

    virtual std::string name() const = 0;
    virtual void SetName(std::string_view name) = 0;

    virtual float posX() const = 0;
    virtual float posY() const = 0;
    virtual float posZ() const = 0;
    virtual void SetPostion(float x, float y, float z) = 0;

    virtual float orient() const = 0;
    virtual void SetOrient(float degrees) = 0;

    virtual float scale() const = 0;
    virtual void SetScale(float scale) = 0;

    // The kernel object that this body belongs to.
    virtual ObjectID objectId() const = 0;
    virtual void SetObjectId(ObjectID id) = 0;

    // Called once, when the kernel object is destroyed; the kernel deletes this instance at the end of that frame.
    // Bodies still alive when the world itself ends are deleted without this call.
    virtual void DestroySelf() = 0;
};

} // namespace DruneEngine
