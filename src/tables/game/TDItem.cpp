/*
 * Looks up an item's icon and translated name, returning copies so that callers need no record.
 */
#include "tables/game/TDItem.h"

#include "tables/game/TDLanguage.h"

namespace Brell {

std::string TDItemTable::GetItemIcon(std::string_view itemID)
{
    const TDItem* item = GetData(itemID);
    return item ? item->icon() : std::string();
}

std::string TDItemTable::GetItemName(std::string_view itemID)
{
    const TDItem* item = GetData(itemID);
    return item ? HelperExtend::ToLanguage(item->name()) : std::string();
}

} // namespace Brell
