#pragma once

#include "engine/core/Data.h"
#include "tables/core/TDTableMetaData.h"
#include "ui/support/UIWorld.h"

#include <map>
#include <string>
#include <string_view>

namespace Testing {

// The game's content, packed as the build packs it: the files of the package by their names in it. Packed once a run;
// a fault of the content fails the test that first asks.
const std::map<std::string, Engine::Bytes>& PackedContent();

// The UI world on the packed game: its package, its built-in UI root and its bundles.
class PackedUIWorld : public UIWorld {
protected:
    PackedUIWorld();

    // Reads a table of the package, such as "config/item.xc", as the loader does.
    static void LoadPackedTable(const Brell::TDTableMetaData& table, std::string_view path);
    // The language table of that prefix ("de"; empty for English).
    static void LoadLanguage(std::string_view prefix);
};

} // namespace Testing
