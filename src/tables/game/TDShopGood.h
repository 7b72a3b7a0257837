#pragma once

#include "tables/core/Indexes.h"
#include "tables/core/Table.h"

namespace Brell {

// The kinds of shop goods.
enum class IAPType {
    Vehicle = 1,
    RemoveAd,
    AdTicket,
    BuyGem,
    ExchangeCash = 6,
    ExchangeCoins,
    FreeGems,
    FreeCoins,
    FreeCash
};

// The sections of the shop.
enum class ShopGroupEnum { Special = 1, Gems, Coins, Cashs };

// A pack, an exchange or a free daily reward of the shop.
class TDShopGood : public TableRecord {
public:
    Column<std::string> productID{this, "ProductID"};
    Column<int> iAPType{this, "IAPType"};
    Column<int> groupId{this, "GroupId"};
    Column<std::string> goodBg{this, "GoodBg"};
    Column<std::string> goodIcon{this, "GoodIcon"};
    Column<float> buyCost{this, "BuyCost"};
    Column<int> rewardParam{this, "RewardParam"};
    Column<int> dayReward{this, "DayReward"};
    Column<int> firstBouns{this, "FirstBouns"};
    Column<int> commonBonus{this, "CommonBonus"};
    Column<bool> isDayFirstDouble{this, "IsDayFirstDouble"};

    // The reward number, which the free kinds take from the constant table.
    int rewardParamValue() const;
};

class TDShopGoodTable : public Table<TDShopGoodTable, TDShopGood, std::string_view> {
public:
    static constexpr std::string_view FileName = "shop_good";

    TDShopGoodTable() : Table("TDShopGood", Records::OnFirstLookup) {}

    // Product ids, in file order. Null for a section or kind without goods.
    static const std::vector<std::string>& idList() { return self().m_IDList; }
    static const std::vector<std::string>* GetIdListByGroupId(int groupId);
    static const std::vector<std::string>* GetIdListByIAP(IAPType type);

private:
    void ClearExtend() override;
    void CompleteRowHead(std::string_view key, IDataStreamReader& row) override;

    std::vector<std::string> m_IDList;
    ListIndex<std::string> m_GroupId_IdListMap;
    ListIndex<std::string> m_IAP_ProduceListMap;
};

} // namespace Brell
