/*
 * Turns a sprite into quads around the node's origin, in metres. An update starts from an empty
 * list, settles the size to draw, then adds one quad for a plain sprite or up to nine for one with
 * borders, all in the same style and colour. A missing sprite, or one without a native size,
 * leaves the list empty.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/QuadMesh.h"

#include <array>

namespace Engine {

void SpriteRenderer::Describe(Fields<SpriteRenderer>& fields)
{
    fields.Inherit<Drawable>().Add("sprite", &SpriteRenderer::m_Sprite).Add("color", &SpriteRenderer::m_Color);
    fields.Add("size", &SpriteRenderer::m_Size);
}

void SpriteRenderer::UpdateQuads(DrawList& list, const Camera&)
{
    list.Clear();
    if (!m_Sprite)
        return;
    const Sprite& sprite = *m_Sprite;
    const Vec2 native = sprite.size() / CanvasUnitsPerMetre;
    if (native.x <= 0 || native.y <= 0)
        return;

    // Both sides must be set: a size of (3, 0) counts as none.
    Vec2 size = m_Size.x > 0 && m_Size.y > 0 ? m_Size : native;
    // A native 2 x 1 fitted into 4 x 4 scales by min(2, 4) = 2 and becomes 4 x 2, so the
    // proportions hold.
    if (!sprite.isSliced())
        size = native * std::min(size.x / native.x, size.y / native.y);

    const DrawStyle style{sprite.texture};
    DrawVertex look;
    look.color = m_Color;
    QuadMesh quads;
    const Vec2 low = -size * 0.5f;
    if (!sprite.isSliced()) {
        quads.Add(style, Rect::FromCorners(low, -low), sprite.UvAt({0, 0}), sprite.UvAt({1, 1}), look);
    } else {
        // Three columns and three rows; the corners keep their size, and the borders shrink only if they must.
        const Sprite::Border& border = sprite.border;
        const Vec2 spriteSize = sprite.size();
        // Borders of 20 + 20 units on a width of 0.2 m, which is 20 units, shrink by 0.5 to 10
        // each. One factor serves both axes, so corners keep their proportions. The 1e-4 prevents
        // a division by zero where there is no border.
        const float shrink = std::min({1.0f, size.x * CanvasUnitsPerMetre / std::max(border.left + border.right, 1e-4f),
                                       size.y * CanvasUnitsPerMetre / std::max(border.top + border.bottom, 1e-4f)});
        const std::array<float, 4> xs{low.x, low.x + border.left * shrink / CanvasUnitsPerMetre,
                                      -low.x - border.right * shrink / CanvasUnitsPerMetre, -low.x};
        const std::array<float, 4> ys{low.y, low.y + border.bottom * shrink / CanvasUnitsPerMetre,
                                      -low.y - border.top * shrink / CanvasUnitsPerMetre, -low.y};
        // Taken from the unshrunk borders, so a shrunk corner still shows its whole part of the
        // picture.
        const std::array<float, 4> us{0, border.left / spriteSize.x, 1 - border.right / spriteSize.x, 1};
        const std::array<float, 4> vs{0, border.bottom / spriteSize.y, 1 - border.top / spriteSize.y, 1};
        for (std::size_t row = 0; row < 3; ++row) {
            for (std::size_t column = 0; column < 3; ++column) {
                const Rect area = Rect::FromCorners({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]});
                // A side without a border gives a column or row of no extent.
                if (!area.isEmpty())
                    quads.Add(style, area, sprite.UvAt({us[column], vs[row]}),
                              sprite.UvAt({us[column + 1], vs[row + 1]}), look);
            }
        }
    }
    list.Add(style, quads.vertices());
}

} // namespace Engine
