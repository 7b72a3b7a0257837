/*
 * Draws and sells the shop's goods: sections of currency packs, the no-ads privilege and the
 * vehicle. A pack cell is handed its product id by its section and can be reused for another,
 * while the other two look up the first good of their kind when they start. Taps pass the request
 * to the shop module or to a rewarded ad, and the cells listen for the purchase record command to
 * redraw from the module's state. That listening lasts from enable to disable, so the refresh on
 * setup has to draw the full state by itself.
 */
#include "screens/ShopCells.h"

#include "base/Log.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/HelperExtend.h"
#include "foundation/text/LongToShortHelper.h"
#include "foundation/values/ParamReader.h"
#include "kernel/IKernel.h"
#include "logic/Currency.h"
#include "logic/DataBaseModule.h"
#include "logic/Numbers.h"
#include "logic/ShopModule.h"
#include "screens/RewardAds.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDShopGood.h"
#include "ui/FloatMessage.h"
#include "ui/UIHelper.h"

namespace Brell {

namespace {

using DruneEngine::ObjectID;

// The countdown shows whole seconds; at two ticks a second no value stays on screen much longer
// than it should.
constexpr float FreeTimerSeconds = 0.5f;
constexpr std::string_view FreeShopAdTag = "FreeShopPurchase";
// Below this many milliseconds past the end of a cooldown the free parts are drawn again.
constexpr std::int64_t CooldownSlackMs = 999;

std::string ShortAmount(std::int64_t amount)
{
    return LongToShortHelper::Long2ShortStr(amount, true, "", LongToShortHelper::ShortType::ShortLine);
}

// Every amount shows its icon: the ad tickets too, which the shop's reward kinds leave out.
std::string RewardIcon(IAPType type)
{
    const std::string_view currency = type == IAPType::AdTicket
                                          ? std::string_view(Currency::AdTicket)
                                          : ShopHelper::GetRewardIdByIAPType(static_cast<int>(type));
    return currency.empty() ? std::string() : TDItemTable::GetItemIcon(currency);
}

// The first good of a kind, or null.
const TDShopGood* FirstGoodOf(IAPType type)
{
    // A kind without an id list and one with an empty list both give null, on which the calling
    // cells hide themselves.
    const std::vector<std::string>* const ids = TDShopGoodTable::GetIdListByIAP(type);
    return ids && !ids->empty() ? TDShopGoodTable::GetData(ids->front(), false) : nullptr;
}

ShopModule* FetchShop(const DruneBehaviour& owner)
{
    DruneEngine::IKernel* const k = owner.kernel();
    return k ? k->GetModule<ShopModule>() : nullptr;
}

// Showing also makes the button tappable again. The pack cell's handlers turn that off on a tap,
// so a refresh through here is what unlocks the button.
void SetButton(const Base::Handle<Engine::Button>& button, bool shown)
{
    Helper::SafeSetActive(button, shown);
    if (button)
        button->SetInteractable(shown);
}

void SetText(const Base::Handle<Engine::Label>& label, std::string text)
{
    if (label)
        label->SetText(std::move(text));
}

} // namespace

// The currency sections

void PackShopCtrl::Describe(Engine::Fields<PackShopCtrl>& fields)
{
    fields.Add("m_PackShopRoot", &PackShopCtrl::m_PackShopRoot).Add("m_PackShopCell", &PackShopCtrl::m_PackShopCell);
}

// Makes one section per entry of m_GroupList. The lambda uses this object directly, so it is meant
// to run within the call.
void PackShopCtrl::RefreshAll()
{
    UIHelper::RefreshCell(m_PackShopRoot.get(), m_PackShopCell.get(), static_cast<int>(m_GroupList.size()),
                          [this](Engine::Node& section, int index) { RefreshSection(section, index); });
}

void PackShopCtrl::RefreshSection(Engine::Node& section, int index) const
{
    // The entry's number serves as the group id for both the goods table and the title.
    const int group = static_cast<int>(m_GroupList[static_cast<std::size_t>(index)]);
    const std::vector<std::string>* const ids = TDShopGoodTable::GetIdListByGroupId(group);
    // A group without goods returns before the title is set, so its section keeps its previous
    // look.
    if (!ids)
        return;
    if (auto* const title = UIHelper::Find<Engine::Label>(&section, "Title/TitleTxt"))
        title->SetText(ShopHelper::GetPackShopName(group));
    // A copy: setting a cell up may reload the table.
    const std::vector<std::string> products = *ids;
    UIHelper::RefreshCell(section.Find("SpecialRoot"), static_cast<int>(products.size()),
                          [&products](Engine::Node& cell, int i) { RefreshShopCell(cell, i, products); });
}

// An index outside the list is passed on as an empty id, which SetInfo answers by hiding the cell.
// A node without the cell component is left as it is.
void PackShopCtrl::RefreshShopCell(Engine::Node& root, int index, const std::vector<std::string>& dataList)
{
    auto* const cell = root.GetComponent<PackShopCell>();
    if (!cell)
        return;
    const bool inList = index >= 0 && static_cast<std::size_t>(index) < dataList.size();
    cell->SetInfo(inList ? std::string_view(dataList[static_cast<std::size_t>(index)]) : std::string_view());
}

// A currency good

void PackShopCell::Describe(Engine::Fields<PackShopCell>& fields)
{
    fields.Add("m_Bg", &PackShopCell::m_Bg)
        .Add("m_RewardIcon", &PackShopCell::m_RewardIcon)
        .Add("m_RewardText", &PackShopCell::m_RewardText)
        .Add("m_Icon", &PackShopCell::m_Icon)
        .Add("m_FreeBtn", &PackShopCell::m_FreeBtn)
        .Add("m_FreeCDRoot", &PackShopCell::m_FreeCDRoot)
        .Add("m_FreeCDTips", &PackShopCell::m_FreeCDTips)
        .Add("m_ReceivedBtn", &PackShopCell::m_ReceivedBtn)
        .Add("m_FreeMaxTips", &PackShopCell::m_FreeMaxTips)
        .Add("m_PurchaseBtn", &PackShopCell::m_PurchaseBtn)
        .Add("m_PurchaseBtnTxt", &PackShopCell::m_PurchaseBtnTxt)
        .Add("m_PurchseCostIcon", &PackShopCell::m_PurchseCostIcon)
        .Add("m_PurchaseCostValue", &PackShopCell::m_PurchaseCostValue)
        .Add("m_ExtraRoot", &PackShopCell::m_ExtraRoot)
        .Add("m_ExtraTips", &PackShopCell::m_ExtraTips)
        .Add("m_ExtraRewardRoot", &PackShopCell::m_ExtraRewardRoot)
        .Add("m_ExtraRewardTips", &PackShopCell::m_ExtraRewardTips);
}

void PackShopCell::OnCreate()
{
    if (m_FreeBtn)
        m_FreeBtn->onClick().Add({this, &PackShopCell::OnFreeBtnEvent});
    if (m_PurchaseBtn)
        m_PurchaseBtn->onClick().Add({this, &PackShopCell::OnPurchaseBtnEvent});
    if (m_ReceivedBtn)
        m_ReceivedBtn->onClick().Add({this, &PackShopCell::OnReceivedBtnEvent});
}

void PackShopCell::OnEnable()
{
    AddDynamicCommand(CommandID::OnIAPPurchasedInfoRecLastChanged, {this, &PackShopCell::OnRecordChanged});
}

void PackShopCell::OnDisable()
{
    ClearDynamicCommand();
}

// Passes the engine's time to the timers each frame; the cooldown text set up by AddFreeCdTimer
// runs on it.
void PackShopCell::OnLateUpdate()
{
    UpdateTimer(static_cast<float>(Engine::Time::time()));
}

// Looks the modules up on first need and keeps them. If either is missing, both are asked for
// again at the next call, so a cell filled too early recovers at a later refresh.
bool PackShopCell::TryGetModules()
{
    if (m_ShopModule && m_DataBaseModule)
        return true;
    DruneEngine::IKernel* const k = kernel();
    if (!k)
        return false;
    m_ShopModule = k->GetModule<ShopModule>();
    m_DataBaseModule = k->GetModule<DataBaseModule>();
    return m_ShopModule && m_DataBaseModule;
}

// Gives the cell its good, possibly in place of another. An empty or unknown id hides the cell.
void PackShopCell::SetInfo(std::string_view productId)
{
    const TDShopGood* const good = productId.empty() ? nullptr : TDShopGoodTable::GetData(productId, false);
    if (!good) {
        Base::Log::Error("[PackShopCell:SetInfo]no shop good {}", std::string(productId));
        // Forgetting the good comes before hiding: the handlers and the timer method test this
        // pointer and do nothing once it is null. The old countdown must stop too, or it would run
        // on for a good no longer shown.
        m_GoodData = nullptr;
        ClearTimer();
        node().SetActive(false);
        return;
    }
    node().SetActive(true);
    m_GoodData = good;
    // The result can be ignored, since RefreshAll tries again and draws nothing without the
    // modules.
    TryGetModules();
    RefreshAll();
}

void PackShopCell::OnRecordChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshAll();
}

