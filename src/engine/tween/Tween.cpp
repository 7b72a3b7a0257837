/*
 * Turns each operation on a tween or sequence into a change of the run behind its handle; setters
 * return the same handle, so they chain. Sequence methods place tweens with TweenRun::Adopt, which
 * reads a tween's length at once, so loops and delay must be set before it is joined.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenRun.h"

namespace Engine {

Tween::Tween(TweenRun& run) : m_Run(run) {}

template <class Value>
Tween Tween::Set(Value TweenRun::*setting, Value value) const
{
    if (TweenRun* run = m_Run.get())
        run->*setting = std::move(value);
    return *this;
}

Tween Tween::SetEase(Ease ease) const
{
    return Set(&TweenRun::ease, ease);
}

Tween Tween::SetDelay(float seconds) const
{
    // The type is named because the setting is a double and the argument a float, which deduction
    // would not reconcile.
    return Set<double>(&TweenRun::delay, std::max(0.0f, seconds));
}

Tween Tween::SetLoops(int count, Loop loop) const
{
    // A count of 0 becomes 1, and any negative count is endless.
    return Set(&TweenRun::passes, count == 0 ? 1 : count).Set(&TweenRun::loop, loop);
}

Tween Tween::SetTarget(const Base::Tracked& target) const
{
    return Set(&TweenRun::target, target.life());
}

Tween Tween::OnStart(Callback callback) const
{
    return Set(&TweenRun::onStart, std::move(callback));
}

Tween Tween::OnUpdate(Callback callback) const
{
    return Set(&TweenRun::onUpdate, std::move(callback));
}

Tween Tween::OnComplete(Callback callback) const
{
    return Set(&TweenRun::onComplete, std::move(callback));
}

void Tween::Pause() const
{
    Set(&TweenRun::paused, true);
}

void Tween::Resume() const
{
    Set(&TweenRun::paused, false);
}

void Tween::Kill(Ending ending) const
{
    if (m_Run)
        m_Run->Kill(ending);
}

bool Tween::isPlaying() const
{
    return m_Run && !m_Run->paused;
}

Sequence Sequence::Append(Tween tween) const
{
    // An interval of 0 moves lastAppendedAt to the present end. In a sequence of 2 s, a tween of 1
    // s goes in at 2 and makes the length 3; a Join after it also starts at 2.
    AppendInterval(0);
    return Join(tween);
}

Sequence Sequence::AppendInterval(float seconds) const
{
    if (TweenRun* run = RunOf(*this)) {
        // The start of the interval is what counts as appended last, so a Join after it begins
        // together with the interval, not behind it.
        run->lastAppendedAt = run->duration;
        run->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence Sequence::AppendCallback(Callback callback) const
{
    // On an ended sequence the delayed call must not be made at all, or it would fire by itself as
    // a free tween.
    return isActive() ? Append(Tweens::DelayedCall(0, std::move(callback))) : *this;
}

Sequence Sequence::Join(Tween tween) const
{
    if (TweenRun* run = RunOf(*this); run && tween.isActive())
        run->Adopt(*RunOf(tween), run->lastAppendedAt);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) const
{
    if (TweenRun* run = RunOf(*this); run && tween.isActive())
        run->Adopt(*RunOf(tween), std::max(0.0f, atSeconds));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, Callback callback) const
{
    return isActive() ? Insert(atSeconds, Tweens::DelayedCall(0, std::move(callback))) : *this;
}

} // namespace Engine
