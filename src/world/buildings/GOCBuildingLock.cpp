/*
 * Lets the player pay for a locked building by standing idle in its area, then removes the lock
 * and announces the unlock. SetInfo starts two loads: the frame brings the trigger whose handlers
 * drive the payment, and the icons show what is still owed. OnPlayerStay paces PayStep, which
 * spends currency, records it with the building module and calls Unlock once every cost is
 * settled. Unlock shrinks the icons, and FinishUnlock removes the component before sending the
 * commands. Component objects are pooled, so Reset2Cache has to restore every field.
 */
#include "world/buildings/GOCBuildingLock.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "shell/KernelExtend.h"
#include "shell/LocalBehaviour.h"
#include "shell/LocalHelper.h"
#include "shell/res/ResLoader.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDBuilding.h"
#include "world/buildings/BuildingLockItem.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/ItemFlights.h"
#include "world/roles/GOCAction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::string_view FrameName = "Pre_LockFrame";
constexpr std::string_view IconsName = "Pre_UnlockNeedItems";
constexpr float StepSeconds = 0.02f;
constexpr float EnterSpeed = 0.01f;
constexpr float SpeedGrowth = 0.004f;
constexpr float MaxSpeed = 0.5f;
constexpr float CoinInterval = 0.1f;
constexpr float RoundUpBelow = 1000;
constexpr float ShrinkSeconds = 0.3f;

// What one step takes of `payable`: a fraction, rounded up while small so that every step with money takes at least
// 1, cut to its whole part when large.
std::int32_t StepAmount(std::int64_t payable, float speed)
{
    // The speed is capped at half of what is payable per step. With speed 0.014, 100 gives 1.4 and
    // is rounded up to 2, while 1000000 gives 14000. Rounding up also lets the last unit be paid:
    // 1 at speed 0.5 gives 1, not 0.
    const float amount = static_cast<float>(payable) * std::min(speed, MaxSpeed);
    const float whole = amount <= RoundUpBelow ? std::ceil(amount) : std::trunc(amount);
    constexpr float Largest = static_cast<float>(std::numeric_limits<std::int32_t>::max());
    // As a float the largest int32 rounds up to 2147483648, which no int32 can hold, so equality
    // must be caught as well. The negated comparison also catches NaN; converting either to an
    // integer would be undefined.
    if (!(whole < Largest))
        return std::numeric_limits<std::int32_t>::max();
    return std::max(static_cast<std::int32_t>(whole), 0);
}

} // namespace

int GOCBuildingLock::buildingUID() const
{
    return BuildingModule::GetBuildingId(m_Self);
}

void GOCBuildingLock::SetInfo(Engine::Node* lockRoot, Engine::Rect lockArea)
{
    // The root, area and modules are stored before StartLoad, because the load callbacks read
    // them.
    m_TrsLockRoot = lockRoot;
    m_LockArea = lockArea;
    m_DataBaseModule = m_Kernel->GetModule<DataBaseModule>();
    m_BuildingModule = m_Kernel->GetModule<BuildingModule>();
    if (!m_Loader)
        m_Loader = std::make_unique<ResLoader>();
    m_Loader->AddRes(ResPath::GetPath(FrameName), {this, &GOCBuildingLock::OnFrameLoaded});
    m_Loader->AddRes(ResPath::GetPath(IconsName), {this, &GOCBuildingLock::OnIconsLoaded});
    m_Loader->StartLoad();
}

// Places the frame and hooks up its trigger. Without the frame or its trigger nothing calls the
// payment handlers, so the building cannot be paid for here.
void GOCBuildingLock::OnFrameLoaded(const std::string& fullName)
{
    const auto frame = ResourceMgr::S().GetResource<Engine::Template>(fullName);
    if (!frame) {
        Debugger::LogError("lock frame missing, load failed");
        return;
    }
    Engine::Node& instance = frame->Instantiate(m_TrsLockRoot.get());
    // The rectangle's y and height run along local z: x 1, y 2, width 3, height 4 give position
    // (1, 0.03, 2) and scale (3, 1, 4).
    instance.SetLocalPosition(Engine::Vec3(m_LockArea.x, 0.03f, m_LockArea.y));
    instance.SetLocalEulerAngles(Engine::Vec3(0));
    instance.SetLocalScale(Engine::Vec3(m_LockArea.width, 1, m_LockArea.height));
    BuildingTrigger* trigger = instance.GetComponent<BuildingTrigger>();
    m_Trigger = trigger;
    if (!trigger)
        return;
    trigger->onEnter = {this, &GOCBuildingLock::OnPlayerEnter};
    trigger->onStay = {this, &GOCBuildingLock::OnPlayerStay};
    trigger->onExit = {this, &GOCBuildingLock::OnPlayerExit};
}