// The guard serves the three methods below as well. They use m_GoodData, and the last one
// m_ShopModule, without checks of their own, so they must be called from behind it.
void PackShopCell::RefreshAll()
{
    if (!m_GoodData || !TryGetModules())
        return;
    RefreshGoodBasicInfo();
    RefreshCostData();
    RereshExtraData();
}

// For cash and coins the table value is a multiplier, for the other kinds it is the amount itself.
// With a stage output of 1500 and a value of 20, a cash good gives 30000, while a gem good with 20
// gives 20. The products saturate instead of overflowing, and a missing kernel or module makes
// them 0.
std::int64_t PackShopCell::GetRewardData() const
{
    if (!m_GoodData)
        return 0;
    const std::int64_t param = m_GoodData->rewardParamValue();
    switch (static_cast<IAPType>(m_GoodData->iAPType())) {
    case IAPType::ExchangeCash:
    case IAPType::FreeCash: {
        DruneEngine::IKernel* const k = kernel();
        const std::int64_t stage = k ? k->GetInt64(k->GetWorld(), IAPDefine::EACH_STAGE_OUTPUT_CASH) : 0;
        return Numbers::SaturatingMul(stage, param);
    }
    case IAPType::ExchangeCoins:
    case IAPType::FreeCoins:
        return Numbers::SaturatingMul(m_DataBaseModule ? m_DataBaseModule->GetExchangeCoinBaseValue() : 0, param);
    default: return param;
    }
}

