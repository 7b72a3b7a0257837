#pragma once

#include "foundation/ItemGroup.h"
#include "tables/core/Table.h"

namespace Brell {

enum class TaskType {
    None,
    Chop,
    Carry,
    Trash,
    BuildingUnlock,
    BuildingUpgrade,
    BuildingUpStar,
    Strength,
    LevelUp,
    Recruit,
    Engineer,
    PubRecruitLevel,
};

// What a task asks for, in the form that its kind needs.
class ITaskTarget {
public:
    virtual ~ITaskTarget() = default;
    virtual void Parse(std::string_view target) = 0;
};

// One task. The table's order is the chain's.
class TDTask : public TableRecord {
public:
    Column<int> iD{this, "ID"};
    Column<int> type{this, "Type"};
    Column<std::string> target{this, "Target"};
    Column<std::string> reward{this, "Reward"};
    Column<std::string> text{this, "Text"};

    const std::optional<ItemGroup>& rewardItem() const { return m_RewardItem; }

    // The target is parsed once, as the class first asked for; another class gets null.
    template <std::derived_from<ITaskTarget> T>
    const T* GetTarget() const
    {
        if (!m_TaskTarget) {
            m_TaskTarget = std::make_unique<T>();
            m_TaskTarget->Parse(target());
        }
        return dynamic_cast<const T*>(m_TaskTarget.get());
    }

    void Reset() override
    {
        m_TaskTarget.reset();
        m_RewardItem = reward().empty() ? std::nullopt : std::optional(Helper::ToItemGroup(reward()));
    }

private:
    std::optional<ItemGroup> m_RewardItem;
    mutable std::unique_ptr<ITaskTarget> m_TaskTarget;
};

class TDTaskTable : public Table<TDTaskTable, TDTask, int> {
public:
    static constexpr std::string_view FileName = "task";

    TDTaskTable() : Table("TDTask", Records::AllDuringParse) {}
};

} // namespace Brell
