/*
 * Turns a shop product into a reward, whether a finished store purchase arrives as a command or a
 * caller asks GetReward directly. Take picks the currency and amount and makes the good's own
 * changes, such as setting a world flag or spending gems; GetReward then credits the currency,
 * shows the panel, reports the purchase and stamps the purchase record. That record decides
 * first-purchase bonuses and daily doubling, so it is stamped after Take has read it. The state
 * lives on the world object, and daily counts are reset when they are next read, not by a timer.
 */
#include "logic/ShopModule.h"

#include "foundation/text/LongToShortHelper.h"
#include "kernel/IKernel.h"
#include "logic/Currency.h"
#include "logic/DataBaseModule.h"
#include "logic/LogicLinks.h"
#include "logic/Numbers.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDLanguage.h"

namespace Brell {

using namespace DruneEngine;

namespace {

// Each name is used twice: OnInit binds it to a callback and OnWorldCreate attaches it to a world
// property or record. Both must use the same string for the callback to run.
constexpr std::string_view DailyRewardCountHook = "ShopModule:OnReceiveDailyRewardCountPropChanged";
constexpr std::string_view OwningVehiclesHook = "ShopModule:OnIsOwningVehiclesPropChanged";
constexpr std::string_view PurchasedInfoHook = "ShopModule:OnIAPPurchasedInfoRecLastChanged";

// A product of amounts that saturates instead of overflowing.
std::int64_t Times(std::int64_t a, std::int64_t b)
{
    return Numbers::SaturatingMul(a, b);
}

std::int64_t Now()
{
    return KernelExtend::GetClientTimeStamp();
}

// Whether a stored time lies before today; 0 means never, which is not today either.
bool BeforeToday(std::int64_t timestamp)
{
    // The comparison is strict, so a stamp of exactly midnight counts as today.
    return timestamp < KernelExtend::GetClientAtMidnightTimeStamp();
}

// Exchanges paid in gems are not free here; the answer only sets the flag passed to Report.
bool IsFree(IAPType type)
{
    return type == IAPType::FreeGems || type == IAPType::FreeCoins || type == IAPType::FreeCash;
}

} // namespace

std::string_view ShopHelper::GetRewardIdByIAPType(int iapType)
{
    switch (static_cast<IAPType>(iapType)) {
    // The vehicle and the no-ads mode show gems because Take grants gems along with the flag it
    // sets. Keep this mapping in step with the currencies in Take.
    case IAPType::Vehicle:
    case IAPType::RemoveAd:
    case IAPType::BuyGem:
    case IAPType::FreeGems: return Currency::Gems;
    case IAPType::ExchangeCash:
    case IAPType::FreeCash: return Currency::Cash;
    case IAPType::ExchangeCoins:
    case IAPType::FreeCoins: return Currency::Coins;
    default: return {};
    }
}

std::string ShopHelper::GetPackShopName(int groupID)
{
    // Group 3 looks up "UI_ShopPanel_ShopPackTitle_3", so a new group needs a language row with
    // its number.
    return HelperExtend::ToLanguage("UI_ShopPanel_ShopPackTitle_" + std::to_string(groupID));
}

void ShopModule::OnInit()
{
    // May be null: code that uses this pointer tests it first.
    m_DataBaseModule = m_Kernel->GetModule<DataBaseModule>();
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnPurchaseSuccess, {this, &ShopModule::OnPurchaseSuccess});
    m_Kernel->AddEventHook("world", LogicEvent::OnCreate, {this, &ShopModule::OnWorldCreate});
    m_Kernel->RegisterPropHook(DailyRewardCountHook, {this, &ShopModule::OnReceiveDailyRewardCountPropChanged});
    m_Kernel->RegisterPropHook(OwningVehiclesHook, {this, &ShopModule::OnIsOwningVehiclesPropChanged});
    m_Kernel->RegisterRecLateHook(PurchasedInfoHook, {this, &ShopModule::OnIAPPurchasedInfoRecLastChanged});
}

// ---- Purchases

void ShopModule::RequestBuyShopGood(std::string_view productID)
{
    if (IPurchaseStore* store = LogicLinks::Get().purchaseStore)
        store->RequestPurchase(productID);
    else
        Debugger::LogWarningF("[ShopModule:RequestBuyShopGood]there is no purchase store; {0} is not bought.",
                              productID);
}

