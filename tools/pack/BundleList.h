#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Data.h"

// The bundle list, "res/bundlelist.dat": one object graph in the binary format MS-NRBF, whose root is a
// Brell.AssetBundleList {bundleList} of Brell.AssetBundleInfo {name, assetList, depends, size}.
namespace Pack {

// The code library that the stream names as the home of both classes; the game's reader expects this name.
inline constexpr std::string_view BundleListLibrary = "Brell";

struct BundleInfo {
    std::string name;
    // Null is written for a missing list, which the reader accepts as well as an empty one.
    std::optional<std::vector<std::string>> assetList;
    std::optional<std::vector<std::string>> depends;
    std::int32_t size = 0;
};

// The same list gives the same bytes.
Engine::Bytes WriteBundleList(const std::vector<BundleInfo>& bundles);

} // namespace Pack
