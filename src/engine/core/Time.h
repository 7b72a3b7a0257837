#pragma once

#include <chrono>
#include <cstdint>

namespace Engine {

// The engine's clocks, in seconds. All but the real time and the wall clock stand still during a frame.
class Time {
public:
    using WallClock = std::chrono::system_clock;

    static constexpr float FixedStep = 0.02f;
    // A longer frame counts as this long for the scaled clock, so that a stall never becomes a leap.
    static constexpr float MaxFrameSeconds = 1.0f / 3.0f;

    // 0 before the first frame, 1 during it.
    static std::int64_t frameCount();

    // Scaled time. During fixed steps and trigger callbacks the delta reads as FixedStep.
    static double time();
    static float deltaTime();
    // Whether the scaled clock has come to `moment`, forgiving the rounding in a sum of frames.
    static bool HasReached(double moment) { return time() + 1e-6 >= moment; }
    static float timeScale();
    // Takes effect with the next frame; never below 0.
    static void SetTimeScale(float scale);

    // Neither scaled nor clamped.
    static double unscaledTime();
    static float unscaledDeltaTime();

    // Since start-up, read at the moment of the call.
    static double realTime();

    static WallClock::time_point now();
    // Local time minus UTC, at present or at the given moment.
    static std::chrono::seconds zoneOffset();
    static std::chrono::seconds zoneOffset(WallClock::time_point moment);

    // For tests and replays: from now on the real time and the wall clock move only with Runtime::Step and Skip.
    // Calling it again sets the wall clock, forwards or backwards.
    static void UseManualClock(WallClock::time_point now, std::chrono::seconds zoneOffset = {});
    // Lets time pass on the manual clock without a frame, as it does in the background.
    static void Skip(std::chrono::duration<double> duration);

private:
    friend class Runtime;

    static void BeginFrame(double seconds);
    // Enters the next fixed step that this frame owes, or leaves the fixed steps and returns false.
    static bool NextFixedStep();
};

} // namespace Engine
