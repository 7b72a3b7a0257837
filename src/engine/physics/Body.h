#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace Engine {

// Keeps the solid colliders on and below its node out of other solids, by pushing the node horizontally in each fixed
// step. It never turns or lifts the node, and there are no forces: code does the moving.
class Body final : public Component {
public:
    static void Describe(Fields<Body>& fields);

    // Solids on these layers do not push it.
    LayerMask excludedLayers() const { return m_ExcludedLayers; }
    void SetExcludedLayers(LayerMask layers) { m_ExcludedLayers = layers; }

private:
    void OnEnable() override;
    void OnDisable() override;

    LayerMask m_ExcludedLayers = 0;
};

} // namespace Engine
