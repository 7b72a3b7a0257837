#include "kernel/hooks/CLogicCallBackSet.h"

#include "base/Statics.h"
#include "kernel/log/ClassName.h"
#include "kernel/values/VarList.h"

#include <algorithm>
#include <map>

namespace DruneEngine {

namespace {

using CalleeBits = std::remove_cvref_t<decltype(LogicEventCallBack().calleeBits())>;

// For each class, the statistics entries of its methods.
constinit Base::Static<std::map<std::type_index, std::map<CalleeBits, int>>> s_Entries;

// A hook is named after its class and the order in which its method was first seen: "Brell::BagModule:2".
template <class CallBack>
int StatisticsIndex(const CallBack& hook)
{
    if (!hook)
        return Performance::NoIndex;
    auto& methods = (*s_Entries)[hook.calleeType()];
    const auto [entry, isNew] = methods.try_emplace(hook.calleeBits());
    if (isNew)
        entry->second = Performance::RegistFunc(Base::Format("{0}:{1}", ClassName(hook.calleeType()), methods.size()));
    return entry->second;
}

} // namespace

void CLogicCallBackSet::Add(Func func, int prior, InitStage initStage, bool insert, bool isForLua)
{
    const int perfIndex = std::visit([](const auto& hook) { return StatisticsIndex(hook); }, func);
    const auto position = insert ? std::ranges::lower_bound(m_List, prior, {}, &LogicCallBack::prior)
                                 : std::ranges::upper_bound(m_List, prior, {}, &LogicCallBack::prior);
    m_List.insert(position, {.func = std::move(func),
                             .prior = prior,
                             .initStage = initStage,
                             .isForLua = isForLua,
                             .perfIndex = perfIndex,
                             .serial = m_NextSerial++});
}

void CLogicCallBackSet::Add(const CLogicCallBackSet& other)
{
    const std::vector<LogicCallBack> entries = other.m_List;
    for (const LogicCallBack& entry : entries) {
        if (!entry.isRemoving)
            Add(entry.func, entry.prior, entry.initStage, true);
    }
}

void CLogicCallBackSet::RemoveAt(int index)
{
    if (index < 0 || index >= count())
        return;
    m_List[static_cast<std::size_t>(index)].isRemoving = true;
    m_NeedRemove = true;
}

bool CLogicCallBackSet::RemoveLast(const LogicEventCallBack& func)
{
    for (int index = count() - 1; index >= 0; --index) {
        const auto* candidate = GetFunc<LogicEventCallBack>(index);
        if (candidate && *candidate == func) {
            RemoveAt(index);
            return true;
        }
    }
    return false;
}

void CLogicCallBackSet::CheckRemove()
{
    if (!m_NeedRemove || m_RunDepth > 0)
        return;
    m_NeedRemove = false;
    std::erase_if(m_List, [](const LogicCallBack& entry) { return entry.isRemoving; });
}

template <class Predicate>
void CLogicCallBackSet::RemoveWhere(Predicate matches)
{
    for (int index = 0; index < count(); ++index) {
        if (matches(m_List[static_cast<std::size_t>(index)]))
            RemoveAt(index);
    }
    CheckRemove();
}

void CLogicCallBackSet::RemoveStage(InitStage initStage)
{
    RemoveWhere([initStage](const LogicCallBack& entry) { return entry.initStage == initStage; });
}

void CLogicCallBackSet::RemoveForLua()
{
    RemoveWhere([](const LogicCallBack& entry) { return entry.isForLua; });
}

template <class CallBack, class... Args>
void CLogicCallBackSet::RunShape(Base::Life owner, const Args&... args)
{
    const std::uint64_t firstLateSerial = m_NextSerial;
    const auto serialAt = [this](int index) { return m_List[static_cast<std::size_t>(index)].serial; };

    ++m_RunDepth;
    for (int index = 0; index < count() && !owner.hasEnded(); ++index) {
        int perfIndex = Performance::NoIndex;
        const CallBack* func = GetFunc<CallBack>(index, &perfIndex);
        const std::uint64_t serial = serialAt(index);
        if (!func || serial >= firstLateSerial)
            continue;
        if (func->expired()) {
            RemoveAt(index);
            continue;
        }

        Performance::Run(perfIndex, CallBack(*func), args...);
        // Nothing is deleted during a run, so the hook can only have been pushed further back.
        while (serialAt(index) != serial)
            ++index;
    }
    --m_RunDepth;
}

void CLogicCallBackSet::Run(ObjectID self, ObjectID sender, const IVarList& args, Base::Life owner)
{
    RunShape<LogicEventCallBack>(owner, self, sender, args);
}

void CLogicCallBackSet::Run(int classIndex)
{
    RunShape<LogicClassCallBack>({}, classIndex);
}

} // namespace DruneEngine
