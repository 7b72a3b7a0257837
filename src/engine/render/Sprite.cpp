/*
 * Builds sprites from whole textures, maps points of a sprite to texture coordinates, and looks
 * sprites up by name.
 */
#include "engine/render/Sprite.h"

#include "base/Text.h"

namespace Engine {

void Sprite::Border::Describe(Fields<Border>& fields)
{
    fields.Add("left", &Border::left).Add("top", &Border::top).Add("right", &Border::right);
    fields.Add("bottom", &Border::bottom);
}

void Sprite::Describe(Fields<Sprite>& fields)
{
    fields.Add("texture", &Sprite::texture).Add("region", &Sprite::region).Add("border", &Sprite::border);
    fields.Add("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture)
{
    auto sprite = std::make_shared<Sprite>();
    // Must come before the move below, which empties the pointer.
    if (texture)
        sprite->region = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    return sprite;
}

Vec2 Sprite::UvAt(Vec2 fraction) const
{
    if (!texture)
        return fraction;
    // The region's top edge is at its y, and the sprite's fraction 1 is at the top.
    const Vec2 pixel{region.x + fraction.x * region.width, region.y + (1 - fraction.y) * region.height};
    // In a texture 100 pixels high, a region at y 10 of height 20 gives pixel 10 and 0.1 for
    // fraction y 1, and pixel 30 and 0.3 for fraction y 0.
    return pixel / Vec2(texture->size());
}

void Atlas::Describe(Fields<Atlas>& fields)
{
    fields.Add("sprites", &Atlas::sprites);
}

std::shared_ptr<const Sprite> Atlas::GetSprite(std::string_view name) const
{
    for (const auto& sprite : sprites) {
        // Empty entries are skipped, and of names that differ only in case the first wins.
        if (sprite && Base::EqualsIgnoreCase(sprite->name(), name))
            return sprite;
    }
    return nullptr;
}

} // namespace Engine
