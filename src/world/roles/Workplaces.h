#pragma once

#include "engine/core/Math.h"
#include "kernel/IKernel.h"
#include "kernel/values/ObjectID.h"
#include "logic/AbstractStaticObject.h"

// What the workers ask of the buildings they work at. The building side implements these: a wood store on its static
// object's component, the carrier endpoints as kernel components of the building object.
namespace Brell {

class MineableGroupMgr;

// A store of raw wood, served by lumberjacks.
class IWoodStore {
public:
    virtual ~IWoodStore() = default;

    // The store's grove; null when it has none.
    virtual MineableGroupMgr* grove() const = 0;
    // Worker `workerID`'s hand-in spot.
    virtual Engine::Vec3 GetCarryInPos(int workerID) const = 0;
    // The store takes one unit at a time from the head of its queue until that bag is empty.
    virtual void AddToWaitPutQueue(DruneEngine::ObjectID role) = 0;
};

// A building that hands units out to collecting carriers. Each queued carrier gets its slot in "ToTargetPosX" and
// "ToTargetPosZ".
class IOutBuilding {
public:
    virtual ~IOutBuilding() = default;

    // -1 when the carrier is queued already, else its place in the queue.
    virtual int AddOutRole(DruneEngine::ObjectID role) = 0;
    virtual void RemoveOutRole(DruneEngine::ObjectID role) = 0;
    // The units left for this carrier once those ahead of it have filled their bags.
    virtual int GetOutItemCount(DruneEngine::ObjectID role) = 0;
    // Whether any unit is left for this carrier: `GetOutItemCount` above zero, which a building may answer without
    // counting the whole queue.
    virtual bool HasOutItemFor(DruneEngine::ObjectID role) { return GetOutItemCount(role) > 0; }
};

// A building that takes units from delivering carriers.
class IPutBuilding {
public:
    virtual ~IPutBuilding() = default;

    virtual void AddPutRole(DruneEngine::ObjectID role) = 0;
    virtual void RemovePutRole(DruneEngine::ObjectID role) = 0;
    // The building object of the source that this carrier should collect from; zero when there is none.
    virtual DruneEngine::ObjectID GetGoToTargetBuilding(DruneEngine::ObjectID role) = 0;
};

// The building's static-object component as a T; null when there is none or it is no T.
template <class T>
T* FindStaticObject(DruneEngine::IKernel& kernel, DruneEngine::ObjectID building)
{
    if (building.isZero() || !kernel.Exists(building))
        return nullptr;
    return dynamic_cast<T*>(GetStaticObject(kernel, building));
}

} // namespace Brell