void PackShopCell::RefreshGoodBasicInfo()
{
    const TDShopGood& good = *m_GoodData;
    SetSprite(m_Bg.get(), good.goodBg());
    SetSprite(m_RewardIcon.get(), RewardIcon(static_cast<IAPType>(good.iAPType())));
    SetText(m_RewardText, ShortAmount(GetRewardData()));
    SetSprite(m_Icon.get(), good.goodIcon());
}

// Splits the goods into free ones, claimed by hand or by ad, and paid ones. The free kinds listed
// here also stand in IsNeedShowAdsGood and GetAdcDesInfo, so a new free kind has to be added in
// all three.
void PackShopCell::RefreshCostData()
{
    switch (static_cast<IAPType>(m_GoodData->iAPType())) {
    case IAPType::FreeGems:
    case IAPType::FreeCoins:
    case IAPType::FreeCash:
        Helper::SafeSetActive(m_FreeCDRoot, true);
        SetButton(m_FreeBtn, true);
        Helper::SafeSetActive(m_FreeMaxTips, true);
        SetButton(m_ReceivedBtn, true);
        Helper::SafeSetActive(m_PurchaseBtn, false);
        // Narrows the four parts switched on above to the one that fits the current state.
        RefreshFreeRoot();
        return;
    default:
        SetButton(m_PurchaseBtn, true);
        Helper::SafeSetActive(m_FreeCDRoot, false);
        Helper::SafeSetActive(m_FreeBtn, false);
        Helper::SafeSetActive(m_FreeMaxTips, false);
        Helper::SafeSetActive(m_ReceivedBtn, false);
        RefreshCostRoot();
        return;
    }
}

