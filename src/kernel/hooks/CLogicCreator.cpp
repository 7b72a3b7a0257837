#include "kernel/hooks/CLogicCreator.h"

#include "base/Format.h"
#include "kernel/values/VarList.h"

namespace DruneEngine {

namespace {

// A command with more subscribers than this is most likely leaking them.
constexpr int SuspiciousHookCount = 100;

} // namespace

const CLogicCreator::Table CLogicCreator::AllTables[3] = {&CLogicCreator::m_EventCB, &CLogicCreator::m_CommandCB,
                                                          &CLogicCreator::m_CustomCB};

CLogicCallBackSet* CLogicCreator::HookTable::Find(int id) const
{
    return id >= 0 && id < std::ssize(m_Sets) ? m_Sets[static_cast<std::size_t>(id)].get() : nullptr;
}

CLogicCallBackSet* CLogicCreator::HookTable::FindOrAdd(int id)
{
    if (id < 0 || id >= m_Limit)
        return nullptr;
    const auto index = static_cast<std::size_t>(id);
    if (index >= m_Sets.size())
        m_Sets.resize(index + 1);
    if (!m_Sets[index])
        m_Sets[index] = std::make_unique<CLogicCallBackSet>();
    return m_Sets[index].get();
}

void CLogicCreator::AddChild(CLogicCreator& child)
{
    m_Children.push_back(&child);
    child.Inherit(this);
}

bool CLogicCreator::Inherit(const CLogicCreator* parent)
{
    if (!parent)
        return false;
    for (const Table table : AllTables)
        (parent->*table).ForEach([&](int id, const CLogicCallBackSet& set) { (this->*table).FindOrAdd(id)->Add(set); });
    return true;
}

bool CLogicCreator::AddHook(Table table, int id, const CLogicCallBackSet::Func& func, int prior, InitStage stage,
                            bool isForLua)
{
    CLogicCallBackSet* set = (this->*table).FindOrAdd(id);
    if (!set)
        return false;
    set->Add(func, prior, stage, false, isForLua);
    for (CLogicCreator* child : m_Children)
        child->AddHook(table, id, func, prior, stage, isForLua);
    return true;
}

bool CLogicCreator::AddClassHook(LogicEvent type, const LogicClassCallBack& func, int prior, InitStage initState)
{
    return AddHook(&CLogicCreator::m_EventCB, static_cast<int>(type), func, prior, initState, false);
}

bool CLogicCreator::AddEventHook(LogicEvent type, const LogicEventCallBack& func, int prior, InitStage initState)
{
    return AddHook(&CLogicCreator::m_EventCB, static_cast<int>(type), func, prior, initState, false);
}

bool CLogicCreator::AddCommandHook(int commandID, const LogicEventCallBack& func, int prior, InitStage initState,
                                   bool isForLua)
{
    return AddHook(&CLogicCreator::m_CommandCB, commandID, func, prior, initState, isForLua);
}

bool CLogicCreator::AddCustomHook(int customID, const LogicEventCallBack& func, int prior, InitStage initState)
{
    return AddHook(&CLogicCreator::m_CustomCB, customID, func, prior, initState, false);
}

bool CLogicCreator::RemoveCommandHook(int commandID, const LogicEventCallBack& func)
{
    CLogicCallBackSet* set = m_CommandCB.Find(commandID);
    return set && set->RemoveLast(func);
}

void CLogicCreator::RemoveStageHooks(InitStage initStage)
{
    for (const Table table : AllTables)
        (this->*table).ForEach([initStage](int, CLogicCallBackSet& set) { set.RemoveStage(initStage); });
}

void CLogicCreator::RemoveForLuaCommandHooks()
{
    m_CommandCB.ForEach([](int, CLogicCallBackSet& set) { set.RemoveForLua(); });
}

void CLogicCreator::RunEventCallback(LogicEvent event, ObjectID self, ObjectID sender, const IVarList& args,
                                     Base::Life owner)
{
    if (CLogicCallBackSet* set = m_EventCB.Find(static_cast<int>(event)))
        set->Run(self, sender, args, owner);
}

void CLogicCreator::RunCommandHook(int msgID, ObjectID self, ObjectID sender, const IVarList& args, Base::Life owner)
{
    if (CLogicCallBackSet* set = m_CommandCB.Find(msgID))
        set->Run(self, sender, args, owner);
}

void CLogicCreator::RunCustomHook(int msgID, ObjectID self, ObjectID sender, const IVarList& args, Base::Life owner)
{
    if (CLogicCallBackSet* set = m_CustomCB.Find(msgID))
        set->Run(self, sender, args, owner);
}

void CLogicCreator::RunClassCallback(LogicEvent event, int classIndex)
{
    if (CLogicCallBackSet* set = m_EventCB.Find(static_cast<int>(event)))
        set->Run(classIndex);
}

void CLogicCreator::Update()
{
    if (CLogicCallBackSet* set = m_CommandCB.Find(m_CheckCommandIndex))
        set->CheckRemove();
    m_CheckCommandIndex = (m_CheckCommandIndex + 1) % MessageIdLimit;
}

void CLogicCreator::Dump(VarList& result) const
{
    result << "LogicCreator:" << m_Name;
    m_CommandCB.ForEach([&result](int id, const CLogicCallBackSet& set) {
        result << Base::Format("{0}:", id) << set.count();
        if (set.count() > SuspiciousHookCount)
            result << "TooMuchCommandCount:" << set.count();
    });
}

} // namespace DruneEngine
