#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Sprite.h"
#include "pack/Build.h"

namespace Pack {

// Where the pictures of one atlas go: on shelves from the top, tallest first, with `padding` pixels around each. The
// width is the one of at most `maxWidth` pixels that gives the smallest texture, since the game keeps every pixel of it
// in memory; the height is only what the shelves need. Both are multiples of four. Nothing when the pictures do not fit
// `maxWidth` and the texture's highest side.
struct AtlasLayout {
    int width = 0;
    int height = 0;
    std::vector<glm::ivec2> places;
};
std::optional<AtlasLayout> LayOutAtlas(std::span<const glm::ivec2> sizes, int padding, int maxWidth);

// One sprite of an SVG sheet, as a plain SVG document that the rasteriser can draw.
struct SvgSprite {
    std::string name;
    int width = 0;
    int height = 0;
    // In canvas units; all zero for a sprite that is not nine-sliced.
    Engine::Sprite::Border border;
    std::string document;
    Location where;
};

// The SVG files of the content, with their `<defs>` and symbols, which any file may `<use>`.
class SvgLibrary {
public:
    explicit SvgLibrary(const Palette& palette);
    ~SvgLibrary();
    SvgLibrary(const SvgLibrary&) = delete;
    SvgLibrary& operator=(const SvgLibrary&) = delete;

    // Throws a ContentError for a file that is no SVG.
    void Add(const std::string& path, const std::string& text);
    // The sprites of one file: one for each `<symbol>`, or the whole file named after it. Throws a ContentError.
    std::vector<SvgSprite> SpritesOf(const std::string& path) const;

    // The parsed files, which only Icons.cpp knows.
    struct Sheets;

private:
    const Palette& m_Palette;
    std::unique_ptr<Sheets> m_Sheets;
};

// RGBA pixels, row 0 on top. Throws a ContentError at `where` when the document cannot be drawn.
std::vector<std::uint8_t> Rasterize(const SvgSprite& sprite);

// The step that packs every SVG file into its bundle's atlas.
void PackIcons(Build& build);

} // namespace Pack
