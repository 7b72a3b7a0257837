#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRegistry.h"

namespace Engine {

// Every node is on one of 32 layers. Cameras, queries and collision choose nodes by a mask with one bit for each.
using LayerMask = std::uint32_t;

inline constexpr int LayerCount = 32;
inline constexpr LayerMask AllLayers = ~LayerMask{0};

// Empty for a number that is no layer.
constexpr LayerMask MaskOf(int layer)
{
    return layer >= 0 && layer < LayerCount ? LayerMask{1} << layer : 0;
}

// The names that the content gives to layers, indexed by layer.
class LayerNames final : public FieldAsset<LayerNames> {
public:
    static constexpr std::string_view ResourcePath = "Settings/Layers";

    static void Describe(Fields<LayerNames>& fields) { fields.Add("names", &LayerNames::names); }

    std::vector<std::string> names;
};

// Layers by name, as the built-in resource LayerNames::ResourcePath has them.
namespace Layers {

// -1 for an unknown name.
int Find(std::string_view name);
// Names a layer from code, over what the content says.
void SetName(int layer, std::string name);

} // namespace Layers

} // namespace Engine
