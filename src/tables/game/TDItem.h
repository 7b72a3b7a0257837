/*
 * Describes the items, keyed by their text id, with records built on first lookup.
 */
#pragma once

#include "tables/core/Table.h"

namespace Brell {

// A currency or a wood product.
struct TDItem : TableRecord {
    Column<std::string> configID{this, "ConfigID"};
    // Passed through the language lookup by GetItemName; use that for text on screen.
    Column<std::string> name{this, "Name"};
    Column<std::string> icon{this, "Icon"};
    Column<std::string> prefabName{this, "PrefabName"};
    Column<std::string> needTools{this, "NeedTools"};
    Column<bool> isShip{this, "IsShip"};
    Column<int> price{this, "Price"};
    Column<int> recyclePrice{this, "RecyclePrice"};
};

class TDItemTable : public Table<TDItemTable, TDItem, std::string_view> {
public:
    static constexpr std::string_view FileName = "item";

    TDItemTable() : Table("TDItem", Records::OnFirstLookup) {}

    // Empty for an unknown item.
    static std::string GetItemIcon(std::string_view itemID);
    // Needs the language table as well, since the column is translated at each call.
    static std::string GetItemName(std::string_view itemID);
};

} // namespace Brell