// Independent of the frame: if the icons are missing, payment still works and Unlock skips the
// shrinking.
void GOCBuildingLock::OnIconsLoaded(const std::string& fullName)
{
    const auto icons = ResourceMgr::S().GetResource<Engine::Template>(fullName);
    if (!icons) {
        Debugger::LogError("[GOCBuildingLock:OnIconsLoaded]cost icons missing, load failed");
        return;
    }
    Engine::Node& instance = icons->Instantiate(m_TrsLockRoot.get());
    m_ObjItemRoot = instance;
    m_Items.clear();
    // Inactive icons are collected as well, since FillIcons decides which ones are shown.
    for (BuildingLockItem* item : instance.GetComponentsInChildren<BuildingLockItem>(Engine::Inactive::Include))
        m_Items.emplace_back(item);
    instance.SetLocalPosition(Engine::Vec3(m_LockArea.x, 0.1f, m_LockArea.y));
    // Turned to lie flat, slightly above the frame, at a fixed scale that ignores the size of the
    // area.
    instance.SetLocalEulerAngles(Engine::Vec3(90, 0, 0));
    instance.SetLocalScale(Engine::Vec3(0.8f));
    FillIcons();
}

// Returns null past the last icon as well as for a destroyed one, so costs beyond the number of
// icons are still paid, just not displayed.
BuildingLockItem* GOCBuildingLock::icon(std::size_t index) const
{
    return index < m_Items.size() ? m_Items[index].get() : nullptr;
}

void GOCBuildingLock::FillIcons()
{
    const TDBuilding* row = TDBuildingTable::GetData(buildingUID());
    if (!row || !m_BuildingModule)
        return;
    const std::vector<ItemGroup>& costs = row->costItemList();
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        BuildingLockItem* item = icon(i);
        if (!item)
            continue;
        // Icon i stands for cost i, and surplus icons are hidden. The number shown is what is
        // left: a cost of 500 with 120 already recorded shows 380.
        Helper::SafeSetActive(item, i < costs.size());
        if (i < costs.size()) {
            const ItemGroup& cost = costs[i];
            item->SetItem(cost.count - m_BuildingModule->GetUnlockNeedCurrentValue(buildingUID(), cost.itemID),
                          cost.itemID);
        }
    }
}

void GOCBuildingLock::OnPlayerEnter(Engine::Collider& other)
{
    if (m_Unlocked || !Helper::IsPlayer(other))
        return;
    // Each visit starts slowly again. The zero coin timer makes the first payment send a coin at
    // once.
    m_Spd = EnterSpeed;
    m_FlyCoinTime = 0;
}

void GOCBuildingLock::OnPlayerExit(Engine::Collider& other)
{
    if (!m_Unlocked && Helper::IsPlayer(other))
        m_Spd = EnterSpeed;
}

void GOCBuildingLock::OnPlayerStay(Engine::Collider& other)
{
    if (m_Unlocked || !Helper::IsPlayer(other))
        return;
    // The object id sits on a parent of the collider's node, and the role's state is looked up by
    // that id.
    const auto* binding = other.node().GetComponentInParent<LocalBehaviour>();
    if (!binding)
        return;
    const auto* action = m_Kernel->GetComponent<GOCAction>(binding->objectID());
    // The timer stands still unless the player is idle, so merely walking through the area costs
    // nothing. Moving about inside it does not reset the speed; entering and leaving do.
    if (!action || action->curStateMain() != RoleStateEnum::Idle)
        return;
    m_CheckTimer -= Engine::Time::deltaTime();
    // Pays at most one step per call, however long the frame was.
    if (m_CheckTimer <= 0) {
        m_CheckTimer = StepSeconds;
        PayStep();
    }
}

