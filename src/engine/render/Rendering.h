#pragma once

#include "base/Event.h"

#include <string_view>
#include <vector>

namespace Engine {

class Camera;
class DrawList;
struct Registry;

// What a hook may do while one camera is being drawn.
class RenderContext {
public:
    virtual const Camera& camera() const = 0;
    // Draws every mesh the camera sees whose material has a pass of that name, with that pass.
    virtual void DrawPass(std::string_view name) = 0;

protected:
    ~RenderContext() = default;
};

// Where others join in the drawing of a frame. Each event comes once for every camera, and only when a frame is
// really drawn. Listeners must not change the scene.
namespace Rendering {

// Listeners append the lists that this camera should draw, which must last until it has.
Base::Event<const Camera&, std::vector<const DrawList*>&>& drawListSources();
// Between the solid things and the blended ones.
Base::Event<RenderContext&>& afterOpaque();

} // namespace Rendering

void RegisterRendering(Registry& registry);

} // namespace Engine
