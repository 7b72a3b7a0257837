#pragma once

#include "kernel/hooks/CallBacks.h"
#include "kernel/hooks/InitStage.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace DruneEngine {

// The hooks of one event, command or custom message of a logic class, sorted by priority.
//
// The list may change while it runs: every hook present at the start and not removed meanwhile runs exactly once, and
// hooks added meanwhile wait for the next run.
class CLogicCallBackSet {
public:
    using Func = std::variant<LogicEventCallBack, LogicClassCallBack>;

    // Entries marked for removal included.
    int count() const { return static_cast<int>(m_List.size()); }

    // Among equal priorities the hook goes last, or first with `insert`.
    void Add(Func func, int prior, InitStage initStage, bool insert = false, bool isForLua = false);
    // Inserts a copy of each live hook of `other`, which reverses the order of equal priorities.
    void Add(const CLogicCallBackSet& other);

    // These only mark an entry; CheckRemove deletes the marked ones. A run marks hooks whose target has gone.
    void RemoveAt(int index);
    bool RemoveLast(const LogicEventCallBack& func);
    void CheckRemove();

    // These delete at once, or merely mark while the list is running.
    void RemoveStage(InitStage initStage);
    void RemoveForLua();

    // The hook at `index` when it is live and has that shape, else null. Valid until the list changes.
    template <class CallBack>
    const CallBack* GetFunc(int index, int* perfIndex = nullptr) const
    {
        const LogicCallBack* entry = index >= 0 && index < count() ? &m_List[static_cast<std::size_t>(index)] : nullptr;
        const CallBack* func = entry && !entry->isRemoving ? std::get_if<CallBack>(&entry->func) : nullptr;
        if (func && !*func)
            func = nullptr;
        if (perfIndex)
            *perfIndex = func ? entry->perfIndex : Performance::NoIndex;
        return func;
    }

    // Each runs the hooks of its own shape, until the life of `owner` ends.
    void Run(ObjectID self, ObjectID sender, const IVarList& args, Base::Life owner = {});
    void Run(int classIndex);

private:
    struct LogicCallBack {
        Func func;
        int prior = 0;
        InitStage initStage = InitStage::None;
        bool isRemoving = false;
        bool isForLua = false;
        int perfIndex = Performance::NoIndex;
        std::uint64_t serial = 0; // order of arrival, which lets a run find its place again after an insertion
    };

    template <class CallBack, class... Args>
    void RunShape(Base::Life owner, const Args&... args);
    template <class Predicate>
    void RemoveWhere(Predicate matches);

    std::vector<LogicCallBack> m_List;
    std::uint64_t m_NextSerial = 0;
    int m_RunDepth = 0;
    bool m_NeedRemove = false;
};

} // namespace DruneEngine
