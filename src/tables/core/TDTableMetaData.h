#pragma once

#include "tables/core/TableHelper.h"

#include <functional>

namespace Brell {

using DTableOnPreParse = std::function<void()>;
using DTableOnParse = std::function<void(TableBytes fileData, const std::string& filePath)>;
using DTableOnPostParse = std::function<void()>;

// A table as the loader sees it. Only the middle step runs on the worker thread.
struct TDTableMetaData {
    DTableOnPreParse onPreParse;
    DTableOnParse onParse;
    DTableOnPostParse onPostParse;
    // The file's base name.
    std::string tableName;
};

} // namespace Brell
