#pragma once

#include "engine/tween/Tween.h"
#include "screens/ScreenDeclarations.h"

namespace Engine {
class RectTransform;
class ScrollRect;
} // namespace Engine

namespace Brell {

class ShopModule;

// The shop: one scrolling page with the special goods (the vehicle and the no-ads privilege) and the currency packs,
// two tabs that scroll to them, and the currency bar. The goods are cells placed in the template (see ShopCells.h).
// Opened without arguments, or with the normalized scroll position to show. While it exists, the shop's rules show
// their rewards through the reward popup.
class ShopPanel final : public AbstractPanel {
public:
    static void Describe(Engine::Fields<ShopPanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;
    void OnClose() override;
    void OnDispose() override;

    void OnSpecialiShopSelectEvent();
    void OnCurrencyShopSelectEvent();
    // Scrolls so that the target, a direct child of the content, starts at the top of the view.
    void JumpScrollRectToStart(const Engine::RectTransform* jumpTarget);
    // 1 is the top and 0 the bottom; clamped.
    void JumpScrollRectToPosition(float pos);
    // Shows the root's child "Select" when selected and "Common" when not.
    static void SetSelectState(Engine::Node* root, bool isSelect);

private:
    // Marks the tab as the selected one, the previous one as not.
    void Select(const Base::Handle<Engine::Button>& tab);
    void OnScrollWaitEnd();

    Base::Handle<Engine::Button> m_BackBtn;
    Base::Handle<Engine::ScrollRect> m_ShopScrollRect;
    Base::Handle<Engine::RectTransform> m_SpecialShopRoot;
    Base::Handle<Engine::RectTransform> m_CurrencyShopRoot;
    Base::Handle<Engine::Button> m_SpecialShopSelectBtn;
    Base::Handle<Engine::Button> m_CurrencyShopSelectBtn;
    Base::Handle<Engine::Node> m_PageRoot;

    ShopModule* m_ShopModule = nullptr;
    Base::Handle<Engine::Button> m_SelectBtn;
    // The scroll that an opening with a position makes once the sections have their places.
    Engine::Tween m_ScrollWait;
    float m_ScrollTarget = 0;
};

} // namespace Brell
