#pragma once

#include "kernel/values/ObjectID.h"

namespace DruneEngine {

class ServerData;

// What properties and records need to know about the kernel object that they belong to.
struct DataOwner {
    ObjectID id;
    // Until this is set, values change silently: no hook runs, and none is made due.
    bool isDataLoaded = false;
    // The world's bound property names and server tables; null while the object belongs to no world.
    ServerData* serverData = nullptr;
};

} // namespace DruneEngine
