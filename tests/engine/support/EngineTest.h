#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace Testing {

// An engine without a display or sound: its classes registered, a manual clock, a data folder of its own and no
// package.
class EngineTest : public testing::Test {
protected:
    // Each frame holds one fixed step.
    static constexpr double FrameSeconds = 0.02;

    EngineTest();
    ~EngineTest() override;

    // Ends the run as if the process were killed, and starts another over the same data folder.
    void RestartEngine();

    static void RunFrames(int count = 1);
    static void RunSeconds(double seconds);
    // False when the time runs out first.
    static bool RunUntil(const std::function<bool()>& condition, double seconds = 10);

    LogCapture m_Log;
    TempFolder m_Folder;
};

testing::AssertionResult IsNear(Engine::Vec3 actual, Engine::Vec3 expected, float tolerance = 1e-3f);

} // namespace Testing
