/*
 * Gives the name of a value kind for display.
 */
#include "kernel/values/VarType.h"

#include <array>

namespace DruneEngine {

std::string ToString(VarType type)
{
    // Indexed by the enumerator's number, so the order must match VarType. A number past the end,
    // such as 12, gives "12".
    static constexpr std::array names = {"None",   "Bool",    "Int32",  "Int64",    "Float",  "Double",
                                         "String", "WideStr", "Object", "UserData", "Binary", "Max"};
    const auto number = static_cast<std::size_t>(type);
    return number < names.size() ? names[number] : std::to_string(number);
}

} // namespace DruneEngine