// The two exchange kinds are paid in gems. An empty id means a good bought for money, and
// RefreshCostRoot takes it as the sign to write the price with a dollar sign.
std::string_view PackShopCell::GetCostConfigId() const
{
    if (!m_GoodData)
        return {};
    switch (static_cast<IAPType>(m_GoodData->iAPType())) {
    case IAPType::ExchangeCash:
    case IAPType::ExchangeCoins: return Currency::Gems;
    default: return {};
    }
}

bool PackShopCell::IsNeedShowAdsGood() const
{
    if (!m_GoodData)
        return false;
    switch (static_cast<IAPType>(m_GoodData->iAPType())) {
    case IAPType::FreeGems:
    case IAPType::FreeCoins:
    case IAPType::FreeCash: return true;
    default: return false;
    }
}

// The button has two looks that exclude each other: a plain caption such as "$5" for a money
// price, or the currency's icon with "5" beside it.
void PackShopCell::RefreshCostRoot()
{
    const std::string_view costItem = GetCostConfigId();
    Helper::SafeSetActive(m_PurchaseBtnTxt, costItem.empty());
    Helper::SafeSetActive(m_PurchaseCostValue, !costItem.empty());
    Helper::SafeSetActive(m_PurchseCostIcon, !costItem.empty());
    if (costItem.empty()) {
        SetText(m_PurchaseBtnTxt, HelperExtend::SafeFormat("${0}", m_GoodData->buyCost()));
        return;
    }
    SetText(m_PurchaseCostValue, HelperExtend::SafeFormat("{0}", m_GoodData->buyCost()));
    SetSprite(m_PurchseCostIcon.get(), TDItemTable::GetItemIcon(costItem));
}

PackShopCell::FreeLimits PackShopCell::GetAdcDesInfo() const
{
    ConstType constant{};
    // Without a good the vehicle kind is used as a kind that has no limits, which leads to the
    // default branch. That branch returns the default limits without reading the table.
    switch (m_GoodData ? static_cast<IAPType>(m_GoodData->iAPType()) : IAPType::Vehicle) {
    case IAPType::FreeGems: constant = ConstType::DailyFreeGems; break;
    case IAPType::FreeCoins: constant = ConstType::DailyFreeCoins; break;
    case IAPType::FreeCash: constant = ConstType::DailyFreeCash; break;
    default: return {};
    }
    // The reward amount, the claims by ad a day, the seconds between claims.
    ParamReader reader(TDConstTable::QueryString(constant, "20;3;300"));
    // The first field is read only to move past it. From "20;3;300" the two reads below then take
    // 3 as the count and 300 as the interval, so their order must not change.
    reader.ReadToken();
    FreeLimits limits;
    limits.maxCount = reader.ReadInt();
    limits.cdInterval = reader.ReadInt();
    return limits;
}

