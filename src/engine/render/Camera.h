#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace Engine {

// Looks along its node's forward direction and fills the screen; the node's scale is ignored. Enabled cameras draw in
// the order of their depth, each over the ones before.
//
// Viewport points run from (0, 0) at the lower left to (1, 1), and screen points likewise in pixels. In both, z is the
// distance in front of the camera.
class Camera final : public Component {
public:
    enum class Projection { Perspective, Orthographic };
    // What lies behind everything it draws: its background colour, or what earlier cameras drew.
    enum class Clear { Background, Nothing };

    static constexpr std::string_view MainTag = "MainCamera";

    static void Describe(Fields<Camera>& fields);

    // The first enabled camera whose node has the tag MainTag, or null.
    static Camera* main();

    // Lens

    Projection projection() const { return m_Projection; }
    // From the bottom of the screen to the top, in degrees.
    float fieldOfView() const { return m_FieldOfView; }
    // Half the height of an orthographic view.
    float orthographicSize() const { return m_OrthographicSize; }
    float nearClip() const { return m_NearClip; }
    float farClip() const { return m_FarClip; }
    void SetPerspective(float fieldOfView);
    void SetOrthographic(float size);
    void SetClipRange(float nearClip, float farClip);

    // What it draws

    LayerMask cullingMask() const { return m_CullingMask; }
    void SetCullingMask(LayerMask mask) { m_CullingMask = mask; }
    bool Sees(int layer) const { return (m_CullingMask & MaskOf(layer)) != 0; }
    int depth() const { return m_Depth; }
    void SetDepth(int depth) { m_Depth = depth; }
    Clear clear() const { return m_Clear; }
    void SetClear(Clear clear) { m_Clear = clear; }
    Color background() const { return m_Background; }
    void SetBackground(Color color) { m_Background = color; }

    // Conversions

    Vec3 WorldToViewportPoint(Vec3 point) const;
    Vec3 ViewportToWorldPoint(Vec3 point) const;
    Vec3 WorldToScreenPoint(Vec3 point) const;
    Vec3 ScreenToWorldPoint(Vec3 point) const;
    // From the near plane, with a direction of length 1.
    Ray ViewportPointToRay(Vec2 point) const;
    Ray ScreenPointToRay(Vec2 point) const;

    // From the world to the camera's own space.
    Mat4 viewMatrix() const;
    // From there to clip space, with depth from -1 to 1.
    Mat4 projectionMatrix() const;

private:
    void OnEnable() override;
    void OnDisable() override;

    // Half the width and height of the view at that distance.
    Vec2 HalfExtentAt(float distance) const;

    Projection m_Projection = Projection::Perspective;
    float m_FieldOfView = 30;
    float m_OrthographicSize = 5;
    float m_NearClip = 1;
    float m_FarClip = 300;
    LayerMask m_CullingMask = AllLayers;
    int m_Depth = 0;
    Clear m_Clear = Clear::Background;
    Color m_Background = Color::FromBytes(120, 190, 90);
};

} // namespace Engine
