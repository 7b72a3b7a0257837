/*
 * Holds the size, safe area and orientation of the drawing surface as plain shared state, which
 * the setters replace and the getters read. A missing safe area stands for the whole surface, so
 * it follows the size by itself.
 */
#include "engine/input/Screen.h"

#include "base/Statics.h"

#include <algorithm>
#include <optional>

namespace Engine::Screen {
namespace {

struct State {
    int width = 1920;
    int height = 1080;
    std::optional<Rect> safeArea;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

constinit Base::Static<State> s_State;

} // namespace

int width()
{
    return s_State->width;
}

int height()
{
    return s_State->height;
}

glm::vec2 size()
{
    return {width(), height()};
}

// SetSize keeps the height at 1 or more, so this never divides by zero.
float aspect()
{
    return size().x / size().y;
}

Rect safeArea()
{
    return s_State->safeArea.value_or(Rect{0.0f, 0.0f, size().x, size().y});
}

ScreenOrientation orientation()
{
    return s_State->orientation;
}

void SetSize(int width, int height)
{
    s_State->width = std::max(width, 1);
    s_State->height = std::max(height, 1);
    // An area measured for the old size would not fit the new one, so SetSafeArea has to come
    // after SetSize.
    s_State->safeArea.reset();
}

void SetSafeArea(const Rect& area)
{
    s_State->safeArea = area;
}

void SetOrientation(ScreenOrientation orientation)
{
    s_State->orientation = orientation;
}

} // namespace Engine::Screen
