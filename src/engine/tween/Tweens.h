#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Engine {

// What a tween changes.
class TweenEffect {
public:
    virtual ~TweenEffect() = default;

    // Reads the start value.
    virtual void Begin() = 0;
    // `progress` is eased, so it may overshoot; at the end it is exactly 1.
    virtual void Apply(float progress) = 0;
};

// How a rotation reads its angles: as an orientation to reach by the shortest way, as angles to reach by counting
// each from its present value, or as a turn to add. With the last two, 360 degrees make a full turn.
enum class Turn { Shortest, Counted, Added };

// Changes over scaled time. A tween starts by itself, advances after each frame's routines, also on an inactive node,
// and ends silently when what it changes is destroyed:
//
//     Tweens::Jump(log, pile, 1.5f, 1, 0.4f).SetEase(Ease::OutCubic).OnComplete({this, &Store::Land});
namespace Tweens {

// For the tweens made from now on; sequences are always linear at first.
void SetDefaultEase(Ease ease);

Tween Move(Node& node, Vec3 to, float seconds);
Tween MoveLocal(Node& node, Vec3 to, float seconds);
Tween Scale(Node& node, Vec3 to, float seconds);
Tween Rotate(Node& node, Vec3 degrees, float seconds, Turn turn = Turn::Shortest);
Tween RotateLocal(Node& node, Vec3 degrees, float seconds, Turn turn = Turn::Shortest);

// `jumps` arcs that rise `height` above the straight line.
Tween Jump(Node& node, Vec3 to, float height, int jumps, float seconds);
Tween JumpLocal(Node& node, Vec3 to, float height, int jumps, float seconds);

// Swings by up to `strength` degrees about each axis, ever less, and ends where it began. Each swing is opposite to
// the last, give or take `randomness` degrees.
Tween ShakeRotation(Node& node, float seconds, Vec3 strength, int vibrations, float randomness);

// From where the node is through the world points, in straight segments at constant speed, facing along the way.
Tween FollowPath(Node& node, std::vector<Vec3> points, float seconds);

// Has no target until it is given one.
Tween DelayedCall(float seconds, Tween::Callback callback);
Sequence NewSequence();

// The effect is used only while `subject` lives, which is also the tween's first target.
Tween Start(const Base::Tracked& subject, std::unique_ptr<TweenEffect> effect, float seconds);

// Any value that `get(subject)` reads and `set(subject, value)` writes; both may be methods. The target of a tween on
// a component is its node.
template <class Subject, class Get, class Set, class Value>
Tween To(Subject& subject, Get get, Set set, Value to, float seconds);

// For canvas components that have these accessors.

template <class Subject>
Tween MoveAnchored(Subject& subject, Vec2 to, float seconds)
{
    return To(subject, &Subject::anchoredPosition, &Subject::SetAnchoredPosition, to, seconds);
}

template <class Subject>
Tween Fade(Subject& subject, float alpha, float seconds)
{
    return To(subject, &Subject::alpha, &Subject::SetAlpha, alpha, seconds);
}

// Ends the tweens and sequences that have this target, inside the call, and counts them. Those that their callbacks
// start are left running.
int Kill(const Base::Tracked& target, Ending ending = Ending::Silent);
bool IsTweening(const Base::Tracked& target);

template <class Subject, class Get, class Set, class Value>
Tween To(Subject& subject, Get get, Set set, Value to, float seconds)
{
    struct Change final : TweenEffect {
        Change(Subject& changed, Get getter, Set setter, Value end)
            : subject(changed), get(std::move(getter)), set(std::move(setter)), from(end), to(end)
        {}

        void Begin() override { from = std::invoke(get, subject); }
        void Apply(float progress) override
        {
            std::invoke(set, subject, progress == 1 ? to : Lerp(from, to, progress));
        }

        Subject& subject;
        Get get;
        Set set;
        Value from;
        Value to;
    };

    const Tween tween = Start(subject, std::make_unique<Change>(subject, std::move(get), std::move(set), to), seconds);
    if constexpr (std::derived_from<Subject, Component>)
        tween.SetTarget(subject.node());
    return tween;
}

} // namespace Tweens

} // namespace Engine
