/*
 * Drives the player's tasks: one processor per task kind turns game commands or readings into the
 * progress number kept on the main player object, and completes the task when its goal is met.
 * Start gives a processor its table row, and OnExecuting then subscribes to the commands that
 * matter to that kind. A command leads through AddProgress or SetProgress to CheckComplete and on
 * to CompleteTask, which drops the subscriptions and announces the end. Task state and progress
 * are kernel properties, so processors and other readers share them through the kernel. The kinds
 * also tell the interface where to point the player, what text to show and what the next step
 * costs.
 */
#include "logic/TaskProcessor.h"

#include "foundation/values/Parsing.h"
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/EngineerModule.h"
#include "logic/PubModule.h"
#include "logic/RoleModule.h"
#include "logic/TaskModule.h"
#include "logic/YardGuide.h"
#include "logic/YardLinks.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDBuildingUpgrade.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleUpgrade.h"

#include <algorithm>
#include <cmath>

namespace Brell {

using namespace DruneEngine;

namespace {

// Both names are properties of the main player object; the state is stored as the integer value of
// a TaskState.
constexpr std::string_view TASK_STATE = "TaskState";
constexpr std::string_view TASK_PROGRESS = "TaskProgress";

// Reads a target's numbers and texts in order, with the default separators; missing ones read 0 or "".
struct TargetReader {
    explicit TargetReader(std::string_view text) : reader(text) {}
    int Int() { return reader.ReadInt(); }
    std::string String() { return reader.ReadString(); }
    // Keeps the read position between calls, so the order of the String and Int calls in a Parse
    // is the field order of the target text.
    ParamReader reader;
};

std::string BuildingName(int uid)
{
    return TDBuildingTable::GetName(uid);
}

} // namespace

void TaskTargetValue::Parse(std::string_view target)
{
    // The whole text is one number here; what it means, an amount or a building id, is up to the
    // kind that reads it.
    value = Helper::ToInt(target);
}

// ---- The base

const TDTask* TaskProcessor::row() const
{
    // An id of 0 or below means that no task is set, and callers get null without a table lookup.
    return m_TaskID > 0 ? TDTaskTable::GetData(m_TaskID) : nullptr;
}

// The id is stored before the state is checked, so row() answers for this task even when it is not
// executing. Only an executing task gets listeners. The check comes after OnExecuting, so a goal
// that was met beforehand completes without waiting for a command.
void TaskProcessor::Start(const TDTask& task)
{
    m_TaskID = task.iD();
    if (m_Kernel.GetInt(m_Kernel.GetMainPlayer(), TASK_STATE) != static_cast<int>(TaskState::Executing))
        return;
    OnExecuting();
    CheckComplete();
}

bool TaskProcessor::GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset)
{
    // The base has no place to show: it clears both outputs and returns false, which a kind
    // changes by overriding this.
    position = Engine::Vec3(0);
    screenOffset = Engine::Vec3(0);
    return false;
}

void TaskProcessor::AddDynamicCommand(CommandID command, LogicEventCallBack cb)
{
    // The list takes a copy before the callback is moved into the kernel call. Swapping the two
    // lines would record a moved-from callback, and ClearCommandList could no longer name the
    // listener it has to remove.
    m_CommandList.emplace_back(command, cb);
    KernelExtend::AddDynamicCommand(m_Kernel, command, std::move(cb), 0);
}

// Removes what AddDynamicCommand recorded, by the same pair of command and callback. A second call
// finds an empty list and does nothing.
void TaskProcessor::ClearCommandList()
{
    // Taken out first: a listener being removed may be the one running.
    const auto listeners = std::exchange(m_CommandList, {});
    for (const auto& [command, cb] : listeners)
        KernelExtend::RemoveDynamicCommand(m_Kernel, command, cb);
}

int TaskProcessor::taskProgress() const
{
    // Read from the kernel each time and not cached, so a value changed elsewhere counts from the
    // next read on.
    return m_Kernel.GetInt(m_Kernel.GetMainPlayer(), TASK_PROGRESS);
}

// Takes the new total, not an increase. Only the upper end is limited: with a maximum of 5 and 4
// stored, a call with 7 stores 5, broadcasts and checks for completion. A following call with 9 is
// cut to 5 as well, equals the stored value and returns without a broadcast or a check. A lower
// total is stored as it comes, so progress can fall.
void TaskProcessor::SetProgress(int progress)
{
    progress = std::min(progress, GetMaxProgress());
    if (progress == taskProgress())
        return;
    m_Kernel.SetInt(m_Kernel.GetMainPlayer(), TASK_PROGRESS, progress);
    // Sent after the write, so listeners that read the property find the new value, and before the
    // completion check, so they hear of the change ahead of OnTaskComplete.
    KernelExtend::CommandDynamic(m_Kernel, CommandID::OnTaskProgressChanged);
    CheckComplete();
}

void TaskProcessor::AddProgress(int delta)
{
    // Any surplus is cut by SetProgress: 3 stored of 5 plus 4 gives 5.
    SetProgress(taskProgress() + delta);
}

void TaskProcessor::CheckCompleteByProgress()
{
    // The comparison includes equality, so a maximum of 0 is already met by a progress of 0.
    if (taskProgress() >= GetMaxProgress())
        CompleteTask();
}

