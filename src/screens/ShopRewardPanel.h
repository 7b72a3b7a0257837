#pragma once

#include "foundation/ItemGroup.h"
#include "logic/LogicLinks.h"
#include "screens/ScreenDeclarations.h"

#include <span>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
}

namespace Brell {

// The popup that shows what the player has just received from the shop: one cell per reward, an icon over its amount
// with a spinning light and twinkling stars behind. Fades in, and out again on its close button.
class ShopRewardPanel final : public AbstractPanel {
public:
    struct ShowData {
        std::string imageName;
        std::string value;
    };

    static void Describe(Engine::Fields<ShopRewardPanel>& fields);

    // Opens the popup, or reaches the open one, and shows one reward per pair of texts: a sprite name, then the text
    // under it. An odd last text is ignored.
    static void ShowReward(std::span<const std::string> args);
    // One reward per group: the item's icon over "+" and the amount in the short form.
    static void ShowReward(std::span<const ItemGroup> itemList);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;
    void OnClose() override;

    void Refresh();
    void PlayOpen();

    const std::vector<ShowData>& items() const { return m_ItemList; }

private:
    static void Show(std::vector<ShowData> items);
    void OnCloseEvent();

    Base::Handle<Engine::CanvasGroup> m_Root;
    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Node> m_ItemRoot;
    Base::Handle<Engine::Node> m_ItemTemplate;
    std::vector<ShowData> m_ItemList;
};

// The reward popup as the shop's rules reach it.
class ShopRewardScreens final : public IShopScreens {
public:
    void ShowReward(std::string_view icon, std::string_view amountText) override;
};

} // namespace Brell
