#pragma once

#include <cstdint>
#include <string>

namespace DruneEngine {

// The kind of a Var. The numbers are stored in saves and sent to the server: never change them.
enum class VarType : std::uint8_t {
    None = 0,
    Bool = 1,
    Int32 = 2,
    Int64 = 3,
    Float = 4,
    Double = 5,
    String = 6,
    WideStr = 7, // Only ever declared, by a column or a save; no Var has this kind.
    Object = 8,
    UserData = 9,
    Binary = 10,
    Max = 11,
};

// The kind's name, or its number when it has none.
std::string ToString(VarType type);

} // namespace DruneEngine