// The order matters. Listeners are dropped before anyone is told; if OnTaskComplete led to a new
// Start on this processor, clearing afterwards would remove the new listeners. The state is
// written before the module and the broadcast, so both find the task Completed.
void TaskProcessor::CompleteTask()
{
    ClearCommandList();
    m_Kernel.SetInt(m_Kernel.GetMainPlayer(), TASK_STATE, static_cast<int>(TaskState::Completed));
    m_TaskModule.OnTaskComplete();
    const TDTask* task = row();
    KernelExtend::CommandDynamic(m_Kernel, CommandID::OnTaskComplete, VarList{task ? task->iD() : m_TaskID});
}

void TaskProcessor::GetTaskProgress(int& progress, int& max)
{
    max = GetMaxProgress();
    // Limited again on the way out, because the property may hold more than the present maximum: 8
    // stored with a maximum of 5 reads as 5 of 5.
    progress = std::min(taskProgress(), max);
}

// Finds the pointer position in two ways: the Use spot of an activated building, or else the
// building's own position plus the icon offset from its table row. Without a table row the
// position stays at the origin. The result is true on each path, so callers can't use it to tell
// whether the building was found.
bool TaskProcessor::GetBuildingNavPos(ObjectID building, Engine::Vec3& position, Engine::Vec3& screenOffset)
{
    position = Engine::Vec3(0);
    // An open building is used from the spot that pops up its bubble: the pointer stands there.
    IBuildingQueries* queries = m_TaskModule.buildings();
    IYardWorld* world = YardLinks::Get().world;
    if (queries && world && !building.isZero() && queries->IsActivated(building)) {
        // An activated building that has no Use spot falls through to the icon position below.
        if (const std::optional<Engine::Vec3> spot = world->GetBuildingSpot(building, BuildingSpot::Use)) {
            position = *spot;
            screenOffset = Engine::Vec3(0);
            return true;
        }
    }
    if (const TDBuilding* data = TDBuildingTable::GetData(BuildingUIDOf(building)))
        position = KernelExtend::GetPosition(m_Kernel, building) + data->iconOffset();
    IYardScreens* screens = YardLinks::Get().screens;
    // The offset applies only on the icon path: 200 in y while this building's upgrade description
    // is shown, otherwise zero.
    screenOffset = screens && screens->IsUpgradeDescShown(building) ? Engine::Vec3(0, 200, 0) : Engine::Vec3(0);
    return true;
}

// Gives the cost of one step, from the level now held. No value means that the cost can't be told,
// because the table row, the building queries or the step is missing. That differs from an empty
// list, which the kinds paid in cash return.
std::optional<std::vector<ItemGroup>> TaskProcessor::UpgradeCost(int buildingUid, int upgradeType)
{
    const TDBuilding* row = TDBuildingTable::GetData(buildingUid);
    IBuildingQueries* buildings = m_TaskModule.buildings();
    if (!row || !buildings)
        return std::nullopt;
    const int level = buildings->GetUpgradeTypeLevel(BuildingObjectOf(buildingUid), upgradeType);
    // The cost of leaving a level stands on the row of that same level: a line at level 3 is
    // priced from row 3, not row 4.
    const TDBuildingUpgrade* step = TDBuildingUpgradeTable::GetData(row->lvUpgradeID(), upgradeType, level);
    return step ? std::optional(std::vector<ItemGroup>{step->costData()}) : std::nullopt;
}

// The price of a hire depends on the pub's current level and is read from that level's row; no
// value without a pub or a row.
std::optional<std::vector<ItemGroup>> TaskProcessor::HireCost()
{
    PubModule* pub = m_TaskModule.pubModule();
    const TDBuildingPub* level = pub ? TDBuildingPubTable::GetDataByPubLv(pub->GetLv()) : nullptr;
    return level ? std::optional(std::vector<ItemGroup>{level->GetRecruitCost(0)}) : std::nullopt;
}

bool TaskProcessor::GetPubNavPos(Engine::Vec3& position, Engine::Vec3& screenOffset)
{
    IBuildingQueries* buildings = m_TaskModule.buildings();
    // The building pointed at for the pub is deliciousnessObj. Without building queries a zero id
    // is passed, which skips the open-building branch.
    return GetBuildingNavPos(buildings ? buildings->deliciousnessObj() : ObjectID(), position, screenOffset);
}

bool TaskProcessor::GetHomeNavPos(Engine::Vec3& position, Engine::Vec3& screenOffset)
{
    IBuildingQueries* buildings = m_TaskModule.buildings();
    return GetBuildingNavPos(buildings ? buildings->GetBuildingObject(BuildingScript::Home) : ObjectID(), position,
                             screenOffset);
}

namespace {

// ---- The eleven kinds

// A kind whose target is one number and whose progress is counted or read against it.
class ValueProcessor : public TaskProcessor {
public:
    using TaskProcessor::TaskProcessor;

protected:
    // The target number itself is the maximum, or 0 without a target. A derived kind whose target
    // is another struct, or whose number is not an amount, has to override this.
    int GetMaxProgress() override
    {
        const TaskTargetValue* value = target<TaskTargetValue>();
        return value ? value->value : 0;
    }
    void CheckComplete() override { CheckCompleteByProgress(); }
    std::string GetText() override { return GetTextByProgress(); }