// Works out which of the four parts a free good shows. With 3 ad claims a day, a count of 0 gives
// Received, the claim without an ad; counts 1 to 3 give CD or Free; a count of 4 gives Finish.
// Without a good or the module it is Finish, which offers nothing to tap.
PackShopCell::FreeBtnState PackShopCell::GetFreeBtnState() const
{
    if (!m_GoodData || !m_ShopModule)
        return FreeBtnState::Finish;
    int todayCount = 0;
    // One call supplies both the time of the last claim, in milliseconds, and today's count
    // through the second argument.
    const std::int64_t last = m_ShopModule->GetLastPurchasTimestamp(m_GoodData->productID(), todayCount);
    if (todayCount <= 0)
        return FreeBtnState::Received;
    const FreeLimits limits = GetAdcDesInfo();
    // One claim is taken off because the day's first needs no ad. At a count of 3 two ads are used
    // and a third is allowed; at 4 all three are gone.
    if (todayCount - 1 >= limits.maxCount)
        return FreeBtnState::Finish;
    // Widened to 64 bits before the multiplication, as seconds times 1000 can exceed an int. A
    // last claim at 1000000 with 300 seconds ends at 1300000: 1299999 is still CD, 1300000 is
    // Free. A last time of 0 means no claim to wait for.
    const std::int64_t end = last + static_cast<std::int64_t>(limits.cdInterval) * 1000;
    return last != 0 && KernelExtend::GetClientTimeStamp() < end ? FreeBtnState::CD : FreeBtnState::Free;
}

// Each state matches exactly one of the four parts, so one is shown and three are hidden. The
// timer lives only during a cooldown; leaving that state by any way clears it.
void PackShopCell::RefreshFreeRoot()
{
    const FreeBtnState state = GetFreeBtnState();
    SetButton(m_ReceivedBtn, state == FreeBtnState::Received);
    Helper::SafeSetActive(m_FreeCDRoot, state == FreeBtnState::CD);
    SetButton(m_FreeBtn, state == FreeBtnState::Free);
    Helper::SafeSetActive(m_FreeMaxTips, state == FreeBtnState::Finish);
    if (state == FreeBtnState::CD)
        AddFreeCdTimer();
    else
        ClearTimer();
}

void PackShopCell::AddFreeCdTimer()
{
    // Refreshes can come repeatedly during one cooldown, so the running timer is replaced and not
    // joined by a second.
    if (FindTimer(RefreshFreeTimer))
        RemoveTimer(RefreshFreeTimer);
    // Writes the text at once; otherwise the previous one would stay until the first tick, half a
    // second later.
    OnRefreshFreeeTimer(0);
    AddTimer(RefreshFreeTimer, {this, &PackShopCell::OnRefreshFreeeTimer}, FreeTimerSeconds);
}

// Computes the remaining time anew from the last claim on each tick and does not count down, so
// late or missed ticks add no error. With 125400 ms left it shows "02:05".
void PackShopCell::OnRefreshFreeeTimer(float)
{
    if (!m_GoodData || !m_ShopModule)
        return;
    const std::int64_t last = m_ShopModule->GetLastPurchasTimestamp(m_GoodData->productID());
    const std::int64_t remaining =
        last + static_cast<std::int64_t>(GetAdcDesInfo().cdInterval) * 1000 - KernelExtend::GetClientTimeStamp();
    // Up to 999 ms past the end the division still cuts to 0 and the text stays "00:00"; from
    // -1000 on it would show -1. RefreshFreeRoot then finds the cooldown over, shows the next
    // state and clears this timer.
    if (remaining < -CooldownSlackMs) {
        RefreshFreeRoot();
        return;
    }
    const std::int64_t minutes = remaining / 60000;
    SetText(m_FreeCDTips, HelperExtend::SafeFormat("{0:00}:{1:00}", minutes, remaining / 1000 - minutes * 60));
}

