/*
 * Answers a purchase request with a confirm box and, if the player accepts, broadcasts
 * OnPurchaseSuccess with the product id. The name in the box comes from the shop good's row and,
 * for currencies, from the item table, with the bare product id as the fallback.
 */
#include "logic/LocalPurchaseStore.h"

#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/Currency.h"
#include "logic/ShopModule.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDShopGood.h"

namespace Brell {

using namespace DruneEngine;

namespace {

// The product as the shop shows it: the motorbike, the no-ads mode, or a currency with its amount. A product the shop
// does not sell keeps its id.
std::string ProductName(std::string_view productID)
{
    const TDShopGood* good = TDShopGoodTable::GetData(productID, false);
    if (!good)
        return std::string(productID);
    // These two types have fixed titles and no amount; the others are treated as currencies below.
    switch (static_cast<IAPType>(good->iAPType())) {
    case IAPType::Vehicle: return HelperExtend::ToLanguage("UI_ShopPanel_VehicleTitle");
    case IAPType::RemoveAd: return HelperExtend::ToLanguage("UI_MainPanel_NoAds");
    default: break;
    }
    // AdTicket gets its currency id here, and other types ask ShopHelper. An empty id or a missing
    // item row ends in the product id.
    const std::string_view currency = good->iAPType() == static_cast<int>(IAPType::AdTicket)
                                          ? std::string_view(Currency::AdTicket)
                                          : ShopHelper::GetRewardIdByIAPType(good->iAPType());
    const TDItem* item = currency.empty() ? nullptr : TDItemTable::GetData(currency, false);
    if (!item)
        return std::string(productID);
    // An item named "Coins" with a reward value of 500 reads "Coins x500".
    return HelperExtend::SafeFormat("{0} x{1}", HelperExtend::ToLanguage(item->name()), good->rewardParamValue());
}

} // namespace

void LocalPurchaseStore::RequestPurchase(std::string_view productID)
{
    IGameUI* ui = LogicLinks::Get().ui;
    if (!ui) {
        Debugger::LogWarningF("[LocalPurchaseStore:RequestPurchase]no screen to confirm {0} on; nothing is delivered.",
                              productID);
        return;
    }
    const std::string title = TDLanguageTable::GetOrDefault("MSG_LocalStore_Title", "Test store");
    const std::string text = HelperExtend::SafeFormat(
        TDLanguageTable::GetOrDefault("MSG_LocalStore_Confirm",
                                      "This is a test store: no money is charged. Take \"{0}\" for free?"),
        ProductName(productID));
    // Both actions run after this method has returned, so each keeps its own string copy; the view
    // could dangle by then.
    ui->ShowConfirm(
        title, text,
        [product = std::string(productID)] {
            // The kernel is looked up at the moment of confirming; if it is null then, nothing is
            // broadcast.
            if (IKernel* kernel = GameWorld::gameKernel())
                KernelExtend::CommandDynamic(*kernel, CommandID::OnPurchaseSuccess, VarList{product});
        },
        [product = std::string(productID)] {
            Debugger::LogInfo(Base::Format("[LocalPurchaseStore:RequestPurchase]{0} was not taken.", product));
        });
}

} // namespace Brell