    // The ConfigID of the main player is the role id under which RoleModule is asked for the
    // player's step and level.
    std::string mainRole() const { return m_Kernel.GetString(m_Kernel.GetMainPlayer(), ObjectPropName::ConfigID); }
};

// Counts one per broadcast of a command.
template <CommandID Counted>
class CountingProcessor : public ValueProcessor {
public:
    using ValueProcessor::ValueProcessor;

protected:
    // Progress is not reset here, so counting goes on from the stored number.
    void OnExecuting() override { AddDynamicCommand(Counted, {this, &CountingProcessor::OnCounted}); }
    // The arguments are ignored: a broadcast counts one, whatever it carries.
    void OnCounted(ObjectID, ObjectID, const IVarList&) { AddProgress(1); }
};

class TaskProcessorChop final : public CountingProcessor<CommandID::OnPlayerChoppedTree> {
public:
    using CountingProcessor::CountingProcessor;

    // Tries three places in turn: where to unload a full bag, the standing tree nearest to the
    // guide point, and the guide point itself.
    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset) override
    {
        screenOffset = Engine::Vec3(0);
        // A full bag is emptied first: the player chops no more until it has room.
        if (YardGuide::FreePlaces(m_Kernel) <= 0 && YardGuide::CarriedCount(m_Kernel) > 0) {
            // Only the top item decides where to unload. If no spot is found for it, the pointer
            // goes on to a tree after all.
            if (const std::optional<GuideSpot> unload = YardGuide::Unload(m_Kernel, YardGuide::TopItem(m_Kernel))) {
                position = unload->position;
                m_NavigateHint = unload->hint;
                return true;
            }
        }
        // The standing tree nearest to the guide tree, which may have been felled.
        IYardWorld* world = YardLinks::Get().world;
        // The guide point serves twice: as the centre of the tree search and as the fallback when
        // no tree stands. Without it the search is centred on the main player.
        const std::optional<Engine::Vec3> guide = world ? world->FindScenePoint("GuideTree") : std::nullopt;
        const std::optional<Engine::Vec3> tree =
            world ? world->FindStandingTree(
                        {}, guide.value_or(KernelExtend::GetPosition(m_Kernel, m_Kernel.GetMainPlayer())))
                  : std::nullopt;
        position = tree ? *tree : guide.value_or(Engine::Vec3(0));
        // False only when there is neither a tree nor a guide point; the position is then the
        // origin.
        return tree || guide;
    }
};

class TaskProcessorTrash final : public CountingProcessor<CommandID::OnPlayerTrash> {
public:
    using CountingProcessor::CountingProcessor;

    // Points at goods while the player carries nothing, and at the trash can once anything is in
    // hand or no store has goods to fetch.
    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset) override
    {
        screenOffset = Engine::Vec3(0);
        IBuildingQueries* buildings = m_TaskModule.buildings();
        // With nothing to throw, the player picks up logs first, from the nearest store that has some.
        if (YardGuide::CarriedCount(m_Kernel) == 0 && buildings) {
            std::optional<GuideSpot> nearest;
            const Engine::Vec3 player = KernelExtend::GetPosition(m_Kernel, m_Kernel.GetMainPlayer());
            for (const ObjectID building : buildings->GetActiveBuildings()) {
                const TDBuilding* row = TDBuildingTable::GetData(BuildingUIDOf(building));
                if (!row || row->script() != BuildingScript::Store)
                    continue;
                // The item asked for is the first one in the store's own table row, so different
                // stores may offer different goods. A store for which Fetch gives no spot is left
                // out.
                const std::optional<GuideSpot> spot = YardGuide::Fetch(m_Kernel, row->inStoreItem1());
                // The first spot found is taken, and later ones replace it only when strictly
                // nearer. With stores at distances 6, 4 and 4 the second one is kept.
                if (spot &&
                    (!nearest || glm::length(spot->position - player) < glm::length(nearest->position - player)))
                    nearest = spot;
            }
            if (nearest) {
                position = nearest->position;
                m_NavigateHint = nearest->hint;
                return true;
            }
        }
        const ObjectID trashCan = buildings ? buildings->FindNearestBuilding(BuildingScript::TrashCan) : ObjectID();
        IYardWorld* world = YardLinks::Get().world;
        const std::optional<Engine::Vec3> drop =
            world && !trashCan.isZero() ? world->GetBuildingSpot(trashCan, BuildingSpot::Use) : std::nullopt;
        // A can without a Use spot is pointed at 2 units above its own position.
        position = drop ? *drop : KernelExtend::GetPosition(m_Kernel, trashCan) + Engine::Vec3(0, 2, 0);
        return true;
    }
};

// Counts units of one item brought to one building. Besides the count, a report that the building
// is full also finishes the task.
class TaskProcessorCarry final : public TaskProcessor {
public:
    struct TaskTargetCarry final : ITaskTarget {
        std::string itemId;
        int needNum = 0;
        int buildingId = 0;
        // The fields come in the order item id, needed number, building id. The reads have to stay
        // in that order, since each one takes the next field.
        void Parse(std::string_view text) override
        {
            TargetReader reader(text);
            itemId = reader.String();
            needNum = reader.Int();
            buildingId = reader.Int();
        }
    };

    using TaskProcessor::TaskProcessor;

    std::string GetText() override
    {
        const TaskTargetCarry* carry = target<TaskTargetCarry>();
        return carry ? GetTextByProgress(TDItemTable::GetItemName(carry->itemId), BuildingName(carry->buildingId))
                     : std::string();
    }

