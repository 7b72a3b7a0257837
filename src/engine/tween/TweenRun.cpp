/*
 * Plays the runs behind tweens and sequences. Once a frame Step advances the outermost runs; Seek
 * finds what is due, ShowTime the pass, and ShowPass applies the effect and hands the sequence's
 * time on to its children. Children brought back by SeekBack change their values without calling
 * back. A callback may end a run at almost any moment, so the steps test m_Ended as they go, and
 * memory is freed only after all runs have advanced.
 */
#include "engine/tween/TweenRun.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Statics.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Frame times that add up to a duration must reach it, whatever their rounding.
constexpr double Tolerance = 1e-5;
// A sequence that owes more passes than this in one frame skips the others.
constexpr std::int64_t MaxPassesPerFrame = 64;

struct TweenSystem {
    TweenSystem() { Runtime::AddSystem(Phase::Tweens, {this, &TweenSystem::Step}); }

    // Leaves out the runs that `visit` starts.
    template <class Visit>
    void ForEachOutermost(Visit visit)
    {
        // NOLINTNEXTLINE(modernize-loop-convert): by index, as a visit may start runs
        for (std::size_t i = 0, count = runs.size(); i < count; ++i) {
            // The list only grows during a visit, as Step alone shortens it, so the index holds.
            // Nested runs are left to their sequence.
            if (!runs[i]->hasEnded() && !runs[i]->isNested())
                visit(*runs[i]);
        }
    }

    void Step()
    {
        ForEachOutermost([](TweenRun& run) { run.Advance(Time::deltaTime()); });

        // Freed only once the list is in order, since a callback's captures may use tweens as they go.
        for (auto& run : runs) {
            if (run->hasEnded())
                ended.push_back(std::move(run));
        }
        // Moving the runs out left null pointers, which ForEachOutermost would dereference.
        std::erase(runs, nullptr);
        ended.clear();
    }

    std::vector<std::unique_ptr<TweenRun>> runs;
    std::vector<std::unique_ptr<TweenRun>> ended;
    Ease defaultEase = Ease::Linear;
};

constinit Base::Static<TweenSystem> s_System;

} // namespace

void Tweens::SetDefaultEase(Ease ease)
{
    s_System->defaultEase = ease;
}

int Tweens::Kill(const Base::Tracked& target, Ending ending)
{
    int killed = 0;
    if (TweenSystem* system = s_System.peek()) {
        // The life is taken before the first callback runs, so the comparison no longer needs the
        // target itself. A tween inside a sequence is not found by its own target, only by that of
        // the sequence.
        system->ForEachOutermost([&, life = target.life()](TweenRun& run) {
            if (run.target == life) {
                run.Kill(ending);
                ++killed;
            }
        });
    }
    return killed;
}

bool Tweens::IsTweening(const Base::Tracked& target)
{
    bool found = false;
    s_System->ForEachOutermost([&](const TweenRun& run) { found |= run.target == target.life(); });
    return found;
}

TweenRun& TweenRun::Create(float seconds)
{
    TweenRun& run = *s_System->runs.emplace_back(std::make_unique<TweenRun>());
    run.duration = std::max(0.0f, seconds);
    run.ease = s_System->defaultEase;
    return run;
}

void TweenRun::Advance(float seconds)
{
    // This comes before the pause test, so a paused run ends with its objects too.
    if (LostItsObjects()) {
        End();
    } else if (!paused) {
        m_Elapsed += seconds;
        // A run that fails is ended, or it would fail again every frame.
        if (!Base::Guard("Tween", [this] { Seek(m_Elapsed); }))
            End();
    }
}

void TweenRun::Kill(Ending ending)
{
    if (m_Nested)
        return;
    if (ending == Ending::Complete && !isEndless() && !LostItsObjects()) {
        // A callback during the jump may ask for completion again. The flag turns that call away,
        // and the outer one ends the run.
        if (std::exchange(m_Completing, true))
            return;
        Base::Guard("Tween", [this] { Seek(totalSeconds()); });
    }
    End();
}

void TweenRun::Adopt(TweenRun& child, double at)
{
    if (m_Started || m_Nested || child.m_Started || child.m_Nested || &child == this) {
        Base::Log::Error("A sequence takes a tween only while neither has started or is inside another sequence.");
        return;
    }
    child.m_Nested = true;
    // This must come before totalSeconds() is read below, which would subtract a pass at -1.
    if (child.isEndless())
        child.passes = 1;
    if (target == Base::Life())
        target = child.target;
    // Children with equal starts keep the order in which they were added.
    m_Children.insert(std::ranges::upper_bound(m_Children, at, {}, &Child::at), {at, &child});
    duration = std::max(duration, at + child.totalSeconds());
}

