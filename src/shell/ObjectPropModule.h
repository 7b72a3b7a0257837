#pragma once

#include "kernel/modules/ILogicModule.h"

namespace Brell {

// Binds every ObjectPropName to its property name as it initialises.
class ObjectPropModule final : public DruneEngine::ILogicModule {
public:
    void InitBindProps();

protected:
    void OnInit() override { InitBindProps(); }
};

} // namespace Brell
