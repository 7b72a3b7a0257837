#pragma once

#include "kernel/modules/TLogicModule.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarList.h"
#include "kernel/values/VarType.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Brell {

class BuildingModule;
class ITruckPrice;

struct DataBaseDefine {
    // On the world: one row per currency, in the order each was first written.
    static constexpr std::string_view CURRENCY_REC = "Currency_Rec";
    static constexpr std::array CURRENCY_REC_TYPE{DruneEngine::VarType::String, DruneEngine::VarType::Int64};
    enum CURRENCY_REC_COL { ItemID, Count };

    // Ads played in this run, on the world; not saved.
    static constexpr std::string_view PLAY_AD_COUNT = "PlayAdCount";
};

// The one place where balances are read and changed. Each balance is a row of the world's currency record, so it is
// saved with the world, and every change is broadcast as OnCurrencyChanged. A source label names the cause of a change;
// it is accepted and not kept.
class DataBaseModule final : public DruneEngine::TLogicModule<DataBaseModule> {
public:
    // Balances. Reads give 0 for what does not exist; writes give false without a world object or with an empty id.

    std::int64_t GetCurrencyCount(std::string_view currencyID) const;
    // A negative value is stored as 0. Broadcasts also when the value stays the same.
    bool SetCurrency(std::string_view currencyID, std::int64_t value);
    // False for an amount of 0 or less. The sum saturates.
    bool AddCurrency(std::string_view currencyID, std::int64_t amount, std::string_view source);
    // False for an amount of 0 or less or one above the balance; spending the whole balance succeeds.
    bool UseCurrency(std::string_view currencyID, std::int64_t amount, std::string_view source);

    // Selling carried items for coins.

    // 0, with an error, for an item without a row.
    std::int32_t GetRecyclePrice(std::string_view itemID, std::int32_t count) const;
    void RecycleItem(std::string_view itemID, std::int32_t count);

    // One truck order's price times the activated parking spaces, at least one.
    std::int64_t GetExchangeCoinBaseValue() const;

    void AddPlayAdCount();

protected:
    void OnInit() override;

private:
    void OnSaveLoaded(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);

    BuildingModule* m_BuildingModule = nullptr;
    ITruckPrice* m_TruckModule = nullptr;
};

} // namespace Brell