    // The destination is looked up first: without a carry-in position there the result is false,
    // and no fetching is suggested. One matching item in hand is enough to be sent to the
    // building, even if needNum is larger.
    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset) override
    {
        position = Engine::Vec3(0);
        screenOffset = Engine::Vec3(0);
        const TaskTargetCarry* carry = target<TaskTargetCarry>();
        IYardWorld* world = YardLinks::Get().world;
        if (!carry || !world)
            return false;
        const ObjectID building = BuildingObjectOf(carry->buildingId);
        const std::optional<Engine::Vec3> spot = world->GetCarryInPos(building, 0);
        if (!spot)
            return false;
        // Without the goods in hand the player fetches them first: from a store or a mill that holds some, or from
        // the trees; with a bag full of other goods, they unload it.
        if (YardGuide::CarriedCount(m_Kernel, carry->itemId) == 0) {
            // Stays empty when nothing can be unloaded or fetched; the pointer then goes to the
            // destination although the hands lack the goods.
            std::optional<GuideSpot> first;
            if (YardGuide::FreePlaces(m_Kernel) <= 0)
                first = YardGuide::Unload(m_Kernel, YardGuide::TopItem(m_Kernel));
            else
                first = YardGuide::Fetch(m_Kernel, carry->itemId, building);
            if (first) {
                position = first->position;
                m_NavigateHint = first->hint;
                return true;
            }
        }
        // The pointer is lifted by 0.2 in y above the carry-in position.
        position = *spot + Engine::Vec3(0, 0.2f, 0);
        return true;
    }

protected:
    int GetMaxProgress() override
    {
        const TaskTargetCarry* carry = target<TaskTargetCarry>();
        return carry ? carry->needNum : 0;
    }
    void CheckComplete() override { CheckCompleteByProgress(); }
    void OnExecuting() override
    {
        // The two commands work differently: the first adds the units carried, the second sets
        // progress straight to the maximum.
        AddDynamicCommand(CommandID::OnPlayerCarry, {this, &TaskProcessorCarry::OnPlayerCarry});
        AddDynamicCommand(CommandID::OnPlayerCarryFullStore, {this, &TaskProcessorCarry::OnPlayerCarryFullStore});
    }

private:
    bool IsTargetBuilding(ObjectID building) const
    {
        const TaskTargetCarry* carry = target<TaskTargetCarry>();
        // The command carries a building object while the target holds a table id, so the object
        // is converted before comparing.
        return carry && BuildingUIDOf(building) == carry->buildingId;
    }
    // (item id, count, building id)
    void OnPlayerCarry(ObjectID, ObjectID, const IVarList& args)
    {
        // Item and building must both match, or the delivery is ignored. The count is added whole
        // and cut at the maximum: 8 stored of 10 with 5 carried gives 10.
        const TaskTargetCarry* carry = target<TaskTargetCarry>();
        if (carry && args.GetString(0) == carry->itemId && IsTargetBuilding(args.GetObject(2)))
            AddProgress(args.GetInt32(1));
    }
    // (building id)
    void OnPlayerCarryFullStore(ObjectID, ObjectID, const IVarList& args)
    {
        // A full building can take no more, so the rest is credited: with 12 of 20 carried,
        // progress jumps to 20 and the task completes.
        if (IsTargetBuilding(args.GetObject(0)))
            SetProgress(GetMaxProgress());
    }
};

// The target number is a building id here, not an amount. Completion therefore asks whether that
// building is activated and does not use the stored progress, which this kind never writes.
class TaskProcessorBuildingUnlock final : public ValueProcessor {
public:
    using ValueProcessor::ValueProcessor;

    std::string GetText() override
    {
        const TDTask* task = row();
        const TaskTargetValue* value = target<TaskTargetValue>();
        return task && value ? TDLanguageTable::GetFormat(task->text(), BuildingName(value->value)) : std::string();
    }
    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset) override
    {
        const TaskTargetValue* value = target<TaskTargetValue>();
        return GetBuildingNavPos(BuildingObjectOf(value ? value->value : 0), position, screenOffset);
    }
    // Returns what is left to pay for the unlock, not the full price: of 50 units with 20 already
    // put in, 30 remain. A part that is fully paid stays in the list with a count of 0.
    std::optional<std::vector<ItemGroup>> NextCost() override
    {
        const TaskTargetValue* value = target<TaskTargetValue>();
        const TDBuilding* building = value ? TDBuildingTable::GetData(value->value) : nullptr;
        auto* buildings = m_Kernel.GetModule<BuildingModule>();
        if (!building || !buildings)
            return std::nullopt;
        std::vector<ItemGroup> rest;
        for (const ItemGroup& part : building->costItemList())
            rest.push_back({part.itemID, part.count - buildings->GetUnlockNeedCurrentValue(value->value, part.itemID)});
        return rest;
    }

protected:
    // Replaces the inherited maximum, which would be the building's id; an unlock is a single
    // step.
    int GetMaxProgress() override { return 1; }
    void OnExecuting() override
    {
        AddDynamicCommand(CommandID::OnBuildingUnlock, {this, &TaskProcessorBuildingUnlock::OnUnlock});
    }
    void CheckComplete() override
    {
        const TaskTargetValue* value = target<TaskTargetValue>();
        IBuildingQueries* buildings = m_TaskModule.buildings();
        // Also run from Start, so a building that is open before the task begins completes it at
        // once.
        if (value && buildings && buildings->IsActivated(BuildingObjectOf(value->value)))
            CompleteTask();
    }

