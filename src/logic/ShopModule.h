#pragma once

#include "kernel/modules/TLogicModule.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarList.h"
#include "kernel/values/VarType.h"
#include "tables/game/TDShopGood.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Brell {

class DataBaseModule;

struct IAPDefine {
    // On the world: one row per product ever bought or claimed.
    static constexpr std::string_view IAP_PURCHASED_INFO_REC = "iap_purchased_info_rec";
    static constexpr std::array IAP_PURCHASED_INFO_REC_TYPE{DruneEngine::VarType::String, DruneEngine::VarType::Int64,
                                                            DruneEngine::VarType::Int32};
    enum IAP_PURCHASED_INFO_REC_COL { ProductID, LastPurchasTimestemp, TodayBuyCount };

    // World properties, all saved; times are client ms, 0 for never.
    static constexpr std::string_view IS_OWNING_VEHICLES = "IsOwningVehicles";
    static constexpr std::string_view IS_NO_ADS_MODE = "IsNoAdsMode";
    static constexpr std::string_view DAILY_REMOVE_AD_COUNT = "DailyRemoveAdCount";
    static constexpr std::string_view LAST_REMOVE_AD_TIMESTAMP = "LastRemoveAdTimestamp";
    static constexpr std::string_view RECEIVE_DAILY_REWARD_COUNT = "ReceiveDailyRewardCount";
    static constexpr std::string_view RECEIVE_DAILY_REWARD_TIMESTAMP = "ReceiveDailyRewardTimestamp";
    // Int64: the cash of one output stage of all buildings, kept by the income module.
    static constexpr std::string_view EACH_STAGE_OUTPUT_CASH = "EachStageOutputCash";
};

// Lookups for the shop screens.
namespace ShopHelper {
// The currency that a kind of good shows; empty for ad tickets and unknown kinds.
std::string_view GetRewardIdByIAPType(int iapType);
std::string GetPackShopName(int groupID);
} // namespace ShopHelper

// Grants the goods of the shop: packs from the purchase store (the vehicle, the no-ads mode, ad tickets, gems),
// exchanges of gems for cash or coins, and free cash, coins and gems. It keeps per product when it was last bought or
// claimed and how often that day, and runs the daily benefits of the no-ads mode. "Today" begins at local midnight.
class ShopModule final : public DruneEngine::TLogicModule<ShopModule> {
public:
    // Hands a pack to the purchase store, which delivers it later through OnPurchaseSuccess.
    void RequestBuyShopGood(std::string_view productID);
    // Grants the good's reward; false when nothing was granted.
    bool GetReward(std::string_view productID);
    bool GetExchangeReward(std::string_view productID) { return GetReward(productID); }

    bool IsPurchasedVehicle() const;
    bool IsPurchasedRemoveAd() const;

    // Ads that the no-ads mode skips, up to DailyCancelAd a day.
    void GetRemoveAdCountInfo(int& current, int& maximum);
    bool CanRemoveAd();
    void UseRemoveAdCount();
    // The no-ads mode's daily gems: collected today, and collecting them.
    int GetDailyRemoveAdReceiveCount();
    void GetDailyRemoveAdReward();

    // 0 for a product never bought or claimed.
    std::int64_t GetLastPurchasTimestamp(std::string_view productID) const;
    // With the count of today, 0 when the last time was before today.
    std::int64_t GetLastPurchasTimestamp(std::string_view productID, int& todayCount) const;
    bool IsFirstRecharge(std::string_view productID) const { return GetLastPurchasTimestamp(productID) <= 0; }
    bool IsDailyFirstExchange(std::string_view productID) const;
    void UpdateLastPurchasTimestamp(std::string_view productID);

    void SendShowShopItemRewardPanelCommand(std::string_view productID, std::string_view currencyID,
                                            std::int64_t amount);

protected:
    void OnInit() override;

private:
    struct Grant {
        std::string_view currency;
        std::int64_t amount = 0;
        std::string_view source;
    };

    // What the good gives, with its effects on the world; nothing when it gives nothing.
    std::optional<Grant> Take(const TDShopGood& good);
    void Report(std::string_view productID, bool isFree);

    void OnWorldCreate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnPurchaseSuccess(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnReceiveDailyRewardCountPropChanged(DruneEngine::ObjectID self, std::string_view prop,
                                              const DruneEngine::Var& old);
    void OnIsOwningVehiclesPropChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnIAPPurchasedInfoRecLastChanged(DruneEngine::ObjectID self, std::string_view record);

    DataBaseModule* m_DataBaseModule = nullptr;
};

} // namespace Brell
