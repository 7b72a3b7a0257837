#pragma once

#include "base/Handle.h"

#include <memory>
#include <string_view>

namespace Engine {
class RenderContext;
}

namespace Brell::CustomRender {

// Draws, after the solid geometry of every camera, each visible mesh whose material has a pass named "BackProjection",
// with that pass. Materials decide what takes part and what the pass draws.
class BackProjectionPass {
public:
    static constexpr std::string_view m_BackProjectionTag = "BackProjection";

    void Execute(Engine::RenderContext& context);
};

// The render feature that adds the pass to every camera's frame while it lives.
class BackProjection final : public Base::Tracked {
public:
    BackProjection() = default;
    BackProjection(const BackProjection&) = delete;
    BackProjection& operator=(const BackProjection&) = delete;
    ~BackProjection();

    // Makes the pass once; a second call keeps the first.
    void Create();
    const BackProjectionPass* pass() const { return m_BackProjectionPass.get(); }

private:
    void AddRenderPasses(Engine::RenderContext& context);

    std::unique_ptr<BackProjectionPass> m_BackProjectionPass;
};

} // namespace Brell::CustomRender
