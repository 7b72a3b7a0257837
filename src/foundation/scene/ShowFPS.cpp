/*
 * Counts frames until the interval has passed in real time, then derives both figures and starts
 * over.
 */
#include "foundation/scene/ShowFPS.h"

#include "engine/core/Time.h"

namespace Brell {

void ShowFPS::OnStart()
{
    m_LastUpdateShowTime = Engine::Time::realTime();
}

void ShowFPS::OnUpdate()
{
    ++m_Frames;
    const double now = Engine::Time::realTime();
    const auto elapsed = static_cast<float>(now - m_LastUpdateShowTime);
    if (elapsed < m_UpdateInterval)
        return;
    // Six frames in 0.06 seconds give 100 FPS and 0.01 seconds a frame.
    m_FPS = static_cast<float>(m_Frames) / elapsed;
    m_frameDeltaTime = elapsed / static_cast<float>(m_Frames);
    m_Frames = 0;
    m_LastUpdateShowTime = now;
}

} // namespace Brell