private:
    // The building in the command is not looked at: whichever one was unlocked, the target
    // building is asked again.
    void OnUnlock(ObjectID, ObjectID, const IVarList&) { CheckComplete(); }
};

// A kind whose progress is a value read from the game, at start and on each of its commands.
class ReadingProcessor : public ValueProcessor {
public:
    using ValueProcessor::ValueProcessor;

protected:
    // Returns the present total, not a change since the last call, because the result goes to
    // SetProgress as it is.
    virtual int ReadValue() = 0;
    void Refresh(ObjectID, ObjectID, const IVarList&) { SetProgress(ReadValue()); }
    void Listen(CommandID command) { AddDynamicCommand(command, {this, &ReadingProcessor::Refresh}); }
    // What was reached before the task began counts, since the first reading replaces the stored
    // progress. SetProgress returns early when the reading equals the stored value; the
    // CheckComplete in Start covers that case.
    void OnExecuting() override
    {
        ListenAll();
        SetProgress(ReadValue());
    }
    // Only subscribes; the first reading is taken by OnExecuting right after it.
    virtual void ListenAll() = 0;
};

// Follows the level of one upgrade line of one building up to the level asked for.
class TaskProcessorBuildingUpgrade final : public ReadingProcessor {
public:
    struct TaskTargetBuildingUpgrade final : ITaskTarget {
        int buildingId = 0;
        int upgradeType = 0;
        int level = 0;
        // The fields come in the order building id, upgrade type, level.
        void Parse(std::string_view text) override
        {
            TargetReader reader(text);
            buildingId = reader.Int();
            upgradeType = reader.Int();
            level = reader.Int();
        }
    };

    using ReadingProcessor::ReadingProcessor;

    std::string GetText() override
    {
        const TaskTargetBuildingUpgrade* upgrade = target<TaskTargetBuildingUpgrade>();
        if (!upgrade)
            return {};
        // The upgrade type is also the key of the property table, which supplies the line's name.
        // A missing row or an empty name gives an empty text.
        const TDProp* prop = TDPropTable::GetData(upgrade->upgradeType);
        const std::string propName =
            prop && !prop->propName().empty() ? HelperExtend::ToLanguage(prop->propName()) : std::string();
        return GetTextByProgress(BuildingName(upgrade->buildingId), propName);
    }
    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset) override
    {
        const TaskTargetBuildingUpgrade* upgrade = target<TaskTargetBuildingUpgrade>();
        return GetBuildingNavPos(BuildingObjectOf(upgrade ? upgrade->buildingId : 0), position, screenOffset);
    }
    int GuidedUpgradeType(int buildingUid) override
    {
        const TaskTargetBuildingUpgrade* upgrade = target<TaskTargetBuildingUpgrade>();
        // The result 0 means that there is no line to guide to at this building.
        return upgrade && upgrade->buildingId == buildingUid ? upgrade->upgradeType : 0;
    }
    std::optional<std::vector<ItemGroup>> NextCost() override
    {
        const TaskTargetBuildingUpgrade* upgrade = target<TaskTargetBuildingUpgrade>();
        // Prices the next step only: with the line at level 2 and a target of 5, the cost comes
        // from row 2, not from rows 2 to 4 together.
        return upgrade ? UpgradeCost(upgrade->buildingId, upgrade->upgradeType) : std::nullopt;
    }

protected:
    int GetMaxProgress() override
    {
        const TaskTargetBuildingUpgrade* upgrade = target<TaskTargetBuildingUpgrade>();
        return upgrade ? upgrade->level : 0;
    }
    void ListenAll() override { Listen(CommandID::OnBuildingUpgradeInfoRecChanged); }
    int ReadValue() override
    {
        const TaskTargetBuildingUpgrade* upgrade = target<TaskTargetBuildingUpgrade>();
        IBuildingQueries* buildings = m_TaskModule.buildings();
        return upgrade && buildings
                   ? buildings->GetUpgradeTypeLevel(BuildingObjectOf(upgrade->buildingId), upgrade->upgradeType)
                   : 0;
    }
};

// Follows a building's star level. A star may first require levels in the building's upgrade
// lines, so the hint, the cost and the guided line turn to the first such lack until none is left.
class TaskProcessorBuildingUpStar final : public ReadingProcessor {
public:
    struct TaskTargetBuildingUpStar final : ITaskTarget {
        int buildingId = 0;
        int star = 0;
        void Parse(std::string_view text) override
        {
            TargetReader reader(text);
            buildingId = reader.Int();
            star = reader.Int();
        }
    };

    using ReadingProcessor::ReadingProcessor;

