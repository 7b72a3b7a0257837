#include "engine/support/EngineTest.h"

#include <cstdlib>

#include "base/Statics.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"

namespace Testing {

EngineTest::EngineTest()
{
    RestartEngine();
}

EngineTest::~EngineTest()
{
    Base::ResetStatics();
}

void EngineTest::RestartEngine()
{
    using namespace std::chrono;
    Base::ResetStatics();
    Engine::Paths::SetDataFolder(m_Folder.path() / "data");
    Engine::Paths::SetPackageFile(m_Folder.path() / "assets.zip");
    Engine::Time::UseManualClock(sys_days(2025y / June / 2) + 12h);
    Engine::RegisterEngine(Engine::Runtime::registry());
    // No test reaches a real sound device: the library is told of no backend, and its loopback device needs none.
    setenv("ALSOFT_DRIVERS", "none", 1);
    // The software renderer draws on the calling thread, so that the thread sanitizer sees only the tests' own threads.
    setenv("LP_NUM_THREADS", "0", 1);
    Engine::Audio::UseSilence();
}

void EngineTest::RunFrames(int count)
{
    for (int frame = 0; frame < count; ++frame)
        Engine::Runtime::Step(FrameSeconds);
}

void EngineTest::RunSeconds(double seconds)
{
    RunFrames(static_cast<int>(std::lround(seconds / FrameSeconds)));
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, double seconds)
{
    for (double elapsed = 0; !condition(); elapsed += FrameSeconds) {
        if (elapsed >= seconds)
            return false;
        RunFrames();
    }
    return true;
}

testing::AssertionResult IsNear(Engine::Vec3 actual, Engine::Vec3 expected, float tolerance)
{
    if (glm::distance(actual, expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

} // namespace Testing
