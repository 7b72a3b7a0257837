#pragma once

#include "base/Handle.h"
#include "ui/AbstractPage.h"

#include <cstdint>

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Brell {

class CashAutoOutputModule;

// The cash earned while the game was closed: take it once, or watch an ad and take it twice.
class OfflineRewardPanel final : public AbstractPanel {
public:
    static constexpr int ReceiveIcons = 15;
    static constexpr int DoubleIcons = 30;

    static void Describe(Engine::Fields<OfflineRewardPanel>& fields);

    int sortIndex() const override { return 10000000; }

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

private:
    void Refresh();
    void OnReceiveBtnEvent();
    void OnDoubleBtnEvent();

    Base::Handle<Engine::Button> m_DoubleBtn;
    Base::Handle<Engine::Button> m_ReceiveBtn;
    Base::Handle<Engine::Label> m_ValueText;
    Base::Handle<Engine::Label> m_MultipleText;
    std::int64_t m_RewardValue = 0;
    CashAutoOutputModule* m_CashAutoOutputModule = nullptr;
};

} // namespace Brell
