#pragma once

#include "kernel/values/VarType.h"

#include <cstdint>

namespace DruneEngine {

// How the server sends a property or a record column.
enum class OuterVarType : std::uint8_t {
    None = 0,
    Byte = 1,
    Word = 2,
    DWord = 3,
    QWard = 4,
    Float = 5,
    Double = 6,
    String = 7,
    WideStr = 8,
    Object = 9,
    Max = 10,
};

// How one value in a server archive is encoded. UnKnow is the plain, fixed-width form.
enum class NetworkDataType : std::uint8_t {
    UnKnow = 0,
    VarInt1 = 1,
    VarInt2 = 2,
    VarInt3 = 3,
    VarInt4 = 4,
    VarInt5 = 5,
    VarInt6 = 6,
    VarInt7 = 7,
    VarInt8 = 8,
    Empty = 9,
    Valid = 10,
    Max = 11,
};

// The kind of Var that a wire type is read into.
constexpr VarType ToVarType(OuterVarType type)
{
    switch (type) {
    case OuterVarType::Byte:
    case OuterVarType::Word:
    case OuterVarType::DWord: return VarType::Int32;
    case OuterVarType::QWard: return VarType::Int64;
    case OuterVarType::Float: return VarType::Float;
    case OuterVarType::Double: return VarType::Double;
    case OuterVarType::String:
    case OuterVarType::WideStr: return VarType::String;
    case OuterVarType::Object: return VarType::Object;
    default: return VarType::None;
    }
}

} // namespace DruneEngine
