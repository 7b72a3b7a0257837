#pragma once

#include "foundation/values/Parsing.h"
#include "tables/format/IDataStreamReader.h"

#include <memory>
#include <optional>

namespace Brell {

// A table file's bytes; nothing when the file was not found.
using TableBytes = std::optional<std::vector<std::uint8_t>>;

namespace TableHelper {

// "config/<name>.xc", unless the name holds a slash and so is a path already.
std::string GetTableFilePath(std::string_view fileName);
// Reads the bytes when there are any, else the file. Throws when the table is missing or damaged.
std::unique_ptr<IDataStreamReader> CreateDataStreamReader(TableBytes fileData, const std::string& filePath);

using Helper::ToBool;
using Helper::ToFloat;
using Helper::ToInt;
using Helper::ToInt64;
using Helper::ToVector2;
using Helper::ToVector3;

} // namespace TableHelper
} // namespace Brell