    std::string GetText() override
    {
        const TaskTargetBuildingUpStar* star = target<TaskTargetBuildingUpStar>();
        return star ? GetTextByProgress(BuildingName(star->buildingId)) : std::string();
    }
    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset) override
    {
        const TaskTargetBuildingUpStar* star = target<TaskTargetBuildingUpStar>();
        // The levels that the next star asks for are raised first, at the same building: the hint names the first.
        if (const std::optional<BuildingStarLimitData> missing = MissingForStar(); missing && star) {
            const TDProp* prop = TDPropTable::GetData(missing->limitType);
            m_NavigateHint = TDLanguageTable::GetFormat(
                "Guide_StarNeeds",
                prop && !prop->propName().empty() ? HelperExtend::ToLanguage(prop->propName()) : std::string(),
                missing->limitLv, BuildingName(star->buildingId));
        }
        return GetBuildingNavPos(BuildingObjectOf(star ? star->buildingId : 0), position, screenOffset);
    }
    std::optional<std::vector<ItemGroup>> NextCost() override
    {
        const TaskTargetBuildingUpStar* star = target<TaskTargetBuildingUpStar>();
        const TDBuilding* row = star ? TDBuildingTable::GetData(star->buildingId) : nullptr;
        if (!row)
            return std::nullopt;
        // A missing level is priced before the star: as long as one is lacking, the star's own
        // cost is not returned.
        if (const std::optional<BuildingStarLimitData> missing = MissingForStar())
            return UpgradeCost(star->buildingId, missing->limitType);
        std::vector<int> types;
        TDBuildingUpgradeTable::GetUpgradeTypeData(row->starUpgradeID(), types);
        // The star's cost stands on the row of the group's first type at the current star level,
        // the same row on which MissingForStar finds the conditions.
        const TDBuildingUpgrade* next =
            types.empty() ? nullptr
                          : TDBuildingUpgradeTable::GetData(
                                row->starUpgradeID(), types.front(),
                                m_Kernel.GetInt(BuildingObjectOf(star->buildingId), ObjectPropName::StarLevel));
        return next ? std::optional(std::vector<ItemGroup>{next->costData()}) : std::nullopt;
    }
    int GuidedUpgradeType(int buildingUid) override
    {
        const TaskTargetBuildingUpStar* star = target<TaskTargetBuildingUpStar>();
        const std::optional<BuildingStarLimitData> missing = MissingForStar();
        return star && missing && star->buildingId == buildingUid ? missing->limitType : 0;
    }

protected:
    int GetMaxProgress() override
    {
        const TaskTargetBuildingUpStar* star = target<TaskTargetBuildingUpStar>();
        return star ? star->star : 0;
    }
    // Only a change of star moves the progress; raising a required line changes the hint and the
    // cost but not the reading.
    void ListenAll() override { Listen(CommandID::OnBuildingStarLevelChanged); }

    // The first upgrade line whose level the building's next star asks for and that it lacks; none when it lacks none.
    std::optional<BuildingStarLimitData> MissingForStar() const
    {
        const TaskTargetBuildingUpStar* star = target<TaskTargetBuildingUpStar>();
        IBuildingQueries* buildings = m_TaskModule.buildings();
        const TDBuilding* row = star ? TDBuildingTable::GetData(star->buildingId) : nullptr;
        if (!row || !buildings)
            return std::nullopt;
        const ObjectID building = BuildingObjectOf(star->buildingId);
        std::vector<int> types;
        TDBuildingUpgradeTable::GetUpgradeTypeData(row->starUpgradeID(), types);
        // The conditions stand on the row of the group's first type at the current star.
        const TDBuildingUpgrade* next =
            types.empty() ? nullptr
                          : TDBuildingUpgradeTable::GetData(row->starUpgradeID(), types.front(),
                                                            m_Kernel.GetInt(building, ObjectPropName::StarLevel));
        // No row at the current star means that there is no condition to check. The result is then
        // empty, just as when all levels are reached, so an empty result alone doesn't prove that
        // a further star exists.
        if (!next)
            return std::nullopt;
        // The table order decides which lack is named. If the limits ask for level 3 and then
        // level 2, and the lines stand at 3 and 1, the second limit is returned.
        for (const BuildingStarLimitData& limit : next->starLimitDataList()) {
            if (buildings->GetUpgradeTypeLevel(building, limit.limitType) < limit.limitLv)
                return limit;
        }
        return std::nullopt;
    }

    int ReadValue() override
    {
        const TaskTargetBuildingUpStar* star = target<TaskTargetBuildingUpStar>();
        // The star level is a property of the building object itself, while the levels of upgrade
        // lines come from the building queries.
        return star ? m_Kernel.GetInt(BuildingObjectOf(star->buildingId), ObjectPropName::StarLevel) : 0;
    }
};

class TaskProcessorStrength final : public ReadingProcessor {
public:
    using ReadingProcessor::ReadingProcessor;

    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset) override
    {
        return GetHomeNavPos(position, screenOffset);
    }
    // The player's own steps are paid in cash.
    std::optional<std::vector<ItemGroup>> NextCost() override { return std::vector<ItemGroup>{}; }

protected:
    // The command is not filtered by role: whoever's level changed, the reading is taken again for
    // the main player's role.
    void ListenAll() override { Listen(CommandID::OnRoleLevelChanged); }
    int ReadValue() override
    {
        RoleModule* roles = m_TaskModule.roleModule();
        // Counts finished steps, so the current one is taken off: step 1 reads as 0 and step 4 as
        // 3. The floor of 0 keeps a step of 0 from reading as -1.
        return roles ? std::max(roles->GetStep(mainRole()) - 1, 0) : 0;
    }
    // Compares a fresh reading with the target and leaves the stored progress out of the decision.
    void CheckComplete() override
    {
        if (ReadValue() >= GetMaxProgress())
            CompleteTask();
    }
};

