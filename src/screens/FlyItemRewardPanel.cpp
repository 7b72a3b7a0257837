/*
 * Flies pooled currency icons from a point to a target, and separately shakes a node while its
 * component is enabled. OnPageCreate turns the three placed icons into pool templates and
 * remembers their positions as default targets, so it must run before FlyItems can do anything.
 * Each flight is two chained moves, a short spread and then the trip to the target, after which
 * the icon returns to its pool.
 */
#include "screens/FlyItemRewardPanel.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/math/RandomHelper.h"
#include "foundation/pools/GameObjectPoolGroup.h"
#include "foundation/pools/GameObjectPoolMgr.h"
#include "foundation/scene/NodeHelper.h"
#include "ui/UIPoolStrategy.h"

#include <algorithm>
#include <string>

namespace Brell {

Base::Handle<FlyItemRewardPanel> FlyItemRewardPanel::s_Instance;

void FlyItemRewardPanel::Describe(Engine::Fields<FlyItemRewardPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_CashIcon", &FlyItemRewardPanel::m_CashIcon)
        .Add("m_CoinsIcon", &FlyItemRewardPanel::m_CoinsIcon)
        .Add("m_GemsIcon", &FlyItemRewardPanel::m_GemsIcon);
}

FlyItemRewardPanel::FlyItemRewardPanel() = default;
FlyItemRewardPanel::~FlyItemRewardPanel() = default;

void FlyItemRewardPanel::OnPageCreate()
{
    // The latest panel created becomes the one that S() returns.
    s_Instance = this;
    if (const auto manager = GameObjectPoolMgr::S())
        m_GroupPool = manager->CreatePoolGroup(&UIPoolStrategy::S());
    else
        m_GroupPool = std::make_unique<GameObjectPoolGroup>(&node(), &UIPoolStrategy::S());
    const auto addPool = [this](std::string_view name, const Base::Handle<Engine::Image>& icon, Engine::Vec3& pos) {
        if (!icon)
            return;
        // The position is read once, here, so flights without an explicit target keep aiming at
        // this spot even if the icon is moved later.
        pos = icon->node().position();
        // The placed icon serves only as the template and is hidden, which is why FlyItems
        // activates each icon it allocates.
        icon->node().SetActive(false);
        m_GroupPool->AddPool(name, Prefab(icon->node()), -1, 0);
    };
    addPool("ItemCash", m_CashIcon, m_CashPos);
    addPool("ItemCoins", m_CoinsIcon, m_CoinsPos);
    addPool("ItemGems", m_GemsIcon, m_GemsPos);
}

void FlyItemRewardPanel::OnDestroy()
{
    // A newer panel may already have taken the slot, and destroying an older one must not clear
    // it.
    if (s_Instance.get() == this)
        s_Instance = nullptr;
    AbstractPanel::OnDestroy();
}

Engine::Vec3 FlyItemRewardPanel::CentreOf(const Engine::Node& node)
{
    const auto* const rect = node.GetComponent<Engine::RectTransform>();
    if (!rect)
        return node.position();
    const std::array<Engine::Vec3, 4> corners = rect->worldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (0, 0) and (4, 2)
    // give (2, 1).
    return (corners[0] + corners[2]) * 0.5f;
}

void FlyItemRewardPanel::FlyItems(Engine::Vec3 srcPos, Engine::Vec3 tarPos, std::string_view poolName, int count)
{
    if (!m_GroupPool || !m_GroupPool->HasPool(poolName))
        return;
    // A count of 0 still flies one icon, and 50 is cut to 30.
    const int icons = std::clamp(count, 1, MaxIcons);
    // The tweens can outlast the panel or an icon, so the callbacks hold handles and test them
    // before use.
    const Base::Handle<FlyItemRewardPanel> self(this);
    for (int i = 0; i < icons; ++i) {
        Engine::Node* const icon = m_GroupPool->Allocate(poolName);
        if (!icon)
            return;
        icon->SetActive(true);
        Helper::SetParent(icon, &node());
        icon->SetPosition(srcPos);
        icon->SetLocalScale(Engine::Vec3(1));
        ++m_Flying;
        const Engine::Vec2 spread = Engine::Random::InsideUnitCircle() * 0.8f;
        const float delay = RandomHelper::Range(0.1f, 0.3f);
        const Base::Handle<Engine::Node> flying(icon);
        // The spread takes 0.3, the wait 0.1 to 0.3 and the flight 0.5, so an icon lands after 0.9
        // to 1.1. The random wait makes a burst arrive spread out. The pool name is copied into a
        // string because the view may be gone by then.
        Engine::Tweens::Move(*icon, srcPos + Engine::Vec3(spread.x, spread.y, 0), 0.3f)
            .OnComplete([self, flying, tarPos, delay, pool = std::string(poolName)] {
                if (!flying)
                    return;
                Engine::Tweens::Move(*flying, tarPos, 0.5f)
                    .SetEase(Engine::Ease::InQuart)
                    .SetDelay(delay)
                    .OnComplete([self, flying, pool] {
                        if (!self || !flying)
                            return;
                        // Counted down only on landing, so flyingCount includes icons that are
                        // still spreading or waiting.
                        --self->m_Flying;
                        // The pool only moves idle icons to the hidden layer.
                        flying->SetActive(false);
                        self->m_GroupPool->Recycle(pool, flying.get());
                    });
            });
    }
}

void ShakeRotation::Describe(Engine::Fields<ShakeRotation>& fields)
{
    fields.Add("m_Duration", &ShakeRotation::m_Duration)
        .Add("m_Strength", &ShakeRotation::m_Strength)
        .Add("m_Vibrato", &ShakeRotation::m_Vibrato)
        .Add("m_Randomness", &ShakeRotation::m_Randomness)
        .Add("m_IsLoop", &ShakeRotation::m_IsLoop)
        .Add("m_LoopType", &ShakeRotation::m_LoopType);
}

void ShakeRotation::OnEnable()
{
    // Clears tweens already on the node, so that two shakes never run on top of each other.
    Engine::Tweens::Kill(node());
    const Engine::Tween shake = Engine::Tweens::ShakeRotation(node(), m_Duration, m_Strength, m_Vibrato, m_Randomness);
    if (m_IsLoop)
        shake.SetLoops(Engine::Tween::Endless, m_LoopType);
}

void ShakeRotation::OnDisable()
{
    Engine::Tweens::Kill(node());
    // Killing the shake leaves the node at whatever angle it had reached, so the identity
    // rotation, with w first, is set afterwards.
    node().SetLocalRotation(Engine::Quat(1, 0, 0, 0));
}

} // namespace Brell
