#pragma once

#include "screens/ScreenDeclarations.h"
#include "tables/game/TDShopGood.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brell {

class ShopModule;

// The currency packs of the shop: one titled section per shop group (gems, coins, cash), each with one PackShopCell
// per good of the group. A section's "SpecialRoot" holds the cells, its first child being their template.
class PackShopCtrl final : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<PackShopCtrl>& fields);

    void RefreshAll();
    // Gives the cell its good: the id at `index` of `dataList`, none for an index outside it.
    static void RefreshShopCell(Engine::Node& root, int index, const std::vector<std::string>& dataList);

protected:
    void OnStart() override { RefreshAll(); }

private:
    void RefreshSection(Engine::Node& section, int index) const;

    Base::Handle<Engine::Node> m_PackShopRoot;
    Base::Handle<Engine::Node> m_PackShopCell;
    // The sections, top to bottom.
    const std::vector<ShopGroupEnum> m_GroupList{ShopGroupEnum::Gems, ShopGroupEnum::Coins, ShopGroupEnum::Cashs};
};

// One good of a currency section: a pack bought from the store, an exchange of gems, or a free daily reward that is
// claimed once without an ad and then a few times a day by ad, with a cooldown between claims. A cell without a good
// ignores commands and taps.
class PackShopCell final : public DruneBehaviour {
public:
    enum class FreeBtnState : std::int32_t { Received = 0, Free = 1, CD = 2, Finish = 3 };

    static constexpr std::string_view RefreshFreeTimer = "PackShopCell::OnRefreshFreeTimer";

    static void Describe(Engine::Fields<PackShopCell>& fields);

    // An unknown product hides the cell.
    void SetInfo(std::string_view productId);
    void RefreshAll();

    const TDShopGood* goodData() const { return m_GoodData; }
    FreeBtnState GetFreeBtnState() const;
    // The amount the good gives now.
    std::int64_t GetRewardData() const;
    // The currency the price is paid in: gems for the exchanges, empty for goods bought from the store or free.
    std::string_view GetCostConfigId() const;
    // A free good, claimed by ad after the first claim of the day.
    bool IsNeedShowAdsGood() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    struct FreeLimits {
        int maxCount = 0;
        // Seconds between two claims.
        int cdInterval = 0;
    };

    bool TryGetModules();
    void OnRecordChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void RefreshGoodBasicInfo();
    void RefreshCostData();
    void RefreshCostRoot();
    void RefreshFreeRoot();
    void RereshExtraData();
    FreeLimits GetAdcDesInfo() const;
    void AddFreeCdTimer();
    void OnRefreshFreeeTimer(float deltaTime);
    void OnFreeBtnEvent();
    void OnReceivedBtnEvent();
    void OnPurchaseBtnEvent();

    Base::Handle<Engine::Image> m_Bg;
    Base::Handle<Engine::Image> m_RewardIcon;
    Base::Handle<Engine::Label> m_RewardText;
    Base::Handle<Engine::Image> m_Icon;
    Base::Handle<Engine::Button> m_FreeBtn;
    Base::Handle<Engine::Node> m_FreeCDRoot;
    Base::Handle<Engine::Label> m_FreeCDTips;
    Base::Handle<Engine::Button> m_ReceivedBtn;
    Base::Handle<Engine::Node> m_FreeMaxTips;
    Base::Handle<Engine::Button> m_PurchaseBtn;
    Base::Handle<Engine::Label> m_PurchaseBtnTxt;
    Base::Handle<Engine::Image> m_PurchseCostIcon;
    Base::Handle<Engine::Label> m_PurchaseCostValue;
    Base::Handle<Engine::Node> m_ExtraRoot;
    Base::Handle<Engine::Label> m_ExtraTips;
    Base::Handle<Engine::Node> m_ExtraRewardRoot;
    Base::Handle<Engine::Label> m_ExtraRewardTips;

    const TDShopGood* m_GoodData = nullptr;
    ShopModule* m_ShopModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
};

// The no-ads privilege: bought once, it gives gems at once and a daily claim of gems, and skips a number of ads a day.
class PrivilegeShopCell final : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<PrivilegeShopCell>& fields);

    void RefreshBtnState();
    void RefreshRewardUI();
    void RefreshAll();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRefreshCommand(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnReceiveBtnEvent();
    void OnPurchaseBtnEvent();

    Base::Handle<Engine::Button> m_PurchaseBtn;
    Base::Handle<Engine::Label> m_PurchaseBtnTxt;
    Base::Handle<Engine::Button> m_ReceiveBtn;
    Base::Handle<Engine::Node> m_ReceivedTips;
    Base::Handle<Engine::Image> m_ImmieditGotIcon;
    Base::Handle<Engine::Label> m_ImmieditGotValue;
    Base::Handle<Engine::Image> m_DailyGotIcon;
    Base::Handle<Engine::Label> m_DailyGotValue;
    Base::Handle<Engine::Label> m_SkipAdsTxt;

    ShopModule* m_ShopModule = nullptr;
    const TDShopGood* m_GoodData = nullptr;
};

// The vehicle pack, hidden for good once the vehicle is owned.
class SpecialShopCell final : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<SpecialShopCell>& fields);

    void RefreshAll();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRefreshCommand(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnBuyBtnEvent();

    Base::Handle<Engine::Button> m_BuyBtn;
    Base::Handle<Engine::Label> m_BuyCostTxt;
    Base::Handle<Engine::Image> m_RewardIcon;
    Base::Handle<Engine::Label> m_RewardTxt;

    ShopModule* m_ShopModule = nullptr;
    const TDShopGood* m_GoodData = nullptr;
};

} // namespace Brell
