#include "kernel/hooks/CallBackLibrary.h"

#include "kernel/log/Debugger.h"

namespace DruneEngine {

template <class CallBack>
bool CallBackLibrary::Shelf<CallBack>::Register(InitStage stage, std::string_view name, CallBack cb)
{
    if (m_Hooks.contains(name)) {
        Debugger::LogErrorF("[CallBackLibrary:Register]already registered {0} callback \"{1}\"", m_Kind, name);
        return false;
    }
    if (stage == InitStage::LuaInit)
        m_ScriptNames.emplace_back(name);
    m_Hooks.emplace(name, PerfCallBack<CallBack>{std::move(cb), Performance::RegistFunc(name), ++m_Registrations});
    return true;
}

template <class CallBack>
const PerfCallBack<CallBack>* CallBackLibrary::Shelf<CallBack>::Find(std::string_view name) const
{
    const auto found = m_Hooks.find(name);
    return found == m_Hooks.end() ? nullptr : &found->second;
}

template <class CallBack>
void CallBackLibrary::Shelf<CallBack>::RemoveScriptNames()
{
    for (const std::string& name : m_ScriptNames)
        m_Hooks.erase(name);
    m_ScriptNames.clear();
}

bool CallBackLibrary::Register(InitStage initStage, std::string_view name, HeartbeatCallBack cb)
{
    return m_HeartBeatHooks.Register(initStage, name, std::move(cb));
}

bool CallBackLibrary::Register(InitStage initStage, std::string_view name, PropChangedCallBack cb)
{
    return m_PropHooks.Register(initStage, name, std::move(cb));
}

bool CallBackLibrary::Register(InitStage initStage, std::string_view name, RecordChangedCallBack cb)
{
    return m_RecHooks.Register(initStage, name, std::move(cb));
}

bool CallBackLibrary::Register(InitStage initStage, std::string_view name, RecordChangedLateCallBack cb)
{
    return m_RecLateHooks.Register(initStage, name, std::move(cb));
}

const PerfHeartbeatCallBack* CallBackLibrary::FindHeartBeatHook(std::string_view cbName) const
{
    return m_HeartBeatHooks.Find(cbName);
}

const PerfPropChangedCallBack* CallBackLibrary::FindPropHook(std::string_view cbName) const
{
    return m_PropHooks.Find(cbName);
}

const PerfRecordChangedCallBack* CallBackLibrary::FindRecHook(std::string_view cbName) const
{
    return m_RecHooks.Find(cbName);
}

const PerfRecordChangedLateCallBack* CallBackLibrary::FindRecLateHook(std::string_view cbName) const
{
    return m_RecLateHooks.Find(cbName);
}

void CallBackLibrary::RemoveStageHooks(InitStage /*stage*/)
{
    m_HeartBeatHooks.RemoveScriptNames();
    m_PropHooks.RemoveScriptNames();
    m_RecHooks.RemoveScriptNames();
    m_RecLateHooks.RemoveScriptNames();
}

} // namespace DruneEngine
