#pragma once

#include "kernel/host/ILocalGameObject.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace DruneEngine {

// What the kernel needs of the engine that hosts it: a body for each object, and the clocks.
class ILocalSystem {
public:
    virtual ~ILocalSystem() = default;

    virtual ILocalGameObject* root() = 0;
    // A new body under the root, never null.
    virtual std::unique_ptr<ILocalGameObject> CreateGameObject(ObjectID objID, std::string_view script) = 0;

    // Scaled game time, in seconds.
    virtual float GetTime() const = 0;
    // Scaled seconds since the previous frame; the same for the whole frame.
    virtual float GetDeltaTime() const = 0;
    virtual float GetRealTimeFromStartUp() const = 0;
    // The local wall clock, in milliseconds.
    virtual std::int64_t GetLocalTimeStamp() const = 0;
};

} // namespace DruneEngine
