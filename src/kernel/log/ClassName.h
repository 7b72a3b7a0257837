#pragma once

#include <string>
#include <typeindex>

namespace DruneEngine {

// A class's name as the source spells it, with its namespaces: for log lines and dumps.
std::string ClassName(std::type_index type);

} // namespace DruneEngine
