#pragma once

#include "base/Delegate.h"
#include "base/Handle.h"
#include "engine/tween/Ease.h"

namespace Engine {

class TweenRun;

enum class Loop { Restart, Yoyo };

// Whether a tween that is killed first jumps to its end and calls back. An endless one has no end to jump to.
enum class Ending { Silent, Complete };

// A reference to a running tween, made by the functions in Tweens.h. It may be dropped or kept; once the tween has
// ended, every operation does nothing. Set a tween up in the frame it is made, and before it joins a sequence.
class Tween {
public:
    using Callback = Base::Delegate<void()>;

    static constexpr int Endless = -1;

    Tween() = default;
    explicit Tween(TweenRun& run);

    Tween SetEase(Ease ease) const;
    // The start value is read when the delay is over.
    Tween SetDelay(float seconds) const;
    // `count` is the number of passes, or Endless; the way back of a yoyo is a pass of its own.
    Tween SetLoops(int count, Loop loop = Loop::Restart) const;
    // What Tweens::Kill finds it by; at first the node it changes. It ends silently with its target.
    Tween SetTarget(const Base::Tracked& target) const;

    // Each replaces the earlier callback. They run guarded, and may start and kill tweens.

    Tween OnStart(Callback callback) const;
    Tween OnUpdate(Callback callback) const;
    Tween OnComplete(Callback callback) const;

    // A tween inside a sequence follows that sequence and ignores these three.

    void Pause() const;
    void Resume() const;
    void Kill(Ending ending = Ending::Silent) const;

    bool isActive() const { return static_cast<bool>(m_Run); }
    bool isPlaying() const;

protected:
    static TweenRun* RunOf(const Tween& tween) { return tween.m_Run.get(); }

private:
    template <class Value>
    Tween Set(Value TweenRun::*setting, Value value) const;

    Base::Handle<TweenRun> m_Run;
};

// Tweens and callbacks on one time line. Until it is given a target it has that of its first tween, and it ends
// silently when anything it changes is destroyed. An endless tween inside it makes a single pass.
class Sequence : public Tween {
public:
    using Tween::Tween;

    // After everything added so far.
    Sequence Append(Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(Callback callback) const;
    // Together with what was appended last.
    Sequence Join(Tween tween) const;
    Sequence Insert(float atSeconds, Tween tween) const;
    Sequence InsertCallback(float atSeconds, Callback callback) const;
};

} // namespace Engine
