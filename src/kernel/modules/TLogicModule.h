#pragma once

#include "kernel/containers/TSingleton.h"
#include "kernel/modules/ILogicModule.h"

namespace DruneEngine {

// A module that code without a kernel reaches as `T::S()`. That same instance belongs in the world's module list.
template <class T>
class TLogicModule : public ILogicModule, public TSingleton<T> {
protected:
    explicit TLogicModule(ModuleStep steps = ModuleStep::None) : ILogicModule(steps) {}
};

} // namespace DruneEngine
