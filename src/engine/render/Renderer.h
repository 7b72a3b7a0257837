#pragma once

#include "engine/render/Texture.h"

#include <glm/vec2.hpp>

#include <memory>

namespace Engine {

struct RenderQuality {
    // For each pixel; 1 switches multisampling off.
    int samples = 4;
    // The side of the shadow map in texels; 0 switches shadows off.
    int shadowMapSize = 1024;
};

// What the last frame took, over all cameras.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    // Spent on the shadow maps, besides the above. A map that nothing has changed is not drawn again.
    int shadowDrawCalls = 0;
    int shadowTriangles = 0;
};

// Draws the scene's cameras with OpenGL ES 3.0, at the size of the Screen, each camera over the ones of lower depth.
// It needs a current context for all its life; a Window has both.
//
// Solid meshes are culled, merged where they are static scenery, and drawn with one instanced call for each mesh and
// kind of material; each camera that sees a lit one first draws a shadow map around what it sees. Then come the
// afterOpaque listeners, and last everything blended, by sorting order, queue and distance.
class Renderer {
public:
    // Throws std::runtime_error when the driver cannot do what it needs.
    explicit Renderer(RenderQuality quality = {});
    ~Renderer();

    // Into the context's own framebuffer, which is `drawableSize` pixels large, scaled if the Screen's size differs.
    void Draw(glm::ivec2 drawableSize);
    // Into a picture as the window shows it: every pixel opaque, whatever alpha the drawing left.
    Texture Capture();
    // Into a picture that keeps what was drawn over a clear background as coverage, for cut-outs such as icons: it is
    // transparent where only a camera's transparent background shows.
    Texture CaptureCutOut();

    const RenderStats& stats() const;
    // As far as the driver allows.
    const RenderQuality& quality() const;

private:
    class Pipeline;

    std::unique_ptr<Pipeline> m_Pipeline;
};

} // namespace Engine
