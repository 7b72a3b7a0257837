#pragma once

#include "engine/assets/Asset.h"
#include "engine/render/Color32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

// A picture in ordinary memory. Row 0 is the top one, and texture coordinate (0, 0) the top left corner. The renderer
// uploads it when it is first drawn and again after each change.
class Texture final : public Asset {
public:
    // Colours are not premultiplied. An Alpha8 texture reads as white with that alpha.
    enum class Format { Rgba8, Alpha8 };
    enum class Wrap { Clamp, Repeat };

    static constexpr int MaxSide = 8192;

    Texture() : Texture(1, 1) {}
    // Fully transparent. Throws unless both sides are in 1..MaxSide.
    Texture(int width, int height, Format format = Format::Rgba8);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    glm::ivec2 size() const { return {m_Width, m_Height}; }
    Format format() const { return m_Format; }
    int bytesPerPixel() const { return m_Format == Format::Rgba8 ? 4 : 1; }

    // Rows follow each other without padding.
    std::span<const std::uint8_t> pixels() const { return m_Pixels; }
    // The same, for writing. Each call counts as a change, so do not keep the span beyond the frame.
    std::span<std::uint8_t> EditPixels();
    // Both throw outside the picture.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    // Keeps the pixels that still fit, at the same distance from the top left corner.
    void Resize(int width, int height);

    Wrap wrap() const { return m_Wrap; }
    void SetWrap(Wrap wrap);

    // Differs after every change.
    std::uint32_t revision() const { return m_Revision; }

    Data ToData() const override;
    void FromData(const Data& data, AssetSource& source) override;
    void TakeData(Data data, AssetSource& source) override;

private:
    void Fill(const Data& data, Bytes pixels);
    std::size_t OffsetOf(int x, int y) const;

    std::vector<std::uint8_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
    Format m_Format = Format::Rgba8;
    Wrap m_Wrap = Wrap::Clamp;
    std::uint32_t m_Revision = 0;
};

} // namespace Engine
