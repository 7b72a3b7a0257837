#pragma once

#include "engine/core/Rect.h"

#include <glm/vec2.hpp>

namespace Engine {

// Content stores these numbers.
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
};

// The surface the game is drawn on, in pixels from its lower left corner. The window or a test sets it; until then it
// is 1920 x 1080 in landscape left, all of it safe.
namespace Screen {

int width();
int height();
glm::vec2 size();
float aspect();
// The part that no notch or rounded corner hides.
Rect safeArea();
ScreenOrientation orientation();

// Sizes under one pixel count as one. The whole new surface is safe until SetSafeArea says otherwise.
void SetSize(int width, int height);
void SetSafeArea(const Rect& area);
void SetOrientation(ScreenOrientation orientation);

} // namespace Screen
} // namespace Engine
