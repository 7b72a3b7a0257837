#pragma once

#include "base/Delegate.h"
#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"

#include <string_view>

// Single item models flying between piles, bags and points. Each takes a pooled copy of the model, plays its tweens
// and gives the copy back when they end, before calling `done`. None changes a pile or a record: the caller does.
namespace Brell {
class StoreMono;
}

namespace Brell::Helper {

using FlightDone = Base::Delegate<void()>;

// From the top of the role's bag to the store's next slot. Without the role's bag view, its top model or the store's
// item model, nothing flies and `done` is not called; the unit shows by itself when its show time comes.
void PlayPutInAnimation(StoreMono& store, DruneEngine::ObjectID role, FlightDone done);
// From the store to the role's next bag slot; the same conditions.
void PlayTakeOutAnimation(StoreMono& store, DruneEngine::ObjectID role, FlightDone done);
// From one placement to another. Without a model `done` runs at once, so that the unit is never left in flight.
void PlayPutInItem(std::string_view itemID, Engine::Vec3 startPos, Engine::Quat startRot, Engine::Vec3 targetPos,
                   Engine::Quat targetRot, FlightDone done);
// A coin or other item thrown at a point, tumbling.
void FlyObjToPos(Engine::Vec3 startPos, Engine::Vec3 targetPos, std::string_view itemID);
// The named model from the loaded resources, after `delay` seconds.
void PlayGetItem(Engine::Vec3 startPos, Engine::Vec3 targetPos, std::string_view templateName, FlightDone done,
                 float delay);

} // namespace Brell::Helper
