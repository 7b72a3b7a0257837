#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

// One sun and the sky around it. The defaults add up to white on level ground, which therefore shows its own colour
// in the sun and a cooler one in the shade.
struct Lighting {
    // The way the light travels: from the viewer's upper left.
    Vec3 direction = glm::normalize(Vec3(0.52f, -0.79f, 0.33f));
    Color sun{0.48f, 0.39f, 0.22f};
    // The fill from above and from below.
    Color sky{0.64f, 0.71f, 0.84f};
    Color ground{0.66f, 0.62f, 0.62f};
    bool castsShadows = true;
};

// Lights the scene along its node's forward direction. The one enabled last counts; a scene without one gets the
// default Lighting.
class Light final : public Component {
public:
    static void Describe(Fields<Light>& fields);

    static Lighting current();

    // Its colours, travelling along the node's forward direction.
    Lighting lighting() const;
    void SetColors(Color sun, Color sky, Color ground);
    void SetCastsShadows(bool casts) { m_CastsShadows = casts; }

private:
    void OnEnable() override;
    void OnDisable() override;

    Color m_Sun = Lighting().sun;
    Color m_Sky = Lighting().sky;
    Color m_Ground = Lighting().ground;
    bool m_CastsShadows = true;
};

} // namespace Engine
