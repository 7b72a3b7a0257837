#pragma once

#include "engine/render/Texture.h"

#include <memory>

namespace Engine {

struct RenderQuality {
    // For each pixel; 1 switches multisampling off.
    int samples = 4;
    // The side of the shadow map in texels; 0 switches shadows off.
    int shadowMapSize = 2048;
};

// What the last frame took, over all cameras.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    // Spent on the shadow map, besides the above. Only what has moved is drawn there again.
    int shadowDrawCalls = 0;
    int shadowTriangles = 0;
};

// Draws the scene's cameras with OpenGL ES 3.0, at the size of the Screen. It needs a current context for all its
// life; a Window has both.
class Renderer {
public:
    // Throws std::runtime_error when the driver cannot do what it needs.
    explicit Renderer(RenderQuality quality = {});
    ~Renderer();

    // Into the context's own framebuffer.
    void Draw();
    // Into a picture. It is transparent where only a camera's transparent background shows.
    Texture Capture();

    const RenderStats& stats() const;

private:
    class Pipeline;

    std::unique_ptr<Pipeline> m_Pipeline;
};

} // namespace Engine