// Shows at most one bonus: the first purchase bonus goes before the daily doubling, and the common
// bonus appears only when neither applies.
void PackShopCell::RereshExtraData()
{
    const TDShopGood& good = *m_GoodData;
    const std::int64_t reward = GetRewardData();
    const std::int64_t firstBonus = m_ShopModule->IsFirstRecharge(good.productID()) ? good.firstBouns() : 0;
    // The daily doubling adds the reward once more: a reward of 100 gives 100 extra and the badge
    // "x2".
    const std::int64_t dayDouble =
        good.isDayFirstDouble() && m_ShopModule->IsDailyFirstExchange(good.productID()) ? reward : 0;
    const std::int64_t extra = firstBonus != 0 ? firstBonus : dayDouble;
    const std::int64_t commonBonus = good.commonBonus();
    // The multiplier badge belongs to the first two bonuses only. A common bonus alone shows just
    // its "+" amount.
    Helper::SafeSetActive(m_ExtraRoot, firstBonus != 0 || dayDouble != 0);
    // A whole-number ratio: a bonus of half the reward still reads "x1".
    const std::int64_t ratio = reward != 0 ? Numbers::SaturatingAdd(reward, extra) / reward : 0;
    // With a reward of 200 and a first bonus of 400 this reads "x3". A reward of 0 gives a ratio
    // of 0, which avoids dividing by it.
    SetText(m_ExtraTips, HelperExtend::SafeFormat("x{0:0.#}", ratio));
    Helper::SafeSetActive(m_ExtraRewardRoot, firstBonus != 0 || dayDouble != 0 || commonBonus != 0);
    // The choice follows the same priority as extra above. With no bonus at all the text becomes a
    // plus and zero, but its root is hidden by then.
    const std::int64_t shown = firstBonus != 0 ? firstBonus : dayDouble != 0 ? dayDouble : commonBonus;
    SetText(m_ExtraRewardTips, "+" + ShortAmount(shown));
}

void PackShopCell::OnFreeBtnEvent()
{
    if (!m_GoodData || !TryGetModules())
        return;
    // Locked before the ad starts, so a second tap cannot ask for another one. RefreshFreeRoot
    // unlocks the button when it next finds the state Free.
    if (m_FreeBtn)
        m_FreeBtn->SetInteractable(false);
    // The grant may come inside the call or after the shop has closed: it goes to the module, never to this cell.
    ShopModule* const shop = m_ShopModule;
    const std::string product = m_GoodData->productID();
    RewardAds::Play(FreeShopAdTag, [shop, product](bool) { shop->GetExchangeReward(product); });
}

// Takes the day's claim that needs no ad.
void PackShopCell::OnReceivedBtnEvent()
{
    if (!m_GoodData || !TryGetModules())
        return;
    if (m_ReceivedBtn)
        m_ReceivedBtn->SetInteractable(false);
    // The state is worked out again at the tap, since the button may have been drawn before the
    // count changed. Otherwise the same module call could grant a claim that is meant to need an
    // ad.
    if (GetFreeBtnState() == FreeBtnState::Received)
        m_ShopModule->GetExchangeReward(m_GoodData->productID());
}

// An exchange for gems is settled within the call, and its result decides whether the failure
// message appears. For the other kinds the purchase is only requested here, and the cell learns of
// it through the record command.
void PackShopCell::OnPurchaseBtnEvent()
{
    if (!m_GoodData || !TryGetModules())
        return;
    // Stays locked until a refresh shows the button again through SetButton, so one tap sends one
    // request.
    if (m_PurchaseBtn)
        m_PurchaseBtn->SetInteractable(false);
    const std::string product = m_GoodData->productID();
    switch (static_cast<IAPType>(m_GoodData->iAPType())) {
    case IAPType::ExchangeCash:
    case IAPType::ExchangeCoins:
        if (!m_ShopModule->GetExchangeReward(product))
            FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("MSG_ShopPanel_PurchaseDefeated"));
        return;
    default: m_ShopModule->RequestBuyShopGood(product); return;
    }
}

// The no-ads privilege

