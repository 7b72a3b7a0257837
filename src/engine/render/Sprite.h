#pragma once

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

// A named rectangle of a texture. Sprites that share a texture should lie 8 pixels apart, or they bleed into each
// other when drawn small.
class Sprite final : public FieldAsset<Sprite> {
public:
    // The widths of the four sides that nine-slicing does not stretch.
    struct Border {
        static void Describe(Fields<Border>& fields);

        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;

        bool operator==(const Border&) const = default;
    };

    static void Describe(Fields<Sprite>& fields);

    // Shows all of `texture`, at one canvas unit a pixel.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture);

    // Its native size in canvas units.
    Vec2 size() const { return pixelsPerUnit > 0 ? region.size() / pixelsPerUnit : Vec2(0); }
    bool isSliced() const { return border != Border{}; }
    // The texture coordinate of a point of the sprite, from (0, 0) at its lower left to (1, 1) at its upper right.
    Vec2 UvAt(Vec2 fraction) const;

    std::shared_ptr<const Texture> texture;
    // In pixels, with (x, y) the top left corner.
    Rect region;
    // In canvas units.
    Border border;
    float pixelsPerUnit = 1;
};

// Sprites that code picks by name.
class Atlas final : public FieldAsset<Atlas> {
public:
    static void Describe(Fields<Atlas>& fields);

    // Ignores case; null for an unknown name.
    std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;

    std::vector<std::shared_ptr<const Sprite>> sprites;
};

} // namespace Engine
