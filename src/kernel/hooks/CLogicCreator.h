#pragma once

#include "kernel/IDumpAble.h"
#include "kernel/hooks/CLogicCallBackSet.h"
#include "kernel/hooks/LogicEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace DruneEngine {

// One logic class: the hooks of its objects by event, command id and custom message id. Its lists also hold the hooks
// of all its ancestors, so that running one never walks the class tree.
class CLogicCreator final : public IDumpAble {
public:
    // Command and custom message ids lie below this.
    static constexpr int MessageIdLimit = 2048;

    explicit CLogicCreator(std::string name) : m_Name(std::move(name)) {}

    const std::string& name() const { return m_Name; }

    // The child gets a copy of every hook present now, and every hook added later.
    void AddChild(CLogicCreator& child);
    bool Inherit(const CLogicCreator* parent);

    // Each adds to this class and all below it; false for an event or id out of range.
    bool AddClassHook(LogicEvent type, const LogicClassCallBack& func, int prior, InitStage initState);
    bool AddEventHook(LogicEvent type, const LogicEventCallBack& func, int prior, InitStage initState);
    bool AddCommandHook(int commandID, const LogicEventCallBack& func, int prior, InitStage initState,
                        bool isForLua = false);
    bool AddCustomHook(int customID, const LogicEventCallBack& func, int prior, InitStage initState);

    // These touch this class only. RemoveCommandHook takes the last live match.
    bool RemoveCommandHook(int commandID, const LogicEventCallBack& func);
    void RemoveStageHooks(InitStage initStage);
    void RemoveForLuaCommandHooks();

    // A run stops when the life of `owner`, the object that it is about, ends.
    void RunEventCallback(LogicEvent event, ObjectID self, ObjectID sender, const IVarList& args,
                          Base::Life owner = {});
    void RunCommandHook(int msgID, ObjectID self, ObjectID sender, const IVarList& args, Base::Life owner = {});
    void RunCustomHook(int msgID, ObjectID self, ObjectID sender, const IVarList& args, Base::Life owner = {});
    void RunClassCallback(LogicEvent event, int classIndex);

    // Deletes the removed hooks of one command id, a different one on each call.
    void Update();

    void Dump(VarList& result) const override;

private:
    // Hook lists by number, each made on first use and never moved or freed, since it may be running.
    class HookTable {
    public:
        explicit HookTable(int limit) : m_Limit(limit) {}

        CLogicCallBackSet* Find(int id) const;
        // Null for an id out of range.
        CLogicCallBackSet* FindOrAdd(int id);

        template <class Visit>
        void ForEach(Visit visit) const
        {
            for (int id = 0; id < std::ssize(m_Sets); ++id) {
                if (CLogicCallBackSet* set = Find(id))
                    visit(id, *set);
            }
        }

    private:
        std::vector<std::unique_ptr<CLogicCallBackSet>> m_Sets;
        int m_Limit;
    };

    using Table = HookTable CLogicCreator::*;
    static const Table AllTables[3];

    bool AddHook(Table table, int id, const CLogicCallBackSet::Func& func, int prior, InitStage stage, bool isForLua);

    std::string m_Name;
    std::vector<CLogicCreator*> m_Children;
    HookTable m_EventCB{static_cast<int>(LogicEvent::Max)};
    HookTable m_CommandCB{MessageIdLimit};
    HookTable m_CustomCB{MessageIdLimit};
    int m_CheckCommandIndex = 0;
};

} // namespace DruneEngine