bool TweenRun::LostItsObjects() const
{
    return subject.hasEnded() || target.hasEnded() ||
           std::ranges::any_of(m_Children, [](const Child& child) { return child.run->LostItsObjects(); });
}

// Plays forward to `time`, which counts the delay, with all callbacks.
void TweenRun::Seek(double time)
{
    if (m_Ended || m_Finished || time + Tolerance < delay)
        return;
    // This happens once per run, so later passes of a sequence reuse the start value read in the
    // first. onStart comes before Begin and may still change that value.
    if (!std::exchange(m_Started, true)) {
        Call(onStart);
        if (m_Ended)
            return;
        if (effect)
            effect->Begin();
    }

    const bool reachesEnd = !isEndless() && time + Tolerance >= totalSeconds();
    // The added Tolerance keeps rounding from leaving the last pass just short, so its fraction is
    // exactly 1.
    ShowTime(reachesEnd ? totalSeconds() + Tolerance : time, true);
    Call(onUpdate);
    if (!reachesEnd || m_Ended || m_Finished)
        return;

    // The run ends before onComplete is called, so its handles are already empty in there. Call
    // would refuse an ended run, hence the direct Guard.
    m_Finished = true;
    if (!m_Nested)
        End();
    if (onComplete)
        Base::Guard("Tween callback", Tween::Callback(onComplete));
}

// Takes a nested run back to `time`, without callbacks.
void TweenRun::SeekBack(double time)
{
    if (!m_Started || m_Ended || time >= totalSeconds())
        return;
    m_Finished = false;
    ShowTime(time, false);
}

// Puts the children back at their starts, ready for another pass.
void TweenRun::Rewind()
{
    // Last to first, so that of two children changing the same value the earlier one decides. The
    // time is -1 because SeekBack(0) would pass over a child without length, such as a callback,
    // and it would not fire in the next pass.
    for (auto child = m_Children.rbegin(); child != m_Children.rend(); ++child)
        child->run->SeekBack(-1);
}

void TweenRun::ShowTime(double time, bool forward)
{
    // With delay 1, duration 2 and 3 passes, time 6 gives played 2.5, which is pass 2, half done.
    // At the end played is 3, but the pass stays 2 and its fraction becomes 1.
    const double played = duration > 0 ? std::max(0.0, time - delay) / duration : (forward ? std::max(passes, 1) : 0);
    constexpr double LastCountablePass = 1e15;
    const auto pass = static_cast<std::int64_t>(std::min(played, isEndless() ? LastCountablePass : passes - 1));

    // Passes gone by since the last frame are played to their ends, so that the children's
    // callbacks are not lost. Going from pass 2 to 100 plays from pass 36 on. A plain effect needs
    // only its latest value.
    if (forward && !m_Children.empty()) {
        m_Pass = std::max(m_Pass, pass - MaxPassesPerFrame);
        while (m_Pass < pass && !m_Ended) {
            ShowPass(1, true);
            if (!IsBackward(++m_Pass))
                Rewind();
        }
    }
    m_Pass = pass;
    ShowPass(duration > 0 || !forward ? std::min(played - static_cast<double>(pass), 1.0) : 1, forward);
}

void TweenRun::ShowPass(double fraction, bool forward)
{
    if (m_Ended)
        return;
    const bool backward = IsBackward(m_Pass);
    const double along = backward ? 1 - fraction : fraction;
    const float progress = Evaluate(ease, static_cast<float>(along));
    // A callback earlier in the same frame may have destroyed the subject.
    if (effect && !subject.hasEnded())
        effect->Apply(progress);

    // Linear time stays in double, as going through the float progress would coarsen a long
    // sequence.
    const double time = duration * (ease == Ease::Linear ? along : progress);
    if (forward && !backward) {
        // Adopt refuses a run that has started, so callbacks cannot change this list during the
        // loop.
        for (const Child& child : m_Children)
            child.run->Seek(time - child.at);
    } else {
        for (auto child = m_Children.rbegin(); child != m_Children.rend(); ++child)
            child->run->SeekBack(time - child->at);
    }
}

void TweenRun::Call(const Tween::Callback& callback)
{
    // The callback runs from a copy, so it may replace itself meanwhile.
    if (callback && !m_Ended)
        Base::Guard("Tween callback", Tween::Callback(callback));
}

void TweenRun::End()
{
    if (std::exchange(m_Ended, true))
        return;
    InvalidateHandles();
    // A nested run ends only here, with its sequence. Both leave in the same sweep, which keeps
    // the raw child pointers valid until then.
    for (const Child& child : m_Children)
        child.run->End();
}

} // namespace Engine