void ShopModule::OnPurchaseSuccess(ObjectID, ObjectID, const IVarList& args)
{
    GetReward(args.GetString(0));
}

// Not a mere lookup: it may already have set a world flag or spent gems when it returns, so call
// it once per grant and credit the result.
std::optional<ShopModule::Grant> ShopModule::Take(const TDShopGood& good)
{
    const ObjectID world = m_Kernel->GetWorld();
    const std::string& product = good.productID();
    const std::int64_t param = good.rewardParamValue();
    // The first bonus replaces the common one and is not added to it. With a parameter of 100, a
    // first bonus of 50 and a common bonus of 10, the first purchase gives 150 and later ones 110.
    // A first bonus of 0 means the common one applies from the start.
    const auto bonus = [&] {
        return good.firstBouns() != 0 && IsFirstRecharge(product) ? good.firstBouns() : good.commonBonus();
    };
    const auto exchange = [&](std::string_view currency, std::int64_t base) -> std::optional<Grant> {
        // With a base of 500 and a parameter of 3, the first exchange of the day gives 500 * 2 * 3
        // = 3000 and the next 1500. The cost in gems is not doubled.
        const std::int64_t times = good.isDayFirstDouble() && IsDailyFirstExchange(product) ? 2 : 1;
        const std::int64_t amount = Times(Times(base, times), param);
        const std::int64_t cost = Numbers::ToInt64(good.buyCost());
        // Gems are taken only for something: with no income yet the exchange would give nothing.
        if (amount <= 0 || !m_DataBaseModule || m_DataBaseModule->GetCurrencyCount(Currency::Gems) < good.buyCost())
            return std::nullopt;
        // A cost of 0 skips the spending; when the spending is refused, the exchange ends with
        // nothing granted.
        if (cost > 0 && !m_DataBaseModule->UseCurrency(Currency::Gems, cost, "exchange"))
            return std::nullopt;
        return Grant{currency, amount, "exchange"};
    };
    const std::int64_t stageCash = m_Kernel->GetInt64(world, IAPDefine::EACH_STAGE_OUTPUT_CASH);
    // Without the database module the base is 0, so the amount of a coin exchange is 0 and it is
    // turned down.
    const std::int64_t coinBase = m_DataBaseModule ? m_DataBaseModule->GetExchangeCoinBaseValue() : 0;

    switch (static_cast<IAPType>(good.iAPType())) {
    case IAPType::Vehicle:
        m_Kernel->SetInt(world, IAPDefine::IS_OWNING_VEHICLES, 1);
        return Grant{Currency::Gems, param, "iap"};
    case IAPType::RemoveAd:
        m_Kernel->SetInt(world, IAPDefine::IS_NO_ADS_MODE, 1);
        return Grant{Currency::Gems, param, "iap"};
    case IAPType::AdTicket: return Grant{Currency::AdTicket, param + bonus(), "iap"};
    case IAPType::BuyGem: return Grant{Currency::Gems, param + bonus(), "iap"};
    case IAPType::ExchangeCash: return exchange(Currency::Cash, stageCash);
    case IAPType::ExchangeCoins: return exchange(Currency::Coins, coinBase);
    case IAPType::FreeGems: return Grant{Currency::Gems, param, "exchange"};
    case IAPType::FreeCoins: return Grant{Currency::Coins, Times(coinBase, param), "exchange"};
    case IAPType::FreeCash: return Grant{Currency::Cash, Times(stageCash, param), "exchange"};
    }
    // Reached by a kind that no case names; GetReward then returns false without crediting or
    // recording anything.
    return std::nullopt;
}

bool ShopModule::GetReward(std::string_view productID)
{
    const TDShopGood* good = TDShopGoodTable::GetData(productID);
    if (!good)
        return false;
    const std::optional<Grant> grant = Take(*good);
    if (!grant)
        return false;
    if (m_DataBaseModule)
        m_DataBaseModule->AddCurrency(grant->currency, grant->amount, grant->source);
    SendShowShopItemRewardPanelCommand(productID, grant->currency, grant->amount);
    Report(productID, IsFree(static_cast<IAPType>(good->iAPType())));
    // Must follow Take: a stamp of now would make the product look already bought today, and both
    // the first bonus and the daily doubling would be lost.
    UpdateLastPurchasTimestamp(productID);
    return true;
}