void PrivilegeShopCell::Describe(Engine::Fields<PrivilegeShopCell>& fields)
{
    fields.Add("m_PurchaseBtn", &PrivilegeShopCell::m_PurchaseBtn)
        .Add("m_PurchaseBtnTxt", &PrivilegeShopCell::m_PurchaseBtnTxt)
        .Add("m_ReceiveBtn", &PrivilegeShopCell::m_ReceiveBtn)
        .Add("m_ReceivedTips", &PrivilegeShopCell::m_ReceivedTips)
        .Add("m_ImmieditGotIcon", &PrivilegeShopCell::m_ImmieditGotIcon)
        .Add("m_ImmieditGotValue", &PrivilegeShopCell::m_ImmieditGotValue)
        .Add("m_DailyGotIcon", &PrivilegeShopCell::m_DailyGotIcon)
        .Add("m_DailyGotValue", &PrivilegeShopCell::m_DailyGotValue)
        .Add("m_SkipAdsTxt", &PrivilegeShopCell::m_SkipAdsTxt);
}

// Fetches the module once. It is null without a kernel, and the methods that need it then return
// without drawing or buying.
void PrivilegeShopCell::OnCreate()
{
    m_ShopModule = FetchShop(*this);
    if (m_PurchaseBtn)
        m_PurchaseBtn->onClick().Add({this, &PrivilegeShopCell::OnPurchaseBtnEvent});
    if (m_ReceiveBtn)
        m_ReceiveBtn->onClick().Add({this, &PrivilegeShopCell::OnReceiveBtnEvent});
}

// The good is looked up only here, so a command that arrives earlier finds it null and draws
// nothing. If the table has no such good, the whole cell is hidden.
void PrivilegeShopCell::OnStart()
{
    m_GoodData = FirstGoodOf(IAPType::RemoveAd);
    if (!m_GoodData) {
        node().SetActive(false);
        return;
    }
    RefreshBtnState();
    RefreshRewardUI();
}

// Both the purchase and a daily claim change which button shows, so both commands lead to the same
// redraw. The reward amounts come from the table and need no redraw.
void PrivilegeShopCell::OnEnable()
{
    AddDynamicCommand(CommandID::OnReceiveDailyRewardCountPropChanged, {this, &PrivilegeShopCell::OnRefreshCommand});
    AddDynamicCommand(CommandID::OnIAPPurchasedInfoRecLastChanged, {this, &PrivilegeShopCell::OnRefreshCommand});
}

void PrivilegeShopCell::OnDisable()
{
    ClearDynamicCommand();
}

void PrivilegeShopCell::OnRefreshCommand(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshBtnState();
}

// Shows one of three parts: buy while not owned, receive when owned with no claim today, and the
// received note after a claim.
void PrivilegeShopCell::RefreshBtnState()
{
    if (!m_GoodData || !m_ShopModule)
        return;
    const bool owned = m_ShopModule->IsPurchasedRemoveAd();
    const int claimed = m_ShopModule->GetDailyRemoveAdReceiveCount();
    Helper::SafeSetActive(m_PurchaseBtn, !owned);
    Helper::SafeSetActive(m_ReceiveBtn, owned && claimed <= 0);
    Helper::SafeSetActive(m_ReceivedTips, owned && claimed > 0);
    // An owner sees how many ads were skipped out of the limit, both taken from the module. Others
    // see the daily number from the constants table, or 50 if it is not set there.
    if (owned) {
        int skipped = 0;
        int limit = 0;
        m_ShopModule->GetRemoveAdCountInfo(skipped, limit);
        SetText(m_SkipAdsTxt, HelperExtend::ToLanguageF("UI_ShopPanel_SkipedAdsTips", skipped, limit));
    } else {
        SetText(m_SkipAdsTxt, HelperExtend::ToLanguageF("UI_ShopPanel_SkipAdsTips",
                                                        TDConstTable::QueryInt(ConstType::DailyCancelAd, 50)));
    }
}

