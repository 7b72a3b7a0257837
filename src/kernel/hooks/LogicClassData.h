#pragma once

#include <string>

namespace DruneEngine {

// Describes one logic class. Hooks attached to a class also run for every class below it.
struct LogicClassData {
    std::string name;
    std::string parent; // empty for a root class
};

} // namespace DruneEngine
