#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Text.h"
#include "engine/core/Color.h"
#include "pack/Value.h"

namespace Pack {

// The named colours of the game. A colour is written as a name, then shades and an opacity: `leaf`, `leaf+1` (a step
// lighter and warmer), `leaf-2` (two darker and cooler), `ink/40` (40% opaque), `leaf+1/80`; or as "#rrggbb[aa]".
class Palette {
public:
    // Throws a ContentError for a name given twice or a colour that cannot be read.
    void Add(const std::string& name, const Value& color);
    bool Has(std::string_view name) const { return m_Colors.contains(Base::ToLower(name)); }

    // Throws a ContentError at the value's place for an unknown name or a malformed colour.
    Engine::Color Read(const Value& written) const;
    // Null when the text is no colour of this palette.
    std::optional<Engine::Color> TryRead(std::string_view written) const;

    // One step of shade: lighter and warmer for positive steps, darker and cooler for negative ones.
    static Engine::Color Shade(Engine::Color color, int steps);

private:
    Base::StringMap<Engine::Color> m_Colors;
};

} // namespace Pack