void ShopModule::Report(std::string_view productID, bool isFree)
{
    IAnalytics* analytics = LogicLinks::Get().analytics;
    if (!analytics)
        return;
    // The currency is already credited at this point. An exception that escaped would skip the
    // stamping of the purchase record, and the product would still count as not bought.
    try {
        analytics->ReportPurchase(productID, isFree);
    } catch (const std::exception& error) {
        Debugger::LogErrorF("[ShopModule:GetReward]purchase reward evt error: {0}", error.what());
    }
}

void ShopModule::SendShowShopItemRewardPanelCommand(std::string_view productID, std::string_view currencyID,
                                                    std::int64_t amount)
{
    if (!TDShopGoodTable::GetData(productID))
        return;
    if (IGameUI* ui = LogicLinks::Get().ui)
        ui->ShowGetItem(HelperExtend::ToLanguage("MSG_BuySuccess_GetTips"), currencyID, amount);
}

// ---- The purchase record

std::int64_t ShopModule::GetLastPurchasTimestamp(std::string_view productID) const
{
    int todayCount = 0;
    return GetLastPurchasTimestamp(productID, todayCount);
}

// A count from an earlier day is reported as 0 but left in the record; the next purchase
// overwrites it.
std::int64_t ShopModule::GetLastPurchasTimestamp(std::string_view productID, int& todayCount) const
{
    todayCount = 0;
    const RecordPtr record = m_Kernel->FindRecord(m_Kernel->GetWorld(), IAPDefine::IAP_PURCHASED_INFO_REC);
    const int row = record ? record->FindString(IAPDefine::ProductID, productID) : -1;
    if (row < 0)
        return 0;
    const std::int64_t last = record->GetInt64(row, IAPDefine::LastPurchasTimestemp);
    if (!BeforeToday(last))
        todayCount = record->GetInt(row, IAPDefine::TodayBuyCount);
    return last;
}

bool ShopModule::IsDailyFirstExchange(std::string_view productID) const
{
    // A product without a row yields 0, which lies before today, so its first exchange ever also
    // counts as the first of the day.
    return BeforeToday(GetLastPurchasTimestamp(productID));
}

void ShopModule::UpdateLastPurchasTimestamp(std::string_view productID)
{
    const ObjectID world = m_Kernel->GetWorld();
    if (productID.empty() || !m_Kernel->Exists(world))
        return;
    // The types follow the order of the column enum: product, time, count. The row added below
    // must keep that order too.
    const auto& types = IAPDefine::IAP_PURCHASED_INFO_REC_TYPE;
    const RecordPtr record =
        m_Kernel->AddRecord(world, IAPDefine::IAP_PURCHASED_INFO_REC, {types.begin(), types.end()});
    if (!record)
        return;
    const std::int64_t now = Now();
    bool matched = false;
    for (int row = 0; row < record->rowCount(); ++row) {
        if (record->GetString(row, IAPDefine::ProductID) != productID)
            continue;
        // Judged from the old stamp, so it has to be read before the new one is written. A count
        // of 2 from earlier today becomes 3; the same count from yesterday becomes 1.
        const bool today = !BeforeToday(record->GetInt64(row, IAPDefine::LastPurchasTimestemp));
        record->SetInt(row, IAPDefine::TodayBuyCount, today ? record->GetInt(row, IAPDefine::TodayBuyCount) + 1 : 1);
        record->SetInt64(row, IAPDefine::LastPurchasTimestemp, now);
        matched = true;
    }
    if (!matched)
        record->AddRow(VarList{productID, now, 1});
}

// ---- The no-ads mode

bool ShopModule::IsPurchasedVehicle() const
{
    return m_Kernel->GetInt(m_Kernel->GetWorld(), IAPDefine::IS_OWNING_VEHICLES) > 0;
}

bool ShopModule::IsPurchasedRemoveAd() const
{
    return m_Kernel->GetInt(m_Kernel->GetWorld(), IAPDefine::IS_NO_ADS_MODE) > 0;
}

// Reading can write: the first read after midnight sets yesterday's count to 0. A missing table
// constant gives a maximum of 0, which makes CanRemoveAd false.
void ShopModule::GetRemoveAdCountInfo(int& current, int& maximum)
{
    const ObjectID world = m_Kernel->GetWorld();
    const std::int64_t last = m_Kernel->GetInt64(world, IAPDefine::LAST_REMOVE_AD_TIMESTAMP);
    if (last != 0 && BeforeToday(last))
        m_Kernel->SetInt(world, IAPDefine::DAILY_REMOVE_AD_COUNT, 0);
    current = m_Kernel->GetInt(world, IAPDefine::DAILY_REMOVE_AD_COUNT);
    maximum = TDConstTable::QueryInt(ConstType::DailyCancelAd, 0);
}

