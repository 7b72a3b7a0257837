/*
 * Reads colours from hex text and packs them into 32 bits.
 */
#include "engine/core/Color.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Engine {

std::optional<Color> Color::FromHex(std::string_view text)
{
    if (!text.starts_with('#'))
        return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8)
        return std::nullopt;

    const std::size_t digits = text.size() <= 4 ? 1 : 2;
    // Alpha stays 255 when the text gives none.
    std::array<std::uint8_t, 4> channels{255, 255, 255, 255};
    for (std::size_t i = 0; i * digits < text.size(); ++i) {
        const char* first = text.data() + i * digits;
        // Parsing stops at the first character that is no hex digit, so the end shows whether the
        // whole channel was read.
        if (std::from_chars(first, first + digits, channels[i], 16).ptr != first + digits)
            return std::nullopt;
        // Repeats the digit: 8 becomes 0x88, and F becomes 255.
        if (digits == 1)
            channels[i] = static_cast<std::uint8_t>(channels[i] * 0x11);
    }
    return FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

std::uint32_t Color::ToPacked() const
{
    // Adding a half rounds to the nearest byte, so 0.5 gives 128. Negative values and NaN fail the
    // comparison and give 0.
    const auto toByte = [](float channel) {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): positive here
        return channel > 0 ? static_cast<std::uint32_t>(Clamp01(channel) * 255 + 0.5f) : 0u;
    };
    return toByte(r) | toByte(g) << 8 | toByte(b) << 16 | toByte(a) << 24;
}

} // namespace Engine
