#pragma once

#include "engine/canvas/Graphic.h"

namespace Brell {

// An invisible element of a screen that only catches touches, to block them or to receive them over an empty area.
// The canvas's undrawn hit area is exactly that; content names it `HitArea`.
using RaycastArea = Engine::HitArea;

} // namespace Brell
