#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/AbstractPage.h"

#include <memory>
#include <string_view>

namespace Engine {
class Image;
class Node;
} // namespace Engine

namespace Brell {

class GameObjectPoolGroup;

// A burst of currency icons that spring out around a point and fly into the HUD's currency icons.
class FlyItemRewardPanel final : public AbstractPanel {
public:
    static constexpr int MaxIcons = 30;

    static void Describe(Engine::Fields<FlyItemRewardPanel>& fields);
    // Null while no panel exists.
    static FlyItemRewardPanel* S() { return s_Instance.get(); }

    FlyItemRewardPanel();
    ~FlyItemRewardPanel() override;

    void OnPageCreate() override;

    void FlyCash(Engine::Vec3 startPos, int count) { FlyItems(startPos, m_CashPos, "ItemCash", count); }
    void FlyCoins(Engine::Vec3 startPos, int count) { FlyItems(startPos, m_CoinsPos, "ItemCoins", count); }
    void FlyGems(Engine::Vec3 startPos, int count) { FlyItems(startPos, m_GemsPos, "ItemGems", count); }
    void FlyCash(Engine::Vec3 startPos, Engine::Vec3 targetPos, int count)
    {
        FlyItems(startPos, targetPos, "ItemCash", count);
    }
    void FlyCoins(Engine::Vec3 startPos, Engine::Vec3 targetPos, int count)
    {
        FlyItems(startPos, targetPos, "ItemCoins", count);
    }
    void FlyGems(Engine::Vec3 startPos, Engine::Vec3 targetPos, int count)
    {
        FlyItems(startPos, targetPos, "ItemGems", count);
    }
    // Flies 1 to 30 icons of the pool from one world point to another; each goes back to its pool when it lands.
    void FlyItems(Engine::Vec3 srcPos, Engine::Vec3 tarPos, std::string_view poolName, int count);

    // Where a flight from a button starts: the middle of its rectangle, wherever its pivot lies.
    static Engine::Vec3 CentreOf(const Engine::Node& node);

    int flyingCount() const { return m_Flying; }

private:
    void OnDestroy() override;

    Base::Handle<Engine::Image> m_CashIcon;
    Base::Handle<Engine::Image> m_CoinsIcon;
    Base::Handle<Engine::Image> m_GemsIcon;
    std::unique_ptr<GameObjectPoolGroup> m_GroupPool;
    Engine::Vec3 m_CashPos{0};
    Engine::Vec3 m_CoinsPos{0};
    Engine::Vec3 m_GemsPos{0};
    int m_Flying = 0;

    static Base::Handle<FlyItemRewardPanel> s_Instance;
};

// Shakes its node's rotation while enabled, and stands it upright again when disabled.
class ShakeRotation final : public Engine::Component {
public:
    static void Describe(Engine::Fields<ShakeRotation>& fields);

private:
    void OnEnable() override;
    void OnDisable() override;

    float m_Duration = 1;
    Engine::Vec3 m_Strength{0, 0, 1};
    int m_Vibrato = 10;
    float m_Randomness = 90;
    bool m_IsLoop = true;
    Engine::Loop m_LoopType = Engine::Loop::Restart;
};

} // namespace Brell
