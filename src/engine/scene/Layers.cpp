/*
 * Keeps one table of layer names for the whole program, begun from the LayerNames resource, and
 * finds layers in it by name; SetName writes over single entries.
 */
#include "engine/scene/Layers.h"

#include <algorithm>

#include "base/Statics.h"
#include "engine/assets/Resources.h"

namespace Engine::Layers {
namespace {

struct Names {
    Names()
    {
        if (const auto content = Resources::Load<LayerNames>(LayerNames::ResourcePath))
            byLayer = content->names;
        // Always 32 entries: missing names become empty, surplus ones are cut.
        byLayer.resize(LayerCount);
    }

    std::vector<std::string> byLayer;
};

constinit Base::Static<Names> s_Names;

} // namespace

int Find(std::string_view name)
{
    const auto& names = s_Names->byLayer;
    const auto found = std::ranges::find(names, name);
    // An empty name would otherwise match the first unnamed layer.
    return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void SetName(int layer, std::string name)
{
    // Throws std::out_of_range for -1 or 32.
    s_Names->byLayer.at(static_cast<std::size_t>(layer)) = std::move(name);
}

} // namespace Engine::Layers
