#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tweens.h"

namespace Engine {

// The state behind a Tween or a Sequence, private to this folder. A run that has ended stays in memory until the
// next sweep, so a callback may end any run, its own included.
class TweenRun final : public Base::Tracked {
public:
    // A new run that the tween system owns and advances.
    static TweenRun& Create(float seconds);

    void Advance(float seconds);
    void Kill(Ending ending);
    // Places `child` on this run's time line, and lengthens that to hold it.
    void Adopt(TweenRun& child, double at);

    bool hasEnded() const { return m_Ended; }
    bool isNested() const { return m_Nested; }

    std::unique_ptr<TweenEffect> effect;
    Base::Life subject;
    Base::Life target;
    // Of one pass.
    double duration = 0;
    double delay = 0;
    double lastAppendedAt = 0;
    int passes = 1;
    Loop loop = Loop::Restart;
    Ease ease = Ease::Linear;
    bool paused = false;
    Tween::Callback onStart;
    Tween::Callback onUpdate;
    Tween::Callback onComplete;

private:
    struct Child {
        double at;
        TweenRun* run;
    };

    bool isEndless() const { return passes < 0; }
    bool IsBackward(std::int64_t pass) const { return loop == Loop::Yoyo && pass % 2 == 1; }
    double totalSeconds() const { return delay + duration * passes; }
    bool LostItsObjects() const;

    void Seek(double time);
    void SeekBack(double time);
    void Rewind();
    void ShowTime(double time, bool forward);
    void ShowPass(double fraction, bool forward);
    void Call(const Tween::Callback& callback);
    void End();

    // In order of their start.
    std::vector<Child> m_Children;
    double m_Elapsed = 0;
    std::int64_t m_Pass = 0;
    bool m_Started = false;
    bool m_Finished = false;
    bool m_Completing = false;
    bool m_Nested = false;
    bool m_Ended = false;
};

} // namespace Engine