// Both rewards are of the same currency and share an icon. The first amount is the one for the
// purchase, the second the one for each day.
void PrivilegeShopCell::RefreshRewardUI()
{
    if (!m_GoodData)
        return;
    const std::string icon = RewardIcon(IAPType::RemoveAd);
    SetSprite(m_ImmieditGotIcon.get(), icon);
    SetSprite(m_DailyGotIcon.get(), icon);
    SetText(m_ImmieditGotValue, ShortAmount(m_GoodData->rewardParamValue()));
    SetText(m_DailyGotValue, ShortAmount(m_GoodData->dayReward()));
    SetText(m_PurchaseBtnTxt, HelperExtend::SafeFormat("${0}", m_GoodData->buyCost()));
}

void PrivilegeShopCell::RefreshAll()
{
    RefreshBtnState();
    RefreshRewardUI();
}

// Changes nothing on the cell itself: the received note appears when the count command runs
// RefreshBtnState.
void PrivilegeShopCell::OnReceiveBtnEvent()
{
    if (m_GoodData && m_ShopModule)
        m_ShopModule->GetDailyRemoveAdReward();
}

void PrivilegeShopCell::OnPurchaseBtnEvent()
{
    if (m_GoodData && m_ShopModule)
        m_ShopModule->RequestBuyShopGood(m_GoodData->productID());
}

// The vehicle

void SpecialShopCell::Describe(Engine::Fields<SpecialShopCell>& fields)
{
    fields.Add("m_BuyBtn", &SpecialShopCell::m_BuyBtn)
        .Add("m_BuyCostTxt", &SpecialShopCell::m_BuyCostTxt)
        .Add("m_RewardIcon", &SpecialShopCell::m_RewardIcon)
        .Add("m_RewardTxt", &SpecialShopCell::m_RewardTxt);
}

void SpecialShopCell::OnCreate()
{
    m_ShopModule = FetchShop(*this);
    if (m_BuyBtn)
        m_BuyBtn->onClick().Add({this, &SpecialShopCell::OnBuyBtnEvent});
}

// Hides the cell when the table has no vehicle good; otherwise RefreshAll decides whether it
// shows.
void SpecialShopCell::OnStart()
{
    m_GoodData = FirstGoodOf(IAPType::Vehicle);
    if (!m_GoodData) {
        node().SetActive(false);
        return;
    }
    RefreshAll();
}

void SpecialShopCell::OnEnable()
{
    AddDynamicCommand(CommandID::OnIAPPurchasedInfoRecLastChanged, {this, &SpecialShopCell::OnRefreshCommand});
}

void SpecialShopCell::OnDisable()
{
    ClearDynamicCommand();
}

void SpecialShopCell::OnRefreshCommand(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshAll();
}

// Draws the offer, or hides the whole cell once the vehicle is owned. The purchase record command
// leads here, so a completed purchase removes the offer without a step of its own.
void SpecialShopCell::RefreshAll()
{
    if (!m_GoodData || !m_ShopModule)
        return;
    if (m_ShopModule->IsPurchasedVehicle()) {
        node().SetActive(false);
        return;
    }
    // Switched on again here, so that a cell hidden by an earlier refresh returns if the module no
    // longer reports the vehicle as owned.
    node().SetActive(true);
    SetSprite(m_RewardIcon.get(), RewardIcon(IAPType::Vehicle));
    SetText(m_RewardTxt, ShortAmount(m_GoodData->rewardParamValue()));
    SetText(m_BuyCostTxt, HelperExtend::ToLanguageF("UI_ShopPanel_SpecialBuyBtnTxt", m_GoodData->buyCost()));
}

// Only sends the request; the cell stays up until the module reports the vehicle as purchased.
void SpecialShopCell::OnBuyBtnEvent()
{
    if (m_GoodData && m_ShopModule)
        m_ShopModule->RequestBuyShopGood(m_GoodData->productID());
}

} // namespace Brell
