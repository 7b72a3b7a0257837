/*
 * Keeps one set of clocks that BeginFrame moves and the getters read. BeginFrame adds a frame's
 * length to the unscaled clock, and its capped and scaled length both to the scaled clock and to a
 * debt that NextFixedStep pays off in steps of FixedStep. Real time and the wall clock come from
 * the system until UseManualClock replaces them with values that move through Skip.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>

#include "base/Statics.h"

namespace Engine {
namespace {

using Seconds = std::chrono::duration<double>;

struct ManualClock {
    Time::WallClock::time_point now;
    std::chrono::seconds zoneOffset;
    double realTime;
};

struct Clocks {
    std::int64_t frame = 0;
    double time = 0;
    double unscaledTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    // Scaled time not yet handed out as fixed steps. A remainder shorter than one step carries
    // over to the next frame.
    double owedToFixedSteps = 0;
    bool inFixedStep = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::optional<ManualClock> manual;
};

constinit Base::Static<Clocks> s_Clocks;

} // namespace

std::int64_t Time::frameCount()
{
    return s_Clocks->frame;
}

double Time::time()
{
    return s_Clocks->time;
}

float Time::deltaTime()
{
    return s_Clocks->inFixedStep ? FixedStep : s_Clocks->delta;
}

float Time::timeScale()
{
    return s_Clocks->scale;
}

void Time::SetTimeScale(float scale)
{
    // std::max alone would let a NaN through, and the scaled clock would then stay NaN for good.
    s_Clocks->scale = std::isfinite(scale) ? std::max(scale, 0.0f) : 0.0f;
}

double Time::unscaledTime()
{
    return s_Clocks->unscaledTime;
}

float Time::unscaledDeltaTime()
{
    return s_Clocks->unscaledDelta;
}

double Time::realTime()
{
    const Clocks& clocks = *s_Clocks;
    return clocks.manual ? clocks.manual->realTime : Seconds(std::chrono::steady_clock::now() - clocks.start).count();
}

Time::WallClock::time_point Time::now()
{
    return s_Clocks->manual ? s_Clocks->manual->now : WallClock::now();
}

std::chrono::seconds Time::zoneOffset()
{
    return zoneOffset(now());
}

std::chrono::seconds Time::zoneOffset(WallClock::time_point moment)
{
    if (s_Clocks->manual)
        return s_Clocks->manual->zoneOffset;
    const std::time_t stamp = WallClock::to_time_t(moment);
    std::tm local{};
    return std::chrono::seconds(localtime_r(&stamp, &local) ? local.tm_gmtoff : 0);
}

void Time::UseManualClock(WallClock::time_point now, std::chrono::seconds zoneOffset)
{
    Clocks& clocks = *s_Clocks;
    // Real time carries on from the previous manual clock, or from the unscaled clock on the first
    // call, so setting the wall clock again leaves it alone.
    clocks.manual = ManualClock{now, zoneOffset, clocks.manual ? clocks.manual->realTime : clocks.unscaledTime};
}

void Time::Skip(std::chrono::duration<double> duration)
{
    if (auto& manual = s_Clocks->manual) {
        manual->now += std::chrono::round<WallClock::duration>(duration);
        manual->realTime += duration.count();
    }
}

void Time::BeginFrame(double seconds)
{
    seconds = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    Skip(Seconds(seconds));

    Clocks& clocks = *s_Clocks;
    // A 0.5 s frame at scale 2 adds 0.5 to the unscaled clock, but 1/3 * 2, about 0.67, to the
    // scaled one.
    const double scaled = std::min(seconds, double{MaxFrameSeconds}) * clocks.scale;
    ++clocks.frame;
    clocks.unscaledTime += seconds;
    clocks.unscaledDelta = static_cast<float>(seconds);
    clocks.time += scaled;
    clocks.delta = static_cast<float>(scaled);
    clocks.owedToFixedSteps += scaled;
}

// Call it until it returns false: a debt of 0.05 gives two steps and leaves about 0.01. The last
// call clears inFixedStep, without which deltaTime would go on reading FixedStep.
bool Time::NextFixedStep()
{
    Clocks& clocks = *s_Clocks;
    clocks.inFixedStep = clocks.owedToFixedSteps >= FixedStep;
    if (clocks.inFixedStep)
        clocks.owedToFixedSteps -= FixedStep;
    return clocks.inFixedStep;
}

} // namespace Engine