class TaskProcessorLevelUp final : public ReadingProcessor {
public:
    using ReadingProcessor::ReadingProcessor;

    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset) override
    {
        return GetHomeNavPos(position, screenOffset);
    }
    // The player's own steps are paid in cash.
    std::optional<std::vector<ItemGroup>> NextCost() override { return std::vector<ItemGroup>{}; }

protected:
    void ListenAll() override { Listen(CommandID::OnRoleLevelChanged); }
    int ReadValue() override
    {
        RoleModule* roles = m_TaskModule.roleModule();
        // The level counts as it stands, with nothing taken off as in the Strength kind: level 3
        // is a progress of 3.
        return roles ? roles->GetLevel(mainRole()) : 0;
    }
};

// Counts hires reported while the task runs, on top of the stored progress. It adds the increases
// and never reads the pub's total, so hires made before the task don't count.
class TaskProcessorRecruit final : public ValueProcessor {
public:
    using ValueProcessor::ValueProcessor;

    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset) override
    {
        return GetPubNavPos(position, screenOffset);
    }
    std::optional<std::vector<ItemGroup>> NextCost() override { return HireCost(); }

protected:
    void OnExecuting() override
    {
        AddDynamicCommand(CommandID::OnPubTotalRecruitCountChanged, {this, &TaskProcessorRecruit::OnRecruited});
    }

private:
    // (increase of the total)
    void OnRecruited(ObjectID, ObjectID, const IVarList& args) { AddProgress(args.GetInt32(0)); }
};

// Counts the owned engineers that have reached a given level. The target therefore holds two
// numbers, and only the first is the maximum.
class TaskProcessorEngineer final : public ReadingProcessor {
public:
    struct TaskTargetEngineer final : ITaskTarget {
        int num = 0;
        int level = 0;
        // The number of engineers comes first, then the level: the fields 3 and 5 ask for three
        // engineers at level 5 or above.
        void Parse(std::string_view text) override
        {
            TargetReader reader(text);
            num = reader.Int();
            level = reader.Int();
        }
    };

    using ReadingProcessor::ReadingProcessor;

    std::string GetText() override
    {
        const TaskTargetEngineer* engineer = target<TaskTargetEngineer>();
        return engineer ? GetTextByProgress(engineer->level) : std::string();
    }
    std::optional<std::vector<ItemGroup>> NextCost() override
    {
        // The guided engineer's next level, or else a hire, which brings pieces.
        const std::string id = GuidedEngineer();
        const TDRole* role = id.empty() ? nullptr : TDRoleTable::GetData(id, false);
        RoleModule* roles = m_TaskModule.roleModule();
        // The row of the level now held carries the price of the next one. A level of 0 is read as
        // 1, so the lookup starts at row 1.
        const TDRoleUpgrade* held =
            role && roles ? TDRoleUpgradeTable::GetData(role->upgradeGroupId(), std::max(roles->GetLevel(id), 1))
                          : nullptr;
        // Reached when no engineer is ready to be raised, or when the role or its upgrade row is
        // missing.
        if (!held)
            return HireCost();
        // The price is fractional in the table while an item count is whole, so it is rounded up:
        // 12.3 becomes 13.
        return std::vector<ItemGroup>{
            {held->costMoney(), static_cast<std::int64_t>(std::ceil(held->costMoneyValue()))}};
    }
    // Returns the first match in the order of the owned list, not the cheapest or the one nearest
    // to the goal, and an empty id when none fits. NextCost calls it too, so the price shown
    // belongs to the engineer pointed at.
    std::string GuidedEngineer() override
    {
        // An owned engineer below the level asked for whose pieces pay for their next level.
        const TaskTargetEngineer* engineer = target<TaskTargetEngineer>();
        EngineerModule* engineers = m_TaskModule.engineerModule();
        RoleModule* roles = m_TaskModule.roleModule();
        if (!engineer || !engineers || !roles)
            return {};
        std::vector<std::string> owned;
        engineers->GetAllOwnEngineer(owned);
        for (const std::string& id : owned) {
            const TDRole* role = TDRoleTable::GetData(id, false);
            const int level = roles->GetLevel(id);
            const TDRoleUpgrade* held =
                role ? TDRoleUpgradeTable::GetData(role->upgradeGroupId(), std::max(level, 1)) : nullptr;
            int usable = 0;
            int total = 0;
            roles->GetCanUseChipNum(id, usable, total);
            // The last condition passes over engineers at the final step of their group, who have
            // no next level to buy. With level 5 asked for, an engineer at level 4 with 12 usable
            // pieces against a cost of 10 is chosen if the group has a step after the current one.
            if (held && level < engineer->level && usable >= held->costChip() &&
                TDRoleUpgradeTable::GetData(held->groupID(), held->step() + 1))
                return id;
        }
        return {};
    }

protected:
    int GetMaxProgress() override
    {
        const TaskTargetEngineer* engineer = target<TaskTargetEngineer>();
        return engineer ? engineer->num : 0;
    }
    // The count depends on who is owned and on their levels, so both commands lead to a new
    // reading.
    void ListenAll() override
    {
        Listen(CommandID::OnEngineerPieceCountChanged);
        Listen(CommandID::OnRoleLevelChanged);
    }
    int ReadValue() override
    {
        const TaskTargetEngineer* engineer = target<TaskTargetEngineer>();
        EngineerModule* engineers = m_TaskModule.engineerModule();
        RoleModule* roles = m_TaskModule.roleModule();
        if (!engineer || !engineers || !roles)
            return 0;
        engineers->GetAllOwnEngineer(m_EngineerList);
        // Higher levels count as well: with level 5 asked for, engineers at levels 5, 6 and 2 give
        // 2.
        return static_cast<int>(std::ranges::count_if(
            m_EngineerList, [&](const std::string& role) { return roles->GetLevel(role) >= engineer->level; }));
    }

private:
    // Working list of ReadValue. GuidedEngineer fills a local list of its own and leaves this one
    // alone.
    std::vector<std::string> m_EngineerList;
};

