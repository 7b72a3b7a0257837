/*
 * Keeps a picture as one packed byte array whose length matches its width, height and bytes per
 * pixel. Construction, resizing and loading refuse sides outside 1..MaxSide, and access to single
 * pixels goes through one checked offset. Changes raise the revision, by which a reader can tell
 * that its copy is out of date. Both ways of loading end in Fill, which checks the sizes before it
 * replaces the picture.
 */
#include "engine/render/Texture.h"

#include "base/Format.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

constexpr std::string_view FormatName(Texture::Format format)
{
    return format == Texture::Format::Rgba8 ? "Rgba8" : "Alpha8";
}

Texture::Format ReadFormat(const Data& data)
{
    const std::string& name = data.text();
    if (name == "Rgba8")
        return Texture::Format::Rgba8;
    if (name == "Alpha8")
        return Texture::Format::Alpha8;
    throw DataError("a texture has the unknown format \"" + name + "\"");
}

bool IsSide(int side)
{
    return side >= 1 && side <= Texture::MaxSide;
}

} // namespace

Texture::Texture(int width, int height, Format format) : m_Format(format)
{
    if (!IsSide(width) || !IsSide(height))
        throw std::invalid_argument(Base::Format("a texture of {0} x {1} pixels is not possible", width, height));
    m_Width = width;
    m_Height = height;
    // bytesPerPixel() reads m_Format, which the initializer list has already set.
    m_Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel(), 0);
}

std::span<std::uint8_t> Texture::EditPixels()
{
    // Raised on handing out the span, because writes through it cannot be noticed.
    ++m_Revision;
    return m_Pixels;
}

std::size_t Texture::OffsetOf(int x, int y) const
{
    // x needs its own test: in a texture 4 wide, x = 5 in row 0 would otherwise land on (1, 1).
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        throw std::out_of_range(
            Base::Format("the pixel ({0}, {1}) lies outside a {2} x {3} texture", x, y, m_Width, m_Height));
    // For (2, 1) in an Rgba8 texture 4 wide this is (1 * 4 + 2) * 4 = 24.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(bytesPerPixel());
}

Color32 Texture::GetPixel(int x, int y) const
{
    const std::uint8_t* pixel = &m_Pixels[OffsetOf(x, y)];
    if (m_Format == Format::Alpha8)
        return {255, 255, 255, pixel[0]};
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void Texture::SetPixel(int x, int y, Color32 color)
{
    std::uint8_t* pixel = &m_Pixels[OffsetOf(x, y)];
    // Only alpha is stored; red, green and blue are lost, and GetPixel gives white back.
    if (m_Format == Format::Alpha8) {
        pixel[0] = color.a;
    } else {
        pixel[0] = color.r;
        pixel[1] = color.g;
        pixel[2] = color.b;
        pixel[3] = color.a;
    }
    ++m_Revision;
}

void Texture::Resize(int width, int height)
{
    if (!IsSide(width) || !IsSide(height))
        throw std::invalid_argument(Base::Format("a texture of {0} x {1} pixels is not possible", width, height));
    // The same size leaves the revision alone too.
    if (width == m_Width && height == m_Height)
        return;
    const std::size_t pixelBytes = static_cast<std::size_t>(bytesPerPixel());
    std::vector<std::uint8_t> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * pixelBytes,
                                      0);
    // From 4 x 4 to 2 x 6, two pixels are copied from each of four rows, and the last two rows
    // keep their zeros.
    const std::size_t rowBytes = static_cast<std::size_t>(std::min(width, m_Width)) * pixelBytes;
    for (int y = 0; y < std::min(height, m_Height); ++y) {
        // OffsetOf works with the old width, so m_Width and m_Height may change only after this
        // loop.
        const auto from = m_Pixels.begin() + static_cast<std::ptrdiff_t>(OffsetOf(0, y));
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  resized.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) *
                                                                static_cast<std::size_t>(width) * pixelBytes));
    }
    m_Pixels = std::move(resized);
    m_Width = width;
    m_Height = height;
    ++m_Revision;
}

void Texture::SetWrap(Wrap wrap)
{
    if (wrap != m_Wrap) {
        m_Wrap = wrap;
        ++m_Revision;
    }
}

Data Texture::ToData() const
{
    // The wrap mode is written as a flag, true for Repeat, which Fill turns back into the
    // enumerator.
    return Data::Map{{"width", m_Width},
                     {"height", m_Height},
                     {"format", FormatName(m_Format)},
                     {"wrap", m_Wrap == Wrap::Repeat},
                     {"pixels", Bytes(m_Pixels)}};
}

void Texture::FromData(const Data& data, AssetSource&)
{
    Fill(data, data["pixels"].blob());
}

void Texture::TakeData(Data data, AssetSource&)
{
    // The pixels come out first; Fill then needs only the other entries of the data.
    Bytes pixels = data.TakeBlob("pixels");
    Fill(data, std::move(pixels));
}

void Texture::Fill(const Data& data, Bytes pixels)
{
    const int width = data["width"].As<int>();
    const int height = data["height"].As<int>();
    const Format format = data.Has("format") ? ReadFormat(data["format"]) : Format::Rgba8;
    // Tested before the product below, where a negative side would turn into a huge unsigned
    // number.
    if (!IsSide(width) || !IsSide(height))
        throw DataError(Base::Format("a texture of {0} x {1} pixels is not possible", width, height));
    // Uses the format just read, since bytesPerPixel() would still answer for the old one. A 3 x 2
    // picture needs 24 bytes in Rgba8 and 6 in Alpha8.
    const std::size_t expected =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (format == Format::Rgba8 ? 4u : 1u);
    // Both size checks throw before a member is assigned, so a picture refused here leaves the
    // texture as it was.
    if (pixels.size() != expected)
        throw DataError(Base::Format("a texture of {0} x {1} pixels holds {2} bytes instead of {3}", width, height,
                                     pixels.size(), expected));
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_Wrap = data["wrap"].Or(false) ? Wrap::Repeat : Wrap::Clamp;
    m_Pixels = std::move(pixels);
    ++m_Revision;
}

} // namespace Engine
