/*
 * Shows a building's collectable amounts as piles of coins or gems and pays them out when the
 * player touches a pile. The building's properties hold the amounts, and the handlers of count
 * changes read them again to redraw the pile and its bubble. Collect goes the other way: it books
 * the value, bursts the pile and sets the properties to 0. OnAwake has to take the modules before
 * it draws, because RefreshValue treats a missing building module as a building that is not
 * activated.
 */
#include "world/buildings/MoneyAreas.h"

#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "logic/AbstractStaticObject.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "shell/LocalHelper.h"
#include "world/buildings/BuildingLinks.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/ItemStackArea.h"

namespace Brell {

using namespace DruneEngine;

// One step of the count stands for 8 models. The last number keeps the coin bubble apart from the
// gem bubble of the same building.
const MoneyAreaBase::PileKind GOCParkingMoneyArea::Coins{"ActiveRoot/Point001",  "ItemCoins", "AccumulateCoinsCount",
                                                         "AccumulateCoinsValue", 8,           1};
const MoneyAreaBase::PileKind GOCParkingMoneyArea::Gems{"ActiveRoot/Point002", "ItemGems", "AccumulateGemsCount",
                                                        "AccumulateGemsValue", 8,          2};
const MoneyAreaBase::PileKind GOCCoinsFactoryMoneyArea::Coins{
    "ActiveRoot/CurrencyArea", "ItemCoins", "CoinOutNumberTimes", "CurCoinOutput", 5, 1};

void MoneyAreaBase::TakeModules()
{
    m_SelfTran = LocalHelper::GetTransform(*m_Kernel, m_Self);
    m_DataBaseModule = m_Kernel->GetModule<DataBaseModule>();
    m_BuildingModule = m_Kernel->GetModule<BuildingModule>();
}

// The result may be null; WireTrigger, RefreshValue and the pile animations skip a null pile.
ItemStackArea* MoneyAreaBase::FindPile(std::string_view path, std::string_view missing)
{
    AbstractStaticObject* controller = GetStaticObject(*m_Kernel, m_Self);
    ItemStackArea* pile = controller ? Helper::Find<ItemStackArea>(*controller, path) : nullptr;
    if (!pile)
        Debugger::LogError(missing);
    return pile;
}

void MoneyAreaBase::WireTrigger(ItemStackArea* pile, Base::Delegate<void(Engine::Collider&)> collect)
{
    // A player who stays on the pile also takes what is paid into it while they stand there.
    if (BuildingTrigger* trigger = pile ? pile->node().GetComponent<BuildingTrigger>() : nullptr) {
        // Copied here, because the next line moves the delegate away.
        trigger->onEnter = collect;
        trigger->onStay = std::move(collect);
    }
}

void MoneyAreaBase::RefreshValue(ItemStackArea* pile, const PileKind& kind)
{
    IBuildingBubbles* bubbles = BuildingLinks::Get().bubbles;
    if (!pile || !bubbles)
        return;
    const std::int64_t value = m_Kernel->GetInt64(m_Self, kind.valueProp);
    const bool activated =
        m_BuildingModule &&
        m_BuildingModule->GetBuildingState(BuildingModule::GetBuildingId(m_Self)) == BuildingStateEnum::Activated;
    // An amount of 0 hides the bubble, so a call after a payout removes it.
    if (activated && value > 0)
        bubbles->ShowCountDesc(m_Self, kind.extraID, pile->node().position() + Engine::Axis::Up, kind.currency, value);
    else
        bubbles->HideCountDesc(m_Self, kind.extraID);
}

void MoneyAreaBase::Draw(ItemStackArea* pile, const PileKind& kind, int newCount, int oldCount)
{
    const Engine::Node* building = m_SelfTran.get();
    ItemStackArea::PlayRefreshItemAreaAnimation(pile, building ? building->position() : Engine::Vec3(0), kind.currency,
                                                newCount, oldCount, kind.modelsPerStep);
}

bool MoneyAreaBase::Collect(ItemStackArea* pile, const PileKind& kind, std::string_view source)
{
    // The trigger can call this repeatedly while the player stands on the pile; once the count is
    // 0 it returns before anything is paid or animated.
    if (m_Kernel->GetInt(m_Self, kind.countProp) <= 0)
        return false;
    const std::int64_t value = m_Kernel->GetInt64(m_Self, kind.valueProp);
    if (m_DataBaseModule)
        m_DataBaseModule->AddCurrency(kind.currency, value, source);
    ItemStackArea::PlayGetItemAnimation(pile, kind.currency, value, m_Kernel->GetMainPlayer());
    m_Kernel->SetInt64(m_Self, kind.valueProp, 0);
    // Set after the value, so that a handler running on this change reads the amount as 0 and
    // hides the bubble. Its Draw asks for 0 models with an old count of -1, which is raised to 0,
    // so nothing jumps.
    m_Kernel->SetInt(m_Self, kind.countProp, 0);
    return true;
}

void MoneyAreaBase::Reset2Cache()
{
    GOComponentBase::Reset2Cache();
    m_DataBaseModule = nullptr;
    m_BuildingModule = nullptr;
    m_SelfTran = nullptr;
}

void GOCParkingMoneyArea::OnAwake()
{
    MoneyAreaBase::OnAwake();
    TakeModules();
    m_CoinsStackRoot = FindPile(Coins.path, "GOCParkingMoneyArea:OnAwake coins root is not exist!");
    m_GemsStackRoot = FindPile(Gems.path, "GOCParkingMoneyArea:OnAwake gems root is not exist!");
    WireTrigger(coinsPile(), {this, &GOCParkingMoneyArea::OnEnterPile});
    WireTrigger(gemsPile(), {this, &GOCParkingMoneyArea::OnEnterPile});
    for (const auto& [pile, kind] : {std::pair{coinsPile(), &Coins}, std::pair{gemsPile(), &Gems}}) {
        const int count = m_Kernel->GetInt(m_Self, kind->countProp);
        // Old equals new, so models that fit the pile's capacity stand in their slots at once,
        // without a jump.
        Draw(pile, *kind, count, count);
        RefreshValue(pile, *kind);
    }
}

void GOCParkingMoneyArea::OnEnable()
{
    MoneyAreaBase::OnEnable();
    AddDynamicCommand(CommandID::OnAccumulateCoinsCountChanged, {this, &GOCParkingMoneyArea::OnCoinsCountChanged});
    AddDynamicCommand(CommandID::OnAccumulateGemsCountChanged, {this, &GOCParkingMoneyArea::OnGemsCountChanged});
    AddDynamicCommand(CommandID::OnBuildingUnlock, {this, &GOCParkingMoneyArea::OnBuildingUnlock});
}

void GOCParkingMoneyArea::OnCoinsCountChanged(ObjectID, ObjectID, const IVarList& args)
{
    if (!coinsPile() || args.GetObject(0) != m_Self)
        return;
    const int count = m_Kernel->GetInt(m_Self, Coins.countProp);
    // Counts on one step per change: at 3 a large enough pile holds 24 models, 16 of them taken as
    // old, and the top 8 jump in. After a rise of 2 steps still only the last 8 jump, and the
    // others appear in place.
    Draw(coinsPile(), Coins, count, count - 1);
    RefreshValue(coinsPile(), Coins);
}

void GOCParkingMoneyArea::OnGemsCountChanged(ObjectID, ObjectID, const IVarList& args)
{
    if (!gemsPile() || args.GetObject(0) != m_Self)
        return;
    const int count = m_Kernel->GetInt(m_Self, Gems.countProp);
    Draw(gemsPile(), Gems, count, count - 1);
    RefreshValue(gemsPile(), Gems);
}

void GOCParkingMoneyArea::OnBuildingUnlock(ObjectID, ObjectID, const IVarList&)
{
    // RefreshValue shows a bubble only for an activated building, so both are looked at again
    // after an unlock. The arguments are not needed, as only this building's own state is read.
    RefreshValue(coinsPile(), Coins);
    RefreshValue(gemsPile(), Gems);
}

void GOCParkingMoneyArea::OnEnterPile(Engine::Collider& other)
{
    if (!Helper::IsPlayer(other))
        return;
    // Touching either pile collects both. The bubbles are left to the count handlers, which
    // refresh them when the counts drop to 0.
    Collect(coinsPile(), Coins, "ParkingAccumulate");
    Collect(gemsPile(), Gems, "ParkingAccumulate");
}

// Keeps no pointer to the old piles and modules; OnAwake has to run again before they can be used.
void GOCParkingMoneyArea::Reset2Cache()
{
    MoneyAreaBase::Reset2Cache();
    m_CoinsStackRoot = nullptr;
    m_GemsStackRoot = nullptr;
}

void GOCCoinsFactoryMoneyArea::OnAwake()
{
    MoneyAreaBase::OnAwake();
    TakeModules();
    m_CoinsStackRoot = FindPile(Coins.path, "GOCCoinsFactoryMoneyArea:OnAwake coins root is not exist!");
    WireTrigger(coinsPile(), {this, &GOCCoinsFactoryMoneyArea::OnEnterPile});
    Refresh(true);
}

void GOCCoinsFactoryMoneyArea::OnEnable()
{
    MoneyAreaBase::OnEnable();
    AddDynamicCommand(CommandID::OnCoinOutNumberTimesChanged, {this, &GOCCoinsFactoryMoneyArea::OnOutputChanged});
    AddDynamicCommand(CommandID::OnBuildingUnlock, {this, &GOCCoinsFactoryMoneyArea::OnBuildingUnlock});
}

void GOCCoinsFactoryMoneyArea::Refresh(bool isInit)
{
    RefreshValue(coinsPile(), Coins);
    const int count = m_Kernel->GetInt(m_Self, Coins.countProp);
    // Outside the first draw the old count is taken as one less: at 4 steps of 5 models, 15 of the
    // 20 stand and 5 jump in.
    Draw(coinsPile(), Coins, count, isInit ? count : count - 1);
}

void GOCCoinsFactoryMoneyArea::OnOutputChanged(ObjectID, ObjectID, const IVarList& args)
{
    if (coinsPile() && args.GetObject(0) == m_Self)
        Refresh(false);
}

void GOCCoinsFactoryMoneyArea::OnBuildingUnlock(ObjectID, ObjectID, const IVarList&)
{
    Refresh(true);
}

void GOCCoinsFactoryMoneyArea::OnEnterPile(Engine::Collider& other)
{
    // The bubble is refreshed only after a payout, so repeated calls from a player standing on an
    // empty pile end at the count.
    if (Helper::IsPlayer(other) && Collect(coinsPile(), Coins, "CoinsFactory"))
        RefreshValue(coinsPile(), Coins);
}

void GOCCoinsFactoryMoneyArea::Reset2Cache()
{
    MoneyAreaBase::Reset2Cache();
    m_CoinsStackRoot = nullptr;
}

} // namespace Brell
