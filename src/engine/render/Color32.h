#pragma once

#include "engine/core/Color.h"

#include <cstdint>

namespace Engine {

// A Color as vertices and pixels store it: one byte a channel, with straight alpha. White unless told otherwise.
struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {}
    constexpr Color32(const Color& color) : Color32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a))
    {}

    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }

    bool operator==(const Color32&) const = default;

private:
    static constexpr std::uint8_t ToByte(float channel)
    {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): positive here, and std::lround is not constexpr
        return channel > 0 ? static_cast<std::uint8_t>(Clamp01(channel) * 255.0f + 0.5f) : std::uint8_t{0};
    }
};

} // namespace Engine
