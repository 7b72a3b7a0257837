#pragma once

#include "kernel/modules/ILogicModule.h"

#include <memory>

namespace Testing {

// A module that answers the rules' currency questions with the real currency module, as the yard's bridge does.
std::unique_ptr<DruneEngine::ILogicModule> MakeScreensCurrencyBridge();

} // namespace Testing