// Follows the pub's level. Hires have to reach a threshold before the level can be paid for, so
// the hint and the cost deal with the hires first.
class TaskProcessorPubRecruitLevel final : public ReadingProcessor {
public:
    using ReadingProcessor::ReadingProcessor;

    bool GetNavigatePos(Engine::Vec3& position, Engine::Vec3& screenOffset) override
    {
        // The pub's next level waits for more hires: the hint says how many.
        PubModule* pub = m_TaskModule.pubModule();
        const TDBuildingPub* level = pub ? TDBuildingPubTable::GetDataByPubLv(pub->GetLv()) : nullptr;
        // At the last level there is no further row, so no hint is set. A non-null level also
        // implies a non-null pub, which is why pub is used below without a check.
        if (level && TDBuildingPubTable::GetDataByPubLv(level->pubLv() + 1)) {
            int progress = 0;
            int need = 0;
            TDBuildingPubTable::GetExpByCntAndLv(level->pubLv(), pub->GetValidRecruitCount(), progress, need);
            // The hint gives the difference: 7 valid hires against a need of 10 names 3.
            if (progress < need)
                m_NavigateHint = TDLanguageTable::GetFormat("UI_PubUpgradePanel_CannotReachTips", need - progress);
        }
        return GetPubNavPos(position, screenOffset);
    }
    std::optional<std::vector<ItemGroup>> NextCost() override
    {
        PubModule* pub = m_TaskModule.pubModule();
        const TDBuildingPub* level = pub ? TDBuildingPubTable::GetDataByPubLv(pub->GetLv()) : nullptr;
        if (!level)
            return std::nullopt;
        int progress = 0;
        int need = 0;
        TDBuildingPubTable::GetExpByCntAndLv(level->pubLv(), pub->GetValidRecruitCount(), progress, need);
        // While hires are lacking, the next expense is a hire; once there are enough, it is the
        // upgrade cost on the current level's row.
        return progress < need ? HireCost() : std::optional(std::vector<ItemGroup>{level->upgradeCostData()});
    }

protected:
    // The pub's level is read again when a building's star level changes; a hire by itself causes
    // no reading.
    void ListenAll() override { Listen(CommandID::OnBuildingStarLevelChanged); }
    int ReadValue() override
    {
        PubModule* pub = m_TaskModule.pubModule();
        return pub ? pub->GetLv() : 0;
    }
};

// Builds the processor as its concrete class and hands it over through a base pointer, so the pair
// owns it and callers see only the TaskProcessor interface.
template <class T>
std::pair<TaskType, std::unique_ptr<TaskProcessor>> Make(TaskType type, IKernel& kernel, TaskModule& taskModule)
{
    return {type, std::make_unique<T>(kernel, taskModule)};
}

} // namespace

// Creates one processor for each listed type, and the caller owns them. They keep using the kernel
// and the task module they were given, so both must outlive the returned list. A new kind has to
// be added here to be available to the caller.
std::vector<std::pair<TaskType, std::unique_ptr<TaskProcessor>>> MakeTaskProcessors(IKernel& kernel,
                                                                                    TaskModule& taskModule)
{
    // Filled by push_back because the pairs hold unique pointers: they can be moved but not
    // copied, which rules out an initializer list.
    std::vector<std::pair<TaskType, std::unique_ptr<TaskProcessor>>> processors;
    processors.push_back(Make<TaskProcessorChop>(TaskType::Chop, kernel, taskModule));
    processors.push_back(Make<TaskProcessorCarry>(TaskType::Carry, kernel, taskModule));
    processors.push_back(Make<TaskProcessorTrash>(TaskType::Trash, kernel, taskModule));
    processors.push_back(Make<TaskProcessorBuildingUnlock>(TaskType::BuildingUnlock, kernel, taskModule));
    processors.push_back(Make<TaskProcessorBuildingUpgrade>(TaskType::BuildingUpgrade, kernel, taskModule));
    processors.push_back(Make<TaskProcessorBuildingUpStar>(TaskType::BuildingUpStar, kernel, taskModule));
    processors.push_back(Make<TaskProcessorStrength>(TaskType::Strength, kernel, taskModule));
    processors.push_back(Make<TaskProcessorLevelUp>(TaskType::LevelUp, kernel, taskModule));
    processors.push_back(Make<TaskProcessorRecruit>(TaskType::Recruit, kernel, taskModule));
    processors.push_back(Make<TaskProcessorEngineer>(TaskType::Engineer, kernel, taskModule));
    processors.push_back(Make<TaskProcessorPubRecruitLevel>(TaskType::PubRecruitLevel, kernel, taskModule));
    return processors;
}

} // namespace Brell
