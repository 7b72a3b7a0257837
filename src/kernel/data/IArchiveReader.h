#pragma once

#include "kernel/data/OuterVarType.h"
#include "kernel/values/Var.h"

#include <cstdint>
#include <memory>

namespace DruneEngine {

// Reads the body of a server message, little-endian. Each read returns false when the data has run out.
class IArchiveReader {
public:
    virtual ~IArchiveReader() = default;

    virtual bool ReadInt8(std::int8_t& value) = 0;
    virtual bool ReadInt16(std::int16_t& value) = 0;
    virtual bool ReadInt32(std::int32_t& value) = 0;
    virtual bool ReadFloat(float& value) = 0;

    // Gives a value of kind ToVarType(type). A string goes into `strings` when that is given and has room.
    virtual bool ReadVar(OuterVarType type, const std::shared_ptr<StringContainer>& strings, Var& value,
                         NetworkDataType dataType) = 0;
};

} // namespace DruneEngine
