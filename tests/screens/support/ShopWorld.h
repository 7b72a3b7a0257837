#pragma once

#include "foundation/UIID.h"
#include "foundation/values/Arg.h"
#include "logic/LogicLinks.h"
#include "screens/RewardAds.h"
#include "screens/ShopRewardPanel.h"
#include "screens/support/ScreensWorld.h"
#include "tables/format/FieldData.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {
class ILogicModule;
}

namespace Testing {

// The shop's fixture: the real shop and currency modules, small templates of the shop and of its reward popup, and a
// clock at noon. The shop's goods are those of the test; a section's cells lie in a row, 220 units apart. Purchases
// from the store and rewarded ads are recorded; the test delivers them.
class ShopWorld : public ScreensWorld {
public:
    // The cash of one output stage, which cash goods multiply.
    static constexpr std::int64_t StageCash = 100;
    // The content is this much taller than the view.
    static constexpr float ScrollRange = 700;
    // Where the currency sections start in the content.
    static constexpr float CurrencyTop = 300;

protected:
    ShopWorld();
    ~ShopWorld() override;

    // Columns: product, kind, group, price, reward, daily gems, first bonus, common bonus, first of a day doubles.
    static void LoadGoods(const std::vector<std::vector<Brell::FieldData>>& rows);
    static void OpenShop(Brell::Args args = {});
    static bool IsOpen(Brell::UIID id);
    // The node at `path` under the open panel; a missing one fails the test and gives the panel's root.
    static Engine::Node& NodeIn(Brell::UIID id, std::string_view path);
    static Engine::Node& Node(std::string_view path) { return NodeIn(Brell::UIID::ShopPanel, path); }
    static bool Shown(std::string_view path);
    static std::string Text(std::string_view path);
    static float ScrollPosition();
    // The shown goods of the first currency section that has goods, in their order.
    static Engine::Node& Good(int index);
    static Engine::Node& GoodPart(int index, std::string_view path);
    static std::string GoodText(int index, std::string_view path);
    static bool GoodShown(int index, std::string_view path);

    static std::int64_t Gems();
    static void GiveGems(std::int64_t amount);
    static bool Toasted();
    // Moves the wall clock on, and runs a second of frames.
    static void Wait(std::chrono::seconds seconds);

    struct Store final : Brell::IPurchaseStore {
        void RequestPurchase(std::string_view productID) override { requests.emplace_back(productID); }
        std::vector<std::string> requests;
    };

    Store m_Store;
    Brell::ShopRewardScreens m_RewardScreens;
    std::vector<Brell::RewardAds::Granted> m_Granted;
    std::unique_ptr<DruneEngine::ILogicModule> m_Bridge;
};

} // namespace Testing
