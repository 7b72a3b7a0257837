#pragma once

#include "foundation/Bytes.h"
#include "shell/res/BundleListFile.h"
#include "shell/support/ShellWorld.h"

#include <string>
#include <vector>

namespace Brell {
class GlobalResMgrModule;
class ResStrategyModule;
class ScheduleModule;
} // namespace Brell

namespace Testing {

// The shell's world with the resource modules in launcher order, and bundles and a bundle list written into the
// writable resource folder.
class ResWorld : public ShellWorld {
protected:
    struct BundleContent {
        std::string name;
        // Asset file names; each asset is a small binary file.
        std::vector<std::string> assets;
        std::vector<std::string> depends;
        std::int32_t size = 0;
    };

    // Writes the bundle files and the list that names them.
    void WriteBundles(const std::vector<BundleContent>& bundles);
    void WriteListBytes(const Brell::Bytes& bytes);
    // Starts the world and reads the bundle list, as the stage InSplash does.
    void StartResources();

    Brell::ScheduleModule* m_Schedule = nullptr;
    Brell::ResStrategyModule* m_Strategy = nullptr;
    Brell::GlobalResMgrModule* m_GlobalRes = nullptr;
};

} // namespace Testing
