#pragma once

#include <cstdint>

namespace Brell {

// Where a panel stands among the others, before its class's own sort index.
enum class PanelSortLayer : std::uint8_t { Bottom = 0, Auto = 1, Top = 2 };

// What a panel does to the panels below it. Flags.
enum class PanelHideMask : std::uint8_t { None = 0, UnInteractive = 1, Hide = 2 };

constexpr PanelHideMask operator|(PanelHideMask a, PanelHideMask b)
{
    return static_cast<PanelHideMask>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool HasFlag(PanelHideMask mask, PanelHideMask flag)
{
    return (static_cast<unsigned>(mask) & static_cast<unsigned>(flag)) != 0;
}

// The layers of shown and of hidden UI.
namespace UILayer {
inline constexpr int UI = 5;
inline constexpr int Hide_UI = 6;
} // namespace UILayer

} // namespace Brell