// Makes one payment towards each open cost. A cost counts as settled if it was paid before or is
// completed in this step, so the unlock follows in the same step as the last payment. An empty
// cost list unlocks on the first step.
void GOCBuildingLock::PayStep()
{
    const TDBuilding* row = TDBuildingTable::GetData(buildingUID());
    if (!row || !m_BuildingModule || !m_DataBaseModule)
        return;
    const std::vector<ItemGroup> costs = row->costItemList();
    std::size_t settled = 0;
    for (std::size_t i = 0; i < costs.size(); ++i) {
        const ItemGroup& cost = costs[i];
        const std::int64_t remaining =
            cost.count - m_BuildingModule->GetUnlockNeedCurrentValue(buildingUID(), cost.itemID);
        if (remaining <= 0) {
            ++settled;
            continue;
        }
        // Grows once per open cost, so two open costs speed up twice as fast. From 0.01 the cap of
        // 0.5 is reached after 123 increments. The growth goes on even when the player has no
        // money.
        m_Spd += SpeedGrowth;
        const std::int64_t have = m_DataBaseModule->GetCurrencyCount(cost.itemID);
        // Limited by both the balance and the debt, so a step neither overdraws nor overpays.
        const std::int32_t use = StepAmount(std::min(have, remaining), m_Spd);
        // Only what was spent is recorded as paid.
        if (use <= 0 || !m_DataBaseModule->UseCurrency(cost.itemID, use, "Normal"))
            continue;
        // Counts payments, not frames: at 0.02 each against an interval of 0.1, about every fifth
        // payment sends a coin. All costs share this timer.
        m_FlyCoinTime -= StepSeconds;
        if (m_FlyCoinTime <= 0) {
            m_FlyCoinTime = CoinInterval;
            const Engine::Vec3 player = LocalHelper::GetPosition(m_Kernel->GetMainPlayer());
            if (const Engine::Node* icons = m_ObjItemRoot.get())
                Helper::FlyObjToPos(Engine::Vec3(player.x, 0.65f, player.z), icons->position(), cost.itemID);
        }
        if (BuildingLockItem* item = icon(i))
            item->SetItemNum(remaining - use);
        m_BuildingModule->AddUnlockNeedValue(buildingUID(), cost.itemID, use);
        if (remaining - use <= 0)
            ++settled;
    }
    if (settled >= costs.size())
        Unlock();
}

void GOCBuildingLock::Unlock()
{
    if (m_Unlocked)
        return;
    // Set before the shrinking starts, so the trigger handlers ignore the player while it runs and
    // a second call does nothing.
    m_Unlocked = true;
    Engine::Node* icons = m_ObjItemRoot.get();
    if (!icons) {
        FinishUnlock();
        return;
    }
    // Ends any tween still running on the icons, which could otherwise work against the shrinking.
    Engine::Tweens::Kill(*icons);
    Engine::Tweens::Scale(*icons, Engine::Vec3(0), ShrinkSeconds).OnComplete({this, &GOCBuildingLock::FinishUnlock});
}

void GOCBuildingLock::FinishUnlock()
{
    // Removing the component lets it go to the pool, which clears every field.
    IKernel& kernel = *m_Kernel;
    // Copied to locals because the members must not be read after the removal.
    const ObjectID building = m_Self;
    kernel.RemoveComponent<GOCBuildingLock>(building);
    // Sent after the removal, so the receivers find the building without its lock. The first
    // command carries the building id as an argument, the second is addressed to the building
    // itself.
    VarList args;
    args << building;
    KernelExtend::CommandDynamic(kernel, CommandID::OnBuildingUnlock, args);
    KernelExtend::Command(kernel, building, CommandID::OnBuildingUnlock);
}

void GOCBuildingLock::Reset2Cache()
{
    GOComponentBase::Reset2Cache();
    m_Loader.reset();
    if (BuildingTrigger* trigger = m_Trigger.get())
        trigger->node().Destroy();
    m_Trigger = nullptr;
    if (Engine::Node* icons = m_ObjItemRoot.get())
        icons->Destroy();
    m_ObjItemRoot = nullptr;
    m_Items.clear();
    m_Unlocked = false;
    // A pooled area may serve another building next: it starts as a new one.
    m_CheckTimer = StepSeconds;
    // These values repeat the field defaults in the header; a default changed there must be
    // changed here too, or reused components will start differently from new ones.
    m_Spd = 0.005f;
    m_FlyCoinTime = 0;
    m_LockArea = {};
    m_TrsLockRoot = nullptr;
    m_DataBaseModule = nullptr;
    m_BuildingModule = nullptr;
}

} // namespace Brell
