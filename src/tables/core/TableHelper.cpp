/*
 * Turns a table's name into its path, and its bytes or its file into a reader.
 */
#include "tables/core/TableHelper.h"

#include "base/Statics.h"
#include "kernel/log/Debugger.h"
#include "tables/format/DataStreamReaderXCData.h"
#include "tables/format/DataStreamReaderXCFile.h"

#include <atomic>

namespace Brell::TableHelper {
namespace {

// Never destroyed, since the loader's worker may test it while the statics are reset; the reset clears it.
constinit std::atomic_flag s_HasLoggedReader;

} // namespace

std::string GetTableFilePath(std::string_view fileName)
{
    // "Item" becomes "config/Item.xc", while "lang/en.xc" stays as it is.
    const bool isPath = fileName.find('/') != std::string_view::npos;
    return isPath ? std::string(fileName) : Base::Format("config/{0}.xc", fileName);
}

std::unique_ptr<IDataStreamReader> CreateDataStreamReader(TableBytes fileData, const std::string& filePath)
{
    // test_and_set returns the old value, so one caller logs, even if two threads arrive together,
    // until a reset clears the flag.
    if (!s_HasLoggedReader.test_and_set()) {
        Base::OnReset([] { s_HasLoggedReader.clear(); });
        const std::string_view reader = fileData ? "DataStreamReaderXCData" : "DataStreamReaderXCFile";
        DruneEngine::Debugger::LogDebugF("CreateDataStreamReader {0} {1}", reader, filePath);
    }
    // An empty vector still counts as bytes; it is the missing optional that selects the file.
    if (fileData)
        return std::make_unique<DataStreamReaderXCData>(std::move(*fileData));
    return std::make_unique<DataStreamReaderXCFile>(filePath);
}

} // namespace Brell::TableHelper
