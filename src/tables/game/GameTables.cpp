/*
 * Lists the game's tables once, as a tuple of types, and derives both the load list and the column
 * schemes from it. ForEachTable hands each type to a generic lambda, so the two results have the
 * same order and length. A table added to the tuple shows up in both.
 */
#include "tables/game/GameTables.h"

#include "tables/game/TDAdConfig.h"
#include "tables/game/TDAdPlacement.h"
#include "tables/game/TDAppConfig.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRemoteConfig.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/game/TDShopGood.h"
#include "tables/game/TDTask.h"

#include <tuple>

namespace Brell {
namespace {

// In load order.
using Tables =
    std::tuple<TDLanguageTable, TDConstTable, TDRoleTable, TDItemTable, TDBuildingTable, TDBuildingUpgradeTable,
               TDShopGoodTable, TDRoleUpgradeTable, TDRoleSpecialEffectTable, TDPropTable, TDAdConfigTable,
               TDAdPlacementTable, TDAppConfigTable, TDRemoteConfigTable, TDBuildingPubTable, TDTaskTable>;

// Each call gets a null pointer whose type alone matters; it must not be dereferenced. The fold
// over the comma operator runs the calls from left to right, which keeps the tuple's order.
template <class Each>
void ForEachTable(Each each)
{
    [&]<std::size_t... Index>(std::index_sequence<Index...>)
    {
        (each(static_cast<std::tuple_element_t<Index, Tables>*>(nullptr)), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Tables>>());
}

} // namespace

std::vector<TDTableMetaData> GameTables(std::string_view languagePrefix)
{
    std::vector<TDTableMetaData> tables;
    ForEachTable([&]<class Table>(Table*) {
        // Only the language table takes the prefix, and the choice is made at compile time because
        // its call differs from the others'.
        if constexpr (std::is_same_v<Table, TDLanguageTable>)
            tables.push_back(TDLanguageTable::GetMetaData(languagePrefix));
        else
            tables.push_back(Table::metaData());
    });
    return tables;
}

std::vector<TableScheme> GameTableSchemes()
{
    std::vector<TableScheme> schemes;
    ForEachTable([&]<class Table>(Table*) { schemes.push_back({Table::FileName, Table::columns()}); });
    return schemes;
}

} // namespace Brell
