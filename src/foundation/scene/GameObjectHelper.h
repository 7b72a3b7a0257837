#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace Engine {
class Node;
}

namespace Brell::GameObjectHelper {

// The node at a path such as "[Tools]/Timer" below `root`. Without a root, the first name is looked for among all
// active nodes. With `build`, missing nodes are made; `dontDestroy` keeps a newly made first one across scene loads.
Engine::Node* FindGameObject(Engine::Node* root, std::string_view path, bool build, bool dontDestroy);
// The same for the names from `index` on.
Engine::Node* FindGameObject(Engine::Node* root, std::span<const std::string_view> subPath, std::size_t index,
                             bool build, bool dontDestroy);

} // namespace Brell::GameObjectHelper