bool ShopModule::CanRemoveAd()
{
    int current = 0;
    int maximum = 0;
    GetRemoveAdCountInfo(current, maximum);
    return IsPurchasedRemoveAd() && current < maximum;
}

// Call CanRemoveAd first. It checks the limit, which this method does not, and clears a count left
// from an earlier day; otherwise the new stamp would make yesterday's 3 pass as today's and turn
// it into 4.
void ShopModule::UseRemoveAdCount()
{
    const ObjectID world = m_Kernel->GetWorld();
    m_Kernel->SetInt64(world, IAPDefine::LAST_REMOVE_AD_TIMESTAMP, Now());
    m_Kernel->SetInt(world, IAPDefine::DAILY_REMOVE_AD_COUNT,
                     m_Kernel->GetInt(world, IAPDefine::DAILY_REMOVE_AD_COUNT) + 1);
}

int ShopModule::GetDailyRemoveAdReceiveCount()
{
    const ObjectID world = m_Kernel->GetWorld();
    const std::int64_t last = m_Kernel->GetInt64(world, IAPDefine::RECEIVE_DAILY_REWARD_TIMESTAMP);
    if (last != 0 && BeforeToday(last))
        m_Kernel->SetInt(world, IAPDefine::RECEIVE_DAILY_REWARD_COUNT, 0);
    return m_Kernel->GetInt(world, IAPDefine::RECEIVE_DAILY_REWARD_COUNT);
}

void ShopModule::GetDailyRemoveAdReward()
{
    if (!IsPurchasedRemoveAd())
        return;
    // Read through the getter, not from the property, so that yesterday's collection is cleared
    // before the test.
    const int collected = GetDailyRemoveAdReceiveCount();
    if (collected != 0)
        return;
    const TDShopGood* good = TDShopGoodTable::GetData(TDConstTable::QueryString(ConstType::VIPProductID, "vip"));
    if (!good)
        return;
    const ObjectID world = m_Kernel->GetWorld();
    if (m_DataBaseModule)
        m_DataBaseModule->AddCurrency(Currency::Gems, good->dayReward(), "vip_daily_reward");
    m_Kernel->SetInt(world, IAPDefine::RECEIVE_DAILY_REWARD_COUNT, collected + 1);
    // Ties the count to today: the getter keeps it until midnight and sets it to 0 on the first
    // read after.
    m_Kernel->SetInt64(world, IAPDefine::RECEIVE_DAILY_REWARD_TIMESTAMP, Now());
    if (IShopScreens* screens = LogicLinks::Get().shopScreens)
        screens->ShowReward(good->goodIcon(), "+" + LongToShortHelper::Long2ShortStr(good->dayReward(), false));
}

// ---- Hooks

void ShopModule::OnWorldCreate(ObjectID self, ObjectID, const IVarList&)
{
    m_Kernel->AddPropHook(self, IAPDefine::RECEIVE_DAILY_REWARD_COUNT, DailyRewardCountHook);
    m_Kernel->AddPropHook(self, IAPDefine::IS_OWNING_VEHICLES, OwningVehiclesHook);
    m_Kernel->AddRecLateHook(self, IAPDefine::IAP_PURCHASED_INFO_REC, PurchasedInfoHook);
}

void ShopModule::OnReceiveDailyRewardCountPropChanged(ObjectID, std::string_view, const Var&)
{
    // Carries no value, so a listener that needs the count has to read it itself.
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnReceiveDailyRewardCountPropChanged);
}

void ShopModule::OnIsOwningVehiclesPropChanged(ObjectID self, std::string_view prop, const Var& old)
{
    // True only on the step from not owned to owned: 0 to 1 gives true, while 1 to 0 gives false.
    // The command goes out either way, so listeners must check the flag.
    const bool acquired = m_Kernel->GetInt(self, prop) > 0 && old.intValue() <= 0;
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnIsOwningVehiclesPropChanged, VarList{acquired});
}

void ShopModule::OnIAPPurchasedInfoRecLastChanged(ObjectID, std::string_view)
{
    KernelExtend::CommandDynamic(*m_Kernel, CommandID::OnIAPPurchasedInfoRecLastChanged);
}

} // namespace Brell
