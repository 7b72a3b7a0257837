/*
 * Declares the numbers of the effects, the ways to show them, and the table, keyed by an int, that
 * holds their names and icons.
 */
#pragma once

#include "tables/core/Table.h"

namespace Brell {

// The effects of buildings and roles. A bonus is in 1/10000.
enum class PropType {
    // Only the first value is written out and the rest count up from it, so CoinOutputCount is
    // 1011. An entry put in the middle would shift all that follow.
    MachineEfficiency = 1001,
    MachineEfficiencyBouns,
    WorkerNum,
    BagCapacity,
    Damage,
    MoveSpeed,
    LineCount,
    MoneyOutputCount,
    MoneyOutputBouns,
    AllMoneyOutputBouns,
    CoinOutputCount,
    CoinOutputTimeInterval,
    CoinOutputLimit,
    TruckCoinOrderPriceBouns,
    TreeRebornTime,
    TruckCoinOrderPrice,
    DamageBouns,
};

enum class PropShowType { Long = 1, Percent, Float };

// How an effect is named and shown.
struct TDProp : TableRecord {
    Column<int> iD{this, "ID"};
    Column<std::string> propName{this, "PropName"};
    Column<std::string> propIcon{this, "PropIcon"};
    Column<std::string> upgradePropIcon{this, "UpgradePropIcon"};
    Column<int> showType{this, "ShowType"};
};

class TDPropTable : public Table<TDPropTable, TDProp, int> {
public:
    static constexpr std::string_view FileName = "prop";

    TDPropTable() : Table("TDProp", Records::OnFirstLookup) {}
};

} // namespace Brell
