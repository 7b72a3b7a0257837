#pragma once

#include "base/Text.h"
#include "kernel/hooks/CallBacks.h"
#include "kernel/hooks/InitStage.h"

#include <string>
#include <string_view>
#include <vector>

namespace DruneEngine {

// The callbacks that objects can be given by name. Each of the four kinds has its own name space.
class CallBackLibrary {
public:
    // A name that is taken keeps its first callback: the call logs an error and returns false.
    bool Register(InitStage initStage, std::string_view name, HeartbeatCallBack cb);
    bool Register(InitStage initStage, std::string_view name, PropChangedCallBack cb);
    bool Register(InitStage initStage, std::string_view name, RecordChangedCallBack cb);
    bool Register(InitStage initStage, std::string_view name, RecordChangedLateCallBack cb);

    // Null for a name that nobody registered.
    const PerfHeartbeatCallBack* FindHeartBeatHook(std::string_view cbName) const;
    const PerfPropChangedCallBack* FindPropHook(std::string_view cbName) const;
    const PerfRecordChangedCallBack* FindRecHook(std::string_view cbName) const;
    const PerfRecordChangedLateCallBack* FindRecLateHook(std::string_view cbName) const;

    // Unregisters the names of the script stage, the only ones that can go. Objects keep what they were given.
    void RemoveStageHooks(InitStage stage);

private:
    template <class CallBack>
    class Shelf {
    public:
        explicit Shelf(std::string_view kind) : m_Kind(kind) {}

        bool Register(InitStage stage, std::string_view name, CallBack cb);
        const PerfCallBack<CallBack>* Find(std::string_view name) const;
        void RemoveScriptNames();

    private:
        std::string_view m_Kind;
        Base::StringMap<PerfCallBack<CallBack>> m_Hooks;
        std::vector<std::string> m_ScriptNames;
        int m_Registrations = 0;
    };

    Shelf<HeartbeatCallBack> m_HeartBeatHooks{"heartbeat"};
    Shelf<PropChangedCallBack> m_PropHooks{"prop changed"};
    Shelf<RecordChangedCallBack> m_RecHooks{"record changed"};
    Shelf<RecordChangedLateCallBack> m_RecLateHooks{"record late changed"};
};

} // namespace DruneEngine
