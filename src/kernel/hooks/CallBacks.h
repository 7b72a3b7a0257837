#pragma once

#include "base/Delegate.h"
#include "kernel/hooks/Performance.h"
#include "kernel/values/ObjectID.h"

#include <string_view>

namespace DruneEngine {

class IVarList;
class Var;

// The kind of change reported to a record hook.
enum class RecOPType { AddRow, RemoveRow, ValueChange, RowValueChange, Clear };

// The shapes through which the kernel calls game code. Make one from `{this, &MyModule::OnSomething}` or from a lambda.
// Names, values and lists passed to a callback are valid for that call only.

// Event, command and custom-message hooks. `sender` is zero when no object caused the call.
using LogicEventCallBack = Base::Delegate<void(ObjectID self, ObjectID sender, const IVarList& args)>;
using LogicClassCallBack = Base::Delegate<void(int classIndex)>;
// `time` is the seconds gathered since the previous firing.
using HeartbeatCallBack = Base::Delegate<void(ObjectID self, float time)>;
using PropChangedCallBack = Base::Delegate<void(ObjectID self, std::string_view property, const Var& old)>;
// `old` holds the former cell or row; it is empty for AddRow and Clear.
using RecordChangedCallBack = Base::Delegate<void(ObjectID self, std::string_view record, RecOPType opType, int row,
                                                  int col, const IVarList& old)>;
using RecordChangedLateCallBack = Base::Delegate<void(ObjectID self, std::string_view record)>;

// A registered callback with its entry in the statistics. Objects keep it by value; copying never allocates.
template <class CallBack>
struct PerfCallBack {
    CallBack cb;
    int perfIndex = Performance::NoIndex;
    int registration = 0; // tells apart one method registered under two names

    // Runs the callback inside a guard and books the call.
    template <class... Args>
    void operator()(const Args&... args) const
    {
        Performance::Run(perfIndex, cb, args...);
    }

    bool operator==(const PerfCallBack& other) const { return registration == other.registration && cb == other.cb; }
};

using PerfLogicEventCallBack = PerfCallBack<LogicEventCallBack>;
using PerfLogicClassCallBack = PerfCallBack<LogicClassCallBack>;
using PerfHeartbeatCallBack = PerfCallBack<HeartbeatCallBack>;
using PerfPropChangedCallBack = PerfCallBack<PropChangedCallBack>;
using PerfRecordChangedCallBack = PerfCallBack<RecordChangedCallBack>;
using PerfRecordChangedLateCallBack = PerfCallBack<RecordChangedLateCallBack>;

} // namespace DruneEngine
