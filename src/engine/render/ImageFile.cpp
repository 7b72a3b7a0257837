/*
 * Decodes image bytes into a Texture and writes a Texture out as a PNG, both by way of SDL
 * surfaces. The surfaces use RGBA32, whose bytes lie in the order red, green, blue, alpha on every
 * platform, so pixels can be copied without swapping. Failures are logged and told by the return
 * value.
 */
#include "engine/render/ImageFile.h"

#include "base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace

std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes)
{
    // SDL takes the size as an int, which a larger count would not fit.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        Base::Log::Error("An image of {0} bytes cannot be read.", bytes.size());
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_image, which closes it even when decoding fails.
    SurfacePtr decoded(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!decoded) {
        Base::Log::Error("An image could not be read: {0}", IMG_GetError());
        return nullptr;
    }
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // The conversion itself may have failed, so the message takes its size from the decoded
    // surface, which is known to exist.
    if (!rgba || rgba->w < 1 || rgba->h < 1 || rgba->w > Texture::MaxSide || rgba->h > Texture::MaxSide) {
        Base::Log::Error("An image of {0} x {1} pixels cannot be used.", decoded->w, decoded->h);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    const std::span<std::uint8_t> pixels = texture->EditPixels();
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba.get());
    // A surface row may be padded, its pitch exceeding width times 4, so rows are copied one at a
    // time and the padding is left behind.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    rowBytes);
    SDL_UnlockSurface(rgba.get());
    return texture;
}

bool SavePng(const Texture& picture, const std::filesystem::path& file)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(picture.width()) * picture.height() * 4);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Color32 pixel = picture.GetPixel(x, y);
            std::uint8_t* to = &rgba[(static_cast<std::size_t>(y) * picture.width() + x) * 4];
            to[0] = pixel.r;
            to[1] = pixel.g;
            to[2] = pixel.b;
            to[3] = pixel.a;
        }
    }
    // The surface borrows the buffer instead of copying it. The buffer is declared first and so is
    // destroyed after the surface.
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), picture.width(), picture.height(), 32,
                                                                picture.width() * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        Base::Log::Error("The picture could not be saved as {0}: {1}", file.string(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace Engine
