#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"

// Built-in resources: assets that load at once by path ("Fonts/Default"), with no bundle to open first. They lie in one
// bundle of the package, each under its path.
namespace Engine::Resources {

// That bundle, relative to Paths::streamingFolder().
inline constexpr std::string_view BundleName = "builtin";

// Ignores case, and also finds a resource by the last part of its path. Silently null when there is none.
std::shared_ptr<Asset> Load(std::string_view path);

template <class T>
std::shared_ptr<T> Load(std::string_view path)
{
    return std::dynamic_pointer_cast<T>(Load(path));
}

// Puts an asset under `path` until the statics are reset, over what the package has. For tests and tools.
void Provide(std::string_view path, std::shared_ptr<Asset> asset);

} // namespace Engine::Resources
