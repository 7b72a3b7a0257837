#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace Engine {

// A sprite in the world, centred in its node's x-y plane and read from the -z side; turn the node by 90 degrees about
// x to lay it on the ground.
class SpriteRenderer final : public QuadDrawable {
public:
    // Without a size of its own it takes the sprite's at this scale.
    static constexpr float CanvasUnitsPerMetre = 100;

    static void Describe(Fields<SpriteRenderer>& fields);

    // Null draws nothing.
    const std::shared_ptr<const Sprite>& sprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { m_Sprite = std::move(sprite); }
    Color color() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }
    // A sliced sprite fills this size; any other is fitted into it. Zero stands for the sprite's own.
    Vec2 size() const { return m_Size; }
    void SetSize(Vec2 size) { m_Size = size; }

private:
    void UpdateQuads(DrawList& list, const Camera& camera) override;

    std::shared_ptr<const Sprite> m_Sprite;
    Color m_Color;
    Vec2 m_Size{0};
};

} // namespace Engine
