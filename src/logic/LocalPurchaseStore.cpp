#include "logic/LocalPurchaseStore.h"

#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDLanguage.h"

namespace Brell {

using namespace DruneEngine;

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
        productID);
    ui->ShowConfirm(
        title, text,
        [product = std::string(productID)] {
            if (IKernel* kernel = GameWorld::gameKernel())
                KernelExtend::CommandDynamic(*kernel, CommandID::OnPurchaseSuccess, VarList{product});
        },
        [product = std::string(productID)] {
            Debugger::LogInfo(Base::Format("[LocalPurchaseStore:RequestPurchase]{0} was not taken.", product));
        });
}

} // namespace Brell
