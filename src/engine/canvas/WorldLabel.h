#pragma once

#include <vector>

#include "engine/render/Drawable.h"

namespace Engine {

// Text in the world, such as a sign or a number that floats over a building. The Label on the same node lays the text
// out in canvas units, in its rectangle; this draws it at CanvasUnitsPerMetre, in the node's x-y plane and read from
// the -z side like a sprite, sharp at any distance. The node must not lie under a canvas, or the text shows twice.
class WorldLabel final : public QuadDrawable {
public:
    static constexpr float CanvasUnitsPerMetre = 100;

    static void Describe(Fields<WorldLabel>& fields);

private:
    void UpdateQuads(DrawList& list, const Camera& camera) override;

    std::vector<DrawVertex> m_Scratch;
};

} // namespace Engine
