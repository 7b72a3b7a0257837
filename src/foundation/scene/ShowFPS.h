#pragma once

#include "foundation/scene/MonoSingleton.h"

namespace Brell {

// Measures the frame rate in real time, over short intervals.
class ShowFPS final : public TMonoSingleton<ShowFPS> {
public:
    int fps() const { return static_cast<int>(m_FPS); }
    // The mean length of a frame, in seconds.
    float frameDeltaTime() const { return m_frameDeltaTime; }

private:
    void OnStart() override;
    void OnUpdate() override;

    double m_LastUpdateShowTime = 0;
    float m_UpdateInterval = 0.05f;
    int m_Frames = 0;
    float m_frameDeltaTime = 0;
    float m_FPS = 0;
};

} // namespace Brell
